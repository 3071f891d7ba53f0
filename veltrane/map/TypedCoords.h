#pragma once
// The typed points of the coordinate input window: point lines ("[点号,] X, Y", each ended by
// CR LF), their checks with the window's messages, and the typed point list they become: the
// count, then number, X, Y of each point, every value followed by a comma ("3,1,X1,Y1,2,…,").
// Positions are counted from 1, as the lines are read.

#include "mapengine/MapTypes.h"

#include <QString>
#include <vector>

namespace TypedCoords {

/// The next point line at or after start: returned in line with a comma appended when it does not
/// end with one; the result is the position after the line's CR. -1 when no terminated line
/// follows (line emptied; left unchanged when start lies beyond the text). Lines shorter than three
/// characters without their blanks are skipped.
int Get_LineData(const QString& text, int start, QString& line);

/// True when the integer parts of X and Y have as many characters as those of X0 and Y0.
bool Check_Row_Digits(double X0, double Y0, double X, double Y);

struct CheckResult {
  bool ok = false;
  QString message;  // the text to show when a check failed ("" when it failed silently)
  QString list;     // the typed point list when ok
};
/// Check_Input_Coords over the box's text (CR LF line ends). In buffer mode a last line typed
/// without a line break is completed first (text is changed in place).
CheckResult Check_Input_Coords(QString& text, bool bufferMode);

/// The vertices of a typed point list (longitude, latitude): packed degrees when X and Y are both
/// below 360, Gauss plane points when both exceed 10000; other points add no vertex.
std::vector<mapengine::MapPoint> vertices(const QString& list);

}  // namespace TypedCoords
