#pragma once
// The area of a mining area described by an area coordinate string.

#include "common/core/ui/MessageService.h"
#include "forms/coords/GaussZones.h"

#include <QString>

namespace casecoords {

/// The net area in m² of an area coordinate string: the ground covered by its counted blocks, each
/// part once, less the ground of its cut-out blocks (性质 -1) that lies inside it. Plane strings are
/// measured on the Gauss plane (a string whose points lie in two zones is first unified with
/// Unify_Cood_Zone); geographic strings on the Krassovsky ellipsoid. Computed in memory; nothing of
/// the map library is touched.
/// 0 for a blank text and for a first block of fewer than three points; a later block of fewer than
/// three points shows "坐标数据存在不闭合图形!" and adds nothing; a string that ends before its counts
/// are satisfied shows "坐标数据不完整，无法计算面积！" and gives 0; the messages go to ask (by default
/// shown without an owner window). *layerTplKind, when given, is set as Unify_Cood_Zone sets it.
double Get_Cood_Area(const QString& areaCoord, const ui::Ask& ask = ui::askOver(nullptr),
                     forms::LayerTplKind* layerTplKind = nullptr);

}  // namespace casecoords
