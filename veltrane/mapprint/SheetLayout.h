#pragma once
// Where the elements of a map sheet stand on the composer's preview page, in preview twips from
// the page's top-left corner: the map box, the legend box, the title, the foot labels (0 is the
// hidden anchor, 1 number, 2 scale, 3 date, 4 unit, 5 cartographer) and the list box. The
// composer's widgets follow these rectangles and the print reads them, at rt preview twips per
// paper millimetre.

#include "veltrane/mapprint/SheetPage.h"

#include <QLineF>
#include <QRectF>
#include <array>
#include <vector>

namespace mapprint {

/// The preview picture's fixed width, twips.
inline constexpr double kPreviewWidth = 6255;

struct SheetElements {
  QRectF map;     // the preview map
  QRectF legend;  // the legend sample
  QRectF title;
  std::array<QRectF, 6> foot;
  QRectF list;

  /// The frame band behind the map: 100 twips larger on every side.
  QRectF frameBand() const { return map.adjusted(-100, -100, 100, 100); }
  /// The page border: 200 twips outside the map.
  QRectF border() const { return map.adjusted(-200, -200, 200, 200); }
};

/// Places the map box from the print position (millimetres): left, top and width; its height stays.
void placeMap(SheetElements& elements, double x0, double y0, double x1, double rt);
/// The bottom of the print position that the map's height gives, millimetres.
double printBottom(const SheetElements& elements, double y0, double rt);

/// The ruler's ticks along a box: 11 along the top and bottom, 6 along each side, 200 twips long
/// and pointing outward. A box of no width (height) gets no ticks along x (y).
std::vector<QLineF> rulerTicks(const QRectF& box);

/// The automatic arrangement: foot labels, legend and list around the map (their sizes kept).
void autoArrange(SheetElements& elements);
/// The title's place when the composer opens (afterwards it moves only when dragged): centred over
/// the map, its bottom on the top of the scale label, which the arrangement puts 2.5 label heights
/// above the map and 240 twips right of the title's left edge, so the two do not cover each other;
/// never above the page's top edge.
void placeTitle(SheetElements& elements);
/// What the orientation buttons place after the arrangement: the legend and list at the map's
/// lower corners (portrait) or stacked at its lower right with the foot labels in a row under the
/// map (landscape).
void arrangePortrait(SheetElements& elements);
void arrangeLandscape(SheetElements& elements);

/// The list box's size in preview twips: each row two text heights of the printer's list font,
/// the width the longest name plus three full-width characters. textHeight and charWidth are
/// printer twips of "a" and "土".
QSizeF listBoxSize(double textHeight, double charWidth, int rows, int longestName, double rt);

/// The legend sample's size for a number of shown layers: 800 twips wide, 80 per row, one row for
/// the caption.
QSizeF legendSize(int shownLayers);

/// A preview position (twips) in printer twips.
inline double toPrinter(double preview, double rt) {
  return preview * kTwipsPerMm / rt;
}

}  // namespace mapprint

namespace mapprint {

/// The edges of an element a press on the page grabs: horizontal when the press lies within 100
/// twips of its left or right edge line, vertical likewise for its top or bottom.
struct EdgeGrip {
  QPointF press;
  bool horizontal = false;
  bool vertical = false;
};
EdgeGrip gripEdges(const QRectF& element, const QPointF& press);
/// The element after the release: each grabbed edge follows the pointer, the opposite edge stays.
QRectF resizeByEdges(QRectF element, const EdgeGrip& grip, const QPointF& release);

}  // namespace mapprint
