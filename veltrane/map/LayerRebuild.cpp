#include "veltrane/map/LayerRebuild.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/MapView.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/LayerImport.h"
#include "veltrane/coords/MapLayers.h"

namespace mapwindow {

QStringList LayerRebuild::offeredLayers(const forms::MapContext& context) {
  QStringList names;
  if (!context.library) return names;
  for (const QString& layer : {schema::kRegisterTable, schema::kPlanningAreaTable, schema::kDelineationTable})
    if (const mapengine::MapLayer found = context.library->layer(layer); found.isValid()) names << found.name();
  return names;
}

QString LayerRebuild::query(const QString& layer) {
  if (layer.trimmed() == schema::kPlanningAreaTable) return QStringLiteral("select * from ") + layer;
  return QStringLiteral("select * from ") + layer + QStringLiteral(" where 项目类型 >1000 order by 矿区面积");
}

bool LayerRebuild::rebuild(forms::MapContext& context, const QString& layer, casecoords::ImportProgress* progress) {
  // The rows are read with the register's writers of the table finished and held off, inside the
  // library's write: a completion of another clerk that has stored its figure but not yet its row is
  // not drawn over with the row as it was, and one that begins later waits for this write. The
  // register is let go before the drawing. (A database file's lock comes before the library's, as in
  // every unit of work; a server's table lock after it.)
  ui::HeldMessages later;  // told after the write
  db::Transaction registerRead(*context.mainConn);
  mapengine::UnitOfWork unit(*context.library);
  db::DbResult read = !registerRead.started() ? registerRead.startResult()
                      : !unit.started()       ? db::DbResult::failure(unit.failure())
                                              : db::lockAgainstWriters(*context.mainConn, layer);
  // The layer names are the library's own, one of the three above, never typed text.
  const auto rows = read ? context.mainConn->query(query(layer)) : db::QueryResult(read);
  read = rows ? registerRead.commit() : rows.error();
  if (!read) ui::answerOf(context.ask, {db::errorText(read), QStringLiteral("错误"), ui::MsgIcon::Critical});
  if (!read || !casecoords::Import_TableToLayer(context, rows, layer, progress)) return false;
  const mapengine::WorkOutcome outcome = unit.commit();
  if (!outcome.ok())
    ui::answerOf(context.ask, {QStringLiteral("图形写入图库失败：%1").arg(outcome.failure), QStringLiteral("错误"),
                               ui::MsgIcon::Critical});
  return outcome.ok();
}

void LayerRebuild::run(forms::MapContext& context, const QStringList& layers, casecoords::ImportProgress* progress,
                       const std::function<void(const QString&)>& report) {
  for (const QString& layer : layers) {
    const bool rebuilt = rebuild(context, layer, progress);
    report(QStringLiteral("图层") + layer +
           (rebuilt ? QStringLiteral("导入完成！") : QStringLiteral("对应表中无坐标数据")));
    if (progress) progress->refresh();
  }
  casecoords::Reset_TempMaplayers(context);
  if (forms::MapView* view = context.mapWindow()) {
    view->layerConfigs().commit();
    view->refresh();
  }
  context.library->commit();
}

}  // namespace mapwindow
