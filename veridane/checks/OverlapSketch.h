#pragma once
// The overlap sketch without its window: the checked project and the projects overlapping it (the
// overlap list) as point lists on the grid of 1/10000 degree, their common extent, the fit of that
// extent into a drawing area, and the drawing itself. The window Check_Map and its printout share it.

#include "veridane/checks/CheckState.h"

#include <QList>
#include <QPoint>
#include <QRect>

class QPainter;

namespace veridane::checks {

/// One area of the sketch: its points (x east, y north, 1/10000 degree); a point (0, 0) ends a ring
/// and is never drawn.
struct SketchItem {
  QList<QPoint> points;
  quint32 colour = 0;  // RGB value as the overlap list holds it (255 red)
  bool shown = true;
};

/// Where the extent lands in a drawing area: a point maps to ((east − MinX) / c + x0,
/// (MaxY − north) / c + y0). usable is false when the extent gives no scale (no point, or all points
/// on one spot): nothing is drawn then.
struct SketchFit {
  float c = 0;
  int x0 = 0;
  int y0 = 0;
  bool usable = false;
};

class OverlapSketch {
 public:
  /// Build_Sketch: one item per entry of the list, shown, in the entry's colour.
  explicit OverlapSketch(const QList<OverlapItem>& list);

  /// Parse_Item_Area: the points of an area text (numbered: point number before each pair and four
  /// ring values, else pairs and three ring values). Every ring is closed and ends with (0, 0); a
  /// text that ends early, or a ring of 0 points, keeps the points read before. Degree pairs (both
  /// values below 1000) are packed degrees, other pairs Gauss plane metres.
  static QList<QPoint> Parse_Item_Area(const QString& area, bool numbered);

  QList<SketchItem>& items() { return mItems; }
  const QList<SketchItem>& items() const { return mItems; }
  /// The extent of every item's points, shown or not (start values 9999999 and 0).
  int MinX = 9999999;
  int MaxX = 0;
  int MinY = 9999999;
  int MaxY = 0;

  /// The window's fit rule for a drawing area of width × height whose top-left corner is (left, top).
  SketchFit fit(int width, int height, int left = 0, int top = 0) const;
  QPoint map(const SketchFit& fit, const QPoint& point) const;

  /// Draw_Sketch: every shown item in its colour (pen 3 for pure red, else 1) into the area.
  void draw(QPainter& painter, const QRect& area) const;

 private:
  QList<SketchItem> mItems;
};

/// An RGB value as the overlap list holds it (red in the low byte) as a colour.
QColor sketchColour(quint32 rgb);
quint32 sketchRgb(const QColor& colour);

}  // namespace veridane::checks
