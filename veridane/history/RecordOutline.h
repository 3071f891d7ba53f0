#pragma once
// The outline of a record's mining area for the detail window's sketch: every ring's vertices in
// 1/10000 degree, closed and followed by a break (0, 0), read once from the area string; and the
// mapping of the joint extent of all outlines onto the sketch page, north up.

#include <QColor>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace veridane {

struct RecordOutline {
  std::vector<qint32> Lon;  // 1/10000 degree east; 0 with Lat 0 is a break between rings
  std::vector<qint32> Lat;  // 1/10000 degree north
  QColor Colour = Qt::black;
  bool InSketch = false;
};

/// The joint extent of the outlines, in 1/10000 degree; empty until a vertex widens it.
struct OutlineExtent {
  qint32 MinX = 9999999, MaxX = 0, MinY = 9999999, MaxY = 0;
  bool empty() const { return MinX > MaxX || MinY > MaxY; }
};

/// Parse_Outline: reads an area string (a block count, then per block a vertex count, the vertices
/// — point number, x, y when numbered — and the ring values) into the outline and widens the
/// extent. Packed degrees (both values below 1000) and Gauss plane coordinates both end in degrees.
/// An unreadable string (no ",", a block of 0 vertices, a missing ",") leaves the outline without
/// vertices and the extent as it was; false then.
bool Parse_Outline(const QString& area, bool numbered, RecordOutline& outline, OutlineExtent& extent,
                   QWidget* parent = nullptr);

/// The mapping of the extent onto a page of W × H (twips): 90 % of the page, the extent filling it in
/// one direction and centred in the other.
struct SketchMapping {
  double D = 0;  // extent units per twip; 0: nothing can be drawn (no extent, or a single point)
  int x0 = 0;
  int y0 = 0;
  QPoint map(const OutlineExtent& extent, qint32 lon, qint32 lat) const;
};
SketchMapping sketchMapping(const OutlineExtent& extent, int W, int H);

}  // namespace veridane
