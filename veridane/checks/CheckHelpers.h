#pragma once
// Small helpers of the checks and the record editors: the structure check of an editor's coordinate
// grid, the kind of a coordinate pair read from a file, the code of 采矿权取得方式, and the two fixed
// lists of codes above a local authority's level.

#include "common/core/coords/grid/GridRows.h"

#include <QString>

class QWidget;

namespace veridane::checks {

/// Check_Area_Grid: the structure of a record editor's coordinate grid before its save. Every data
/// row needs a point number (at most 8 bytes in GBK), every ring at least 3 points before its "*"
/// row, a 性质 of -1, 0 or 1 (an empty one becomes "1" in the grid); a ring end without both
/// elevations asks whether to go on. Coordinates are not looked at. The first fault is reported
/// ("第<row>..." under "错误") and gives false, as does a No to the question. mode: the editors pass 2,
/// the only mode there is.
bool Check_Area_Grid(coords::grid::GridRows& grid, int mode = 2, QWidget* parent = nullptr);

/// Get_Point_Kind: 2 for plane metres (1e6 < x < 1e7 and 1e7 < y < 1e8, the zone in front of y),
/// 1 for longitude and latitude (70 < x < 140 and 0 < y < 55), 0 otherwise; bounds exclusive.
quint8 Get_Point_Kind(double x, double y);

/// Get_qdfs: 1 探矿权转采矿权, 2 竞争出让, 3 协议出让, 4 无偿, 0 any other text (exact match).
qint16 Get_qdfs(const QString& text);

/// Is_Upper_Mineral: main-mineral codes that only a provincial authority may license.
bool Is_Upper_Mineral(qint32 code);

/// Is_Upper_EcoType: economic types 7 to 19 and 210 and above.
bool Is_Upper_EcoType(qint16 code);

}  // namespace veridane::checks
