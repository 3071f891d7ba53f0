/*
 * Turns part of a name into the OID of a map figure. A place is found with one query on its
 * layer's table in the map database. A right takes two steps: the register gives the case serial
 * of the first matching name, and the map database gives the figure with that serial. A missing
 * connection or an unknown layer counts as no match, not as a failure.
 */
#include "veltrane/map/Locator.h"

#include "veltrane/map/MapQueryContext.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"

namespace Locator {

QStringList placeLayers() {
  return {QStringLiteral("省行政区"), QStringLiteral("地区级行政区"), QStringLiteral("县行政区"),
          QStringLiteral("乡镇居民点")};
}

QStringList rightLayers() {
  return {schema::kRegisterTable, schema::kPlanningAreaTable, schema::kDelineationTable};
}

// The empty result also serves findRight as its test for an unknown layer.
QString nameColumn(const QString& rightLayer) {
  if (rightLayer == schema::kRegisterTable) return schema::kMineName;
  if (rightLayer == schema::kPlanningAreaTable) return QStringLiteral("区域名称");
  if (rightLayer == schema::kDelineationTable) return QStringLiteral("矿区名称");
  return {};
}

db::ReadResult<std::optional<qint64>> findPlace(const mapwindow::MapQueryContext& context, const QString& layer,
                                                const QString& name) {
  // The layer name becomes part of the SQL text, so only names from placeLayers go further; the
  // typed name is bound as a value.
  if (!context.mapDb || !placeLayers().contains(layer)) return std::optional<qint64>();
  const auto rows =
      context.mapDb->query(QStringLiteral("select * from ") + layer + QStringLiteral(" where NAME like ?"),
                           {QStringLiteral("%") + name + QStringLiteral("%")});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<qint64>();
  // The query sets no order, so the first row is whichever the database returns first.
  return std::optional<qint64>(qint64(rows.at(0).number(QStringLiteral("Oid"))));
}

db::ReadResult<std::optional<qint64>> findRight(const mapwindow::MapQueryContext& context, const QString& layer,
                                                const QString& name) {
  const QString column = nameColumn(layer);
  if (column.isEmpty() || !context.mainConn || !context.mapDb) return std::optional<qint64>();
  const auto rights = context.mainConn->query(
      QStringLiteral("select 申请序号 from ") + layer + QStringLiteral(" where ") + column + QStringLiteral(" like ?"),
      {QStringLiteral("%") + name + QStringLiteral("%")});
  if (!rights) return rights.error();
  if (rights.isEmpty()) return std::optional<qint64>();
  // Going through qint64 gives plain digits, such as "1024", with no fraction or exponent in the
  // bound text.
  const QString sqxh = QString::number(qint64(rights.at(0).number(schema::kCaseSerial)));
  const auto figures =
      context.mapDb->query(QStringLiteral("select * from ") + layer + QStringLiteral(" where 申请序号 =?"), {sqxh});
  if (!figures) return figures.error();
  if (figures.isEmpty()) return std::optional<qint64>();
  return std::optional<qint64>(qint64(figures.at(0).number(QStringLiteral("Oid"))));
}

}  // namespace Locator
