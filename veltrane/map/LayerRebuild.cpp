#include "veltrane/map/LayerRebuild.h"

#include "common/core/db/Connection.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/LayerImport.h"
#include "veltrane/coords/MapLayers.h"
#include "forms/coords/MapView.h"

QStringList LayerRebuild::offeredLayers(const MapContext& context) {
  QStringList names;
  if (!context.library) return names;
  for (const QString& layer :
       {QStringLiteral("采矿申请登记"), QStringLiteral("国家规划区域"), QStringLiteral("划定矿区范围")})
    if (const mapengine::MapLayer found = context.library->layer(layer); found.isValid()) names << found.name();
  return names;
}

QString LayerRebuild::query(const QString& layer) {
  if (layer.trimmed() == QStringLiteral("国家规划区域")) return QStringLiteral("select * from ") + layer;
  return QStringLiteral("select * from ") + layer + QStringLiteral(" where 项目类型 >1000 order by 矿区面积");
}

void LayerRebuild::run(MapContext& context, const QStringList& layers, ImportProgress* progress,
                       const std::function<void(const QString&)>& report) {
  for (const QString& layer : layers) {
    // The layer names are the library's own, one of the three above, never typed text.
    db::DbResult read;
    const db::Recordset rows = context.mainConn->query(query(layer), {}, &read);
    const bool rebuilt = read.ok && Import_TableToLayer(context, rows, layer, progress);
    report(QStringLiteral("图层") + layer +
           (rebuilt ? QStringLiteral("导入完成！") : QStringLiteral("对应表中无坐标数据")));
    if (progress) progress->refresh();
  }
  Reset_TempMaplayers(context);
  if (MapView* view = context.mapWindow()) {
    view->layerConfigs().commit();
    view->refresh();
  }
  context.library->commit();
}
