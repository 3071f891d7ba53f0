#pragma once
// The texts of a coordinate list, shared by the licence copy and the coordinate list: a point row
// "point number,x,y" (geographic points written in degrees, minutes and seconds), the column
// heading that fits the points, and the block's elevation line.

#include "common/core/coords/AreaCoord.h"

#include <QString>

namespace documents {

/// True when the point is in plane coordinates: its x exceeds 360.
bool IsPlanePoint(const coords::AreaPoint& point);

/// "点号  X坐标  Y坐标" for plane points, "点号  经度  纬度" for geographic ones.
QString CoordHeading(bool plane);

/// A packed-degree value DDD.MMSS as degrees, minutes and whole seconds without leading zeros:
/// 112.3045 gives 112°30′45″, 35.0508 gives 35°5′8″ (the value is taken to 1/10000, half to even).
QString PackedDegreesText(double packed);

/// The point's row: number + "," + x + "," + y; plane values as written (blanks trimmed),
/// geographic ones through PackedDegreesText.
QString PointRow(const coords::AreaPoint& point);

/// The block's label: its third block value (矿体标识), trimmed of blanks.
QString BlockLabel(const coords::AreaBlock& block);

/// "标高：从" + upper elevation + "米至" + lower elevation + "米".
QString ElevationLine(const coords::AreaBlock& block);

}  // namespace documents
