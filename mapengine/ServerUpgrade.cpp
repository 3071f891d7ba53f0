/*
 * Builds the upgrade statements for a schema, functions first and entity stamps after, or none
 * when its name is not plain.
 */
#include "mapengine/ServerUpgrade.h"

#include "mapengine/LibraryLocation.h"
#include "mapengine/ServerLibraryFunctions.h"
#include "mapengine/ServerMirror.h"

namespace mapengine {

QStringList serverUpgradeSql(const QString& schema) {
  if (!LibraryLocation::isPlainSchemaName(schema)) return {};
  return ServerLibrary::functionSql(schema) + ServerMirror::entityStampUpgradeSql(schema);
}

}  // namespace mapengine
