#pragma once
// The rebuild of whole registration layers from the register (图层数据导入), without widgets: each
// chosen layer is drawn afresh from the 区域坐标 of its case table (Import_TableToLayer), then the
// temporary layers are reset and the map and the library committed.

#include "forms/coords/MapContext.h"
#include "veltrane/coords/ImportProgress.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mapwindow {

class LayerRebuild {
 public:
  /// The layers offered, in this order, under the names the library gives them; a layer the
  /// library lacks is left out.
  static QStringList offeredLayers(const forms::MapContext& context);
  /// The select of a layer's rows: every planning area; otherwise the completed cases, smallest
  /// area first.
  static QString query(const QString& layer);

  /// Rebuilds the layers in order and tells `report` each layer's message ("图层…导入完成！" or
  /// "图层…对应表中无坐标数据"). A layer whose rows cannot be read, or whose rebuild fails, keeps its
  /// figures and attribute rows. Then the temporary layers are reset and map and library committed.
  static void run(forms::MapContext& context, const QStringList& layers, casecoords::ImportProgress* progress,
                  const std::function<void(const QString&)>& report);
  /// Rebuilds one layer (Import_TableToLayer) from its rows read inside the same unit of work, so
  /// that completions of other clerks at the same moment are neither lost nor half drawn; false
  /// when the rows cannot be read (the failure is shown) or the rebuild failed (the layer is kept as it
  /// was).
  static bool rebuild(forms::MapContext& context, const QString& layer, casecoords::ImportProgress* progress);
};

}  // namespace mapwindow
