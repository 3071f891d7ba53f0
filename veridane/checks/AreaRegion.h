#pragma once
// The polygon region of an area string on the grid of 1/10000 degree: every point becomes the
// integer pair (longitude × 10000, latitude × 10000, halves to even), all rings together are filled
// by the even-odd rule (a ring inside another is a hole). Two regions overlap when they share a
// grid cell; a cell belongs to a region when its centre lies inside, a centre on a boundary going
// to one side only, so areas that merely share an edge or a corner never overlap.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace veridane::checks {

struct GridRegion {
  QList<QList<QPoint>> rings;
  QRect bounds() const;
};

/// What Make_Area_Region gives.
struct AreaRegionResult {
  std::optional<GridRegion> region;  // none when no region could be made
  bool rgnError = false;             // a text of the current layout that gives no region
  bool fault = false;                // a coordinate that is no number (a fault the caller reports)
};

/// Make_Area_Region: numbered true for the current layout (point numbers, four ring values),
/// false for the older layout of the sibling registers (x, y pairs, three ring values, degrees).
/// A region needs 4 points per ring; a ring closed by repeating its first point loses that point
/// when the text has several rings.
AreaRegionResult Make_Area_Region(const QString& area, bool numbered);

/// True when the two regions share at least one grid cell.
bool regionsOverlap(const GridRegion& a, const GridRegion& b);

}  // namespace veridane::checks
