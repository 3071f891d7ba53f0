#pragma once
// The tool's small routines for texts that carry coordinates: packed degrees and degree texts to
// decimal degrees, the area string (区域坐标) to the line text of the coordinate grid, block counts of
// the two area layouts, the coordinate kind of an area string, and a few comparisons. None keeps
// state. Tokens are the texts up to the next ","; counts are read by their leading number, rounded
// half to even.

#include <QString>
#include <QVariant>

namespace veridane {

/// Packed degrees DDD.MMSS to decimal degrees, rounded to eight decimals. The text is padded in place
/// so that the degrees fill its first three characters ("1.3" becomes "  1.3"); minutes and seconds
/// are two digits each, later digits are ignored; an empty text gives 0.
double DMS_To_Degree(QString& packed);

/// A degree text (114°30′45″, two-digit minutes and seconds) to decimal degrees as text with up to
/// eight decimals; a whole value keeps a trailing point ("114.").
QString DMSText_To_Degree(const QString& text);

/// The line text of the coordinate grid (GridVertexText): the number of lines, then per block one
/// line per point ("number,x,y,") and the closing line "*,起标高,止标高,矿体标识,性质", each ending in
/// CR LF. Empty for a malformed string (no comma, a block of 0 or fewer points, a missing comma).
/// The caller's text loses its line breaks and keeps what was not read.
QString Tran_AreaStr_Text(QString& areaString);

/// The number of blocks of an area string (point number, x, y per point; four block values), or of
/// the older layout (x, y per point; three block values). 0 when malformed.
qint16 Get_Block_Count(const QString& areaString);
qint16 Get_Block_Count_Old(const QString& areaString);

/// 1 when the first point of the first block is in plane metres (both values above 360), 0 when in
/// degrees (both below 360), -1 otherwise or when malformed.
qint16 Get_AreaStr_Kind(const QString& areaString);

/// The larger (a when a > b, else b) and the smaller (a when a < b, else b) of two values.
template <typename T>
T Max_Value(const T& a, const T& b) {
  return a > b ? a : b;
}
template <typename T>
T Min_Value(const T& a, const T& b) {
  return a < b ? a : b;
}

/// True when (px, py) lies in the rectangle of the two corners, bounds included, corners in any order.
bool Point_In_Box(double x1, double y1, double x2, double y2, double px, double py);

/// The number of occurrences of part in text, case-sensitive, overlapping matches counted.
qint16 StrChrNum(const QString& text, const QString& part);

}  // namespace veridane
