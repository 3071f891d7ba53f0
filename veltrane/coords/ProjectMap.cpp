#include "veltrane/coords/ProjectMap.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

#include <QList>

namespace {

const QString kErrorTitle = QStringLiteral("错误");
const QString kPendingLayer = QStringLiteral("采矿申请受理");
const QString kRegisteredLayer = QStringLiteral("采矿申请登记");

ProjectMapResult report(MapContext& context, ProjectMapStatus status, const QString& message) {
  ui::critical(context.parent, message, kErrorTitle);
  return {status, 0, message};
}

QString unknownLayerMessage(const QString& table) {
  return QStringLiteral("地理底图上缺少[%1]图层！").arg(table);
}

QString attributeFailure(const db::DbResult& result) {
  return QStringLiteral("图形属性表写入失败：%1").arg(result.message);
}

// The figure ids of the attribute rows of a case; nullopt when the query fails.
std::optional<QList<qint64>> figureIds(db::Connection& mapDb, const QString& table, const QString& key,
                                       db::DbResult* result) {
  const db::Recordset rows =
      mapDb.query(QStringLiteral("select OID from %1 where 申请序号=?").arg(table), {key}, result);
  if (!result->ok) return std::nullopt;
  QList<qint64> ids;
  for (const db::Record& row : rows) ids.append(qint64(row.number(QStringLiteral("Oid"))));
  return ids;
}

// Replaces the case's attribute rows by the row of the new figure (none for no figure); for a
// registered right also removes its pending row. obsolete receives the figures those rows named.
db::DbResult replaceRows(MapContext& context, const QString& table, const QString& key, qint64 oid,
                         QList<qint64>& obsolete) {
  db::Connection& mapDb = *context.mapDb;
  db::Transaction transaction(mapDb);
  if (!transaction.started()) return transaction.startResult();
  db::DbResult result = mapDb.execute(QStringLiteral("delete from %1 where 申请序号=?").arg(table), {key});
  if (result && oid > 0)
    result = mapDb.insertRow(table, {QStringLiteral("OID"), QStringLiteral("申请序号")}, {oid, key});
  if (result && table == kRegisteredLayer) {
    if (const auto pending = figureIds(mapDb, kPendingLayer, key, &result)) obsolete += *pending;
    if (result) result = mapDb.execute(QStringLiteral("delete from %1 where 申请序号=?").arg(kPendingLayer), {key});
  }
  return result ? transaction.commit() : result;
}

// Deletes figures whose rows are gone; shows the first failure (the figure then stays on the map
// without a row, and the next rebuild of the layer removes it).
void deleteFigures(MapContext& context, const QList<qint64>& oids) {
  for (qint64 oid : oids) {
    const mapengine::MapError error = Delete_Entity(*context.library, oid);
    if (error != mapengine::MapError::None) {
      ui::critical(context.parent, QStringLiteral("图形删除失败：%1").arg(mapengine::describe(error)), kErrorTitle);
      return;
    }
  }
}

}  // namespace

ProjectMapResult Write_ProjectMap(MapContext& context, const QString& table, qint64 sqxh) {
  if (!isRegistrationLayer(table)) return report(context, ProjectMapStatus::Failed, unknownLayerMessage(table));
  const QString key = QString::number(sqxh);
  db::DbResult result;
  const auto existing = figureIds(*context.mapDb, table, key, &result);
  if (!existing) return report(context, ProjectMapStatus::Failed, attributeFailure(result));
  if (!existing->isEmpty() && !ui::askYesNo(context.parent, QStringLiteral("该项目图形已存在，是否覆盖？"), QString(),
                                            ui::MsgAnswer::Yes, ui::MsgIcon::Information))
    return {ProjectMapStatus::Declined, 0, {}};

  const db::Recordset cases =
      context.mainConn->query(QStringLiteral("select 区域坐标 from %1 where 申请序号=?").arg(table), {sqxh}, &result);
  if (!result.ok) return report(context, ProjectMapStatus::Failed, result.message);
  if (cases.isEmpty())
    return report(context, ProjectMapStatus::Failed, QStringLiteral("[%1]中没有申请序号为%2的项目！").arg(table, key));

  const DrawResult drawn = Draw_CoodEntity(*context.library, FieldText(cases.at(0), QStringLiteral("区域坐标")), table);
  if (drawn.status == DrawStatus::Refused) return report(context, ProjectMapStatus::Refused, drawn.message);
  if (drawn.status == DrawStatus::Failed) return report(context, ProjectMapStatus::Failed, drawn.message);

  QList<qint64> obsolete = *existing;
  result = replaceRows(context, table, key, drawn.oid, obsolete);
  if (!result.ok) {
    Delete_Entity(*context.library, drawn.oid);
    return report(context, ProjectMapStatus::Failed, attributeFailure(result));
  }
  deleteFigures(context, obsolete);
  finishFigureChange(context);
  return {drawn.isDrawn() ? ProjectMapStatus::Written : ProjectMapStatus::NoFigure, drawn.oid, {}};
}

bool Delete_ProjectMap(MapContext& context, const QString& table, qint64 sqxh) {
  if (!isRegistrationLayer(table)) {
    report(context, ProjectMapStatus::Failed, unknownLayerMessage(table));
    return false;
  }
  const QString key = QString::number(sqxh);
  db::DbResult result;
  const auto ids = figureIds(*context.mapDb, table, key, &result);
  if (ids && !ids->isEmpty())
    result = context.mapDb->execute(QStringLiteral("delete from %1 where 申请序号=?").arg(table), {key});
  if (!result.ok) {
    report(context, ProjectMapStatus::Failed, attributeFailure(result));
    return false;
  }
  if (ids->isEmpty()) return true;
  deleteFigures(context, *ids);
  finishFigureChange(context);
  return true;
}
