#pragma once
// The check of the coordinate grid's rows before a completion, a sketch or an area computation. It
// walks the data rows from the top, stops at the first fault and hands it back to the caller, naming
// the grid row ("第<row>行..."); a few findings are questions, asked on the way through the caller's
// Ask, that the clerk may answer with Yes to go on. Faults: title "错误", exclamation icon, OK.
// Questions: title "警告", question icon, Yes and No.

#include "common/core/coords/grid/GridRows.h"
#include "common/core/ui/Message.h"

#include <QString>

namespace coords::grid {

/// The strength of the check (test_flg).
enum CheckStrength : int {
  FullCheck = 0,         // every rule
  NoElevationRules = 1,  // without the elevation order and the question about missing elevations
  NoCoordinateRules = 2  // without the coordinate rules, the elevation order and the end mark; an
                         // empty grid passes (the question about missing elevations stays)
};

/// Checks the rows with the strength testFlg (0, 1 or 2) for the coordinate type zbType (0 plane,
/// otherwise geographic). Gives true when the rows are accepted; false with the fault to show, or
/// without one when the clerk answered a question with No. blockCount receives the number of
/// blocks closed before the check ended. An empty 性质 of a block-end row that the check passes is
/// set to "1". Geographic values must be packed degrees with minutes and seconds below 60; longitude
/// 70 to 140 and latitude 0 to 55 degrees; plane X 1 000 000 to 10 000 000 and Y 10 000 000 to
/// 100 000 000 metres (all bounds inclusive).
ui::Refusable<bool> Check_ZB_Rows(GridRows& rows, int zbType, int testFlg, int& blockCount, const ui::Ask& ask);

/// Packed degrees DDD.MMSS read as decimal degrees: an empty text gives 0, a text without "." its
/// leading number; the two digits after the point are the minutes and the next two the seconds
/// (missing digits count as 0, further ones are ignored, values of 60 and more are not refused).
double Get_Divi_Degree(const QString& text);

/// The straight distance between two points, never negative.
double Point_Dist(double x1, double y1, double x2, double y2);

}  // namespace coords::grid
