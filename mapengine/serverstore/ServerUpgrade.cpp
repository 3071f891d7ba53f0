#include "mapengine/serverstore/ServerUpgrade.h"

#include "mapengine/LibraryLocation.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerMirror.h"

namespace mapengine {

QStringList serverUpgradeSql(const QString& schema) {
  if (!LibraryLocation::isPlainSchemaName(schema)) return {};
  return ServerLibrary::functionSql(schema) + ServerMirror::entityStampUpgradeSql(schema);
}

}  // namespace mapengine
