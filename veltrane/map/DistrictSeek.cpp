/*
 * Turns a query area, a circle or a picked district into the hit file, and looks up the name of a
 * picked figure. The searches differ in the selection they hand to search, which refreshes the
 * library, applies it to the registration layers and the first remote layer, and writes the
 * collected lines once at the end, so a failed read leaves the previous hit file alone.
 * Registration hits carry the 申请序号 that caseSerials reads through mapDb, remote hits their OID.
 * Missing data comes back as an empty value and a failed database read as an error, and callers
 * must keep the two apart.
 */
#include "veltrane/map/DistrictSeek.h"

#include "veltrane/map/HitFile.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ConnectionLoss.h"
#include "common/core/db/SchemaNames.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace DistrictSeek {

using mapengine::MapLayer;
using mapengine::OidList;

QStringList searchedLayers() {
  return {schema::kRegisterTable, QStringLiteral("采矿申请受理"), schema::kPlanningAreaTable,
          schema::kDelineationTable};
}

QStringList districtLayers() {
  return {QStringLiteral("省行政区"), QStringLiteral("县行政区"), QStringLiteral("地区级行政区"),
          QStringLiteral("行政区划")};
}

MapLayer remoteLayer(const mapengine::MapLibrary& library) {
  for (int i = 0; i < library.layerCount(); ++i) {
    const MapLayer layer = library.layerAt(i);
    const QString name = layer.name();
    // The prefix has two characters, so at least three more are needed: 远程ab is passed over, 远程abc
    // is taken.
    if (name.size() > 4 && name.startsWith(QStringLiteral("远程"))) return layer;
  }
  return {};
}

namespace {

/// Whether a layer has an attribute table: the failure when the list of tables could not be read
/// because the connection to the server was lost (an empty list is no answer then).
db::ReadResult<bool> hasTable(db::Connection& mapDb, const QString& layer) {
  // The loss is asked for only after a no, because the plain bool cannot tell a missing table from
  // a lost server.
  if (mapDb.tableExists(layer)) return true;
  if (mapDb.isLost()) return db::connectionLostFailure(db::DbResult::failure({}));
  return false;
}

/// The attribute row of a figure in the table of its layer (the layer names come from the
/// library, the OID is bound).
db::ReadResult<std::optional<db::Record>> attributeRow(const mapwindow::MapQueryContext& context, const QString& layer,
                                                       qint64 oid) {
  // No connection, no table and no row all give an empty value without an error; Seek_By_District
  // turns that into NoRow, Show_EntityName into an empty name.
  if (!context.mapDb) return std::optional<db::Record>();
  const db::ReadResult<bool> table = hasTable(*context.mapDb, layer);
  if (!table.ok()) return table.error();
  if (!*table) return std::optional<db::Record>();
  const auto rows =
      context.mapDb->query(QStringLiteral("select * from ") + layer + QStringLiteral(" where OID=?"), {oid});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<db::Record>();
  return std::optional<db::Record>(rows.at(0));
}

/// The 申请序号 of figures of one layer by OID, from the layer's attribute table; a figure without a
/// row, or whose row holds no 申请序号, is left out. The OIDs are bound in groups: one query per
/// figure would read the table once per hit.
db::ReadResult<QHash<qint64, QString>> caseSerials(const mapwindow::MapQueryContext& context, const QString& layer,
                                                   const QList<qint64>& oids) {
  constexpr qsizetype kGroup = 500;
  QHash<qint64, QString> serials;
  QSet<qint64> seen;  // the first row of an OID decides, as a keyed read would
  if (!context.mapDb) return serials;
  const db::ReadResult<bool> table = hasTable(*context.mapDb, layer);
  if (!table.ok()) return table.error();
  if (!*table) return serials;
  // 1200 OIDs make three queries, with 500, 500 and 200 of them.
  for (qsizetype from = 0; from < oids.size(); from += kGroup) {
    const QList<qint64> group = oids.mid(from, kGroup);
    QVariantList params;
    for (qint64 oid : group) params << oid;
    // One mark per OID without the last comma: three OIDs give "?,?,?". The group is never empty,
    // as the loop does not run for an empty list.
    const QString marks = QStringLiteral("?,").repeated(group.size()).chopped(1);
    const db::DbResult read =
        context.mapDb->forEachRow(QStringLiteral("select OID,申请序号 from ") + layer +
                                      QStringLiteral(" where OID in (") + marks + QLatin1Char(')'),
                                  params, [&](const db::Record& row) {
                                    const qint64 oid = qint64(row.number(QStringLiteral("OID")));
                                    if (seen.contains(oid)) return true;
                                    // Noted before the Null test, so an OID whose first row has no
                                    // serial is left out even if a later row has one.
                                    seen.insert(oid);
                                    if (!row.isNull(schema::kCaseSerial))
                                      serials.insert(oid, row.text(schema::kCaseSerial));
                                    return true;
                                  });
    if (!read) return read;
  }
  return serials;
}

using Select = std::function<OidList(MapLayer&)>;

db::ReadResult<bool> search(const mapwindow::MapQueryContext& context, const Select& select) {
  // The hits are what the library holds now, other clerks' commits included.
  if (const mapengine::MapLibrary::CatchUp caught = context.library->refresh(); !caught.ok()) return caught.error;
  QStringList lines;
  for (const QString& name : searchedLayers()) {
    MapLayer layer = context.library->layer(name);
    if (!layer.isValid()) continue;
    const OidList hits = select(layer);
    if (hits.count() == 0) continue;
    const auto found = Write_SeekResult(context, hits);
    if (!found) return found.error();
    lines << *found;
  }
  MapLayer remote = remoteLayer(*context.library);
  if (remote.isValid()) {
    OidList hits = select(remote);
    hits.intersect(remote.entitiesOfType(mapengine::EntityType::Area));
    if (hits.count() > 0) lines << Write_RemoteSeekResult(context, hits);
  }
  // Called with an empty list too, so a search without hits also goes through the hit file rather
  // than returning early.
  return HitFile::write(context.hitFile, lines);
}

}  // namespace

