#include "mapengine/serverstore/ServerUpgrade.h"

#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"

namespace mapengine {

namespace {

// A compound map's list of layers that grew while each program rewrote it from the row ids it
// remembered: the list its last whole write left (the rows from its first position's last row on),
// one row per position (the last written).
QStringList mapListMendSql(const QString& schema) {
  const QString rows = ServerNames::qualified(schema, QStringLiteral("mapengine_map_layers"));
  return {QStringLiteral("delete from %1 m where m.id < (select max(k.id) from %1 k where k.map_id = m.map_id and "
                         "k.\"position\" = 0)")
              .arg(rows),
          QStringLiteral("delete from %1 m using %1 k where k.map_id = m.map_id and k.\"position\" = m.\"position\" "
                         "and k.id > m.id")
              .arg(rows)};
}

}  // namespace

QStringList serverUpgradeSql(const QString& schema) {
  if (!ServerLocation::isPlainSchemaName(schema)) return {};
  return ServerLibrary::functionSql(schema) + ServerMirror::entityStampUpgradeSql(schema) + mapListMendSql(schema);
}

}  // namespace mapengine
