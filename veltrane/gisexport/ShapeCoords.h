#pragma once
// Area coordinate strings as the shapefile and its dBASE table read them: the structure test that
// decides which records are written, the packed-degree reading and the rings of one polygon record.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace gisexport {

/// One area of a coordinate string: its ore-body label and upper and lower elevation.
struct AreaValues {
  QString label;
  double top = 0;
  double bottom = 0;
};

/// Get_Area_Values: the areas actually present in the string (the leading block count is not read);
/// nullopt when the string is empty or ends inside a block.
std::optional<std::vector<AreaValues>> Get_Area_Values(const QString& coords);

/// Check_CoodFormat: the structure test of a stored 区域坐标 (line breaks removed first): a block
/// count token, then blocks of a non-zero point count, (number, x, y) triples that are not blank and
/// four block values; the text may end after the fourth value of a block without its comma. The same
/// test as Get_Area_Values.
bool Check_CoodFormat(const QString& coords);

/// StringToDegree: packed degrees D.MMSS to decimal degrees; digits after the fourth decimal are
/// ignored; a text without a point is whole degrees (116.3 and 116.30 give 116.5).
double StringToDegree(const QString& text);

/// One part of a polygon record: its points, closed (the first point appended), in the direction
/// the shapefile wants (outer rings clockwise, cut-outs counter-clockwise), first point first.
struct ShapePart {
  std::vector<QPointF> points;
};

/// The parts of a record whose text passes Check_CoodFormat: the block count token (0 counts as 1)
/// gives the parts; a Gauss pair (both values above 10000) is converted, anything else read by
/// StringToDegree. nullopt when the text fails the test or holds fewer blocks or points than its
/// counts say (such a record is left out of the shapefile and its table alike).
std::optional<std::vector<ShapePart>> shapeParts(const QString& coords);

}  // namespace gisexport