db::ReadResult<bool> searchArea(const mapwindow::MapQueryContext& context, const mapengine::Figure& area) {
  return search(context, [&area](MapLayer& layer) {
    return layer.selectInArea(area, mapengine::SelectMode::Within, mapengine::EntityType::Area);
  });
}

db::ReadResult<bool> searchRadius(const mapwindow::MapQueryContext& context, const mapengine::MapPoint& centre,
                                  double radiusMetres) {
  return search(
      context, [&](MapLayer& layer) { return layer.selectInRange(centre, radiusMetres, mapengine::EntityType::Area); });
}

// The layer is checked before the attribute table is read, and a figure without a row ends before
// the search, so in both cases the hit file is not touched.
db::ReadResult<DistrictResult> Seek_By_District(const mapwindow::MapQueryContext& context, qint64 oid) {
  const mapengine::MapEntity entity = context.library->entity(oid);
  const QString layer = entity.layerName();
  if (!entity.isValid() || !districtLayers().contains(layer)) return DistrictResult::NotDistrict;
  const auto row = attributeRow(context, layer, oid);
  if (!row.ok()) return row.error();
  if (!*row) return DistrictResult::NoRow;
  if (const auto searched = searchArea(context, entity.figure()); !searched.ok()) return searched.error();
  return DistrictResult::Written;
}

// For the OIDs 7, 9 and 8, with 9 in another layer, byLayer holds [7, 8] and [9]; two layers are
// read, yet the lines come out for 7, 9, 8. Zeros are skipped.
db::ReadResult<QStringList> Write_SeekResult(const mapwindow::MapQueryContext& context, const OidList& oids) {
  // The figures' layers first, then each layer's serials in one pass; the lines keep the OIDs' order.
  QList<qint64> order;
  QHash<qint64, QString> layerOf;
  QHash<QString, QList<qint64>> byLayer;
  for (qint64 oid : oids) {
    if (oid == 0) continue;
    const QString layer = context.library->entity(oid).layerName();
    order << oid;
    layerOf.insert(oid, layer);
    byLayer[layer] << oid;
  }
  QHash<QString, QHash<qint64, QString>> serials;
  for (auto it = byLayer.cbegin(); it != byLayer.cend(); ++it) {
    const auto layerSerials = caseSerials(context, it.key(), it.value());
    if (!layerSerials) return layerSerials.error();
    serials.insert(it.key(), *layerSerials);
  }
  QStringList lines;
  for (qint64 oid : order) {
    const QString layer = layerOf.value(oid);
    const QHash<qint64, QString> layerSerials = serials.value(layer);
    // An OID without a serial gives no line, so there can be fewer lines than OIDs.
    if (const auto found = layerSerials.constFind(oid); found != layerSerials.cend())
      lines << layer + QLatin1Char(',') + *found;
  }
  return lines;
}

// The OID is already at hand, so no table is read and the result needs no error.
QStringList Write_RemoteSeekResult(const mapwindow::MapQueryContext& context, const OidList& oids) {
  QStringList lines;
  for (qint64 oid : oids)
    if (oid != 0) lines << context.library->entity(oid).layerName() + QLatin1Char(',') + QString::number(oid);
  return lines;
}

// The name is found in one of two ways. For the layers in nameColumns the attribute row gives only
// the 申请序号, and the name is read through mainConn from the table named like the layer. For other
// layers, 采矿申请受理 included, the attribute row's NAME is the answer.
db::ReadResult<QString> Show_EntityName(const mapwindow::MapQueryContext& context, qint64 oid) {
  const mapengine::MapEntity entity = context.library->entity(oid);
  if (!entity.isValid()) return QString();
  const QString layer = entity.layerName();
  static const QHash<QString, QString> nameColumns = {{schema::kPlanningAreaTable, QStringLiteral("区域名称")},
                                                      {schema::kRegisterTable, schema::kMineName},
                                                      {schema::kDelineationTable, QStringLiteral("矿区名称")}};
  const QString nameColumn = nameColumns.value(layer);
  const QString keyColumn = nameColumn.isEmpty() ? QStringLiteral("NAME") : schema::kCaseSerial;
  const auto found = attributeRow(context, layer, oid);
  if (!found.ok()) return found.error();
  if (!*found || !(*found)->contains(keyColumn) || (*found)->isNull(keyColumn)) return QString();
  const QString key = (*found)->text(keyColumn).trimmed();
  if (nameColumn.isEmpty()) return key;
  if (!context.mainConn) return QString();
  // toLongLong turns a key that is not a whole number into 0, so the query then looks for serial
  // 0.
  const auto cases = context.mainConn->query(
      QStringLiteral("select ") + nameColumn + QStringLiteral(" from ") + layer + QStringLiteral(" where 申请序号 = ?"),
      {key.toLongLong()});
  if (!cases) return cases.error();
  if (cases.isEmpty() || cases.at(0).isNull(nameColumn)) return QString();
  return cases.at(0).text(nameColumn);
}

// The map lets go of the layer before the library deletes it; a null map or library is passed
// over.
void Remove_TempLayer(const mapwindow::MapQueryContext& context, const QString& layerName) {
  if (context.map) context.map->remove(layerName);
  if (context.library) context.library->deleteLayer(layerName);
}

}  // namespace DistrictSeek
