#pragma once
// The layer of pending applications (采矿申请受理), rebuilt at every login from the accepted rows of
// 采矿申请登记 (0 < 项目类型 < 100, in order of 矿区面积) whose 区域坐标 has at least 30 characters.
// The rebuild is one unit of work: the figures and the attribute rows are one write of the library,
// so they change together or not at all, and a failure leaves the previous layer whole.

#include "forms/coords/MapContext.h"

#include <QString>

namespace veltrane {

struct PendingLayerResult {
  bool ok = false;
  QString failure;  // what failed (not ok)
  int figures = 0;  // figures drawn (ok)
};

/// Rebuilds the pending layer. layerName names the layer created (with its attribute table) when
/// the library lacks it; the rebuild itself always works on 采矿申请受理. A coordinate text the figure
/// procedure refuses is passed over silently. The context needs the library, its attribute database,
/// the main connection and the map window.
PendingLayerResult Map_CN_Database_SL(forms::MapContext& context, const QString& layerName);

}  // namespace veltrane
