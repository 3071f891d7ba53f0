#pragma once
// Draws the area sketch of the coordinate grid from its block model, on the screen's picture and on
// the printer's page alike:
// - the plan view: the outline of every ticked block, north up and east right, the square plan box
//   (1.25 times the larger extent of all blocks) fitted into the drawing area at one scale in both
//   directions and centred, with optional ore-body labels and point numbers with a small circle;
// - the vertical projection: every ticked block as a prism between its elevations, seen from the
//   south from slightly above and turned about the vertical axis; walls grey (or hollow when
//   transparent), top face in the block's colour, drawn in the block list's order.
// Points are the block model's sketch units (decimal degrees × 100800, about one metre); the drawing
// area is given in device pixels.

#include "common/core/coords/grid/GridBlocks.h"

#include <QList>
#include <QPolygon>
#include <QRectF>

class QPainter;

namespace forms {

/// The view settings of the sketch frame.
struct SketchView {
  bool vertical = false;     // "垂直投影图" instead of "水平投影图"
  bool labels = true;        // "绘制矿体标识"
  bool pointNumbers = true;  // "绘制拐点号"
  bool transparent = true;   // "透明显示"
  int scalePct = 100;        // Scale_Pct, 100 to 800
  int vZoom = 5;             // V_Zoom: tilt in degrees
  int rotStep = 0;           // Rot_Step: rotation in half degrees
};

/// One row of the block list, in list order: the block it shows and its tick.
struct SketchListRow {
  int block = 0;
  bool ticked = true;
};

/// The transform of the last vertical projection (sketch units and elevations to device pixels).
struct SketchTransform {
  double Span_X = 0;
  double Span_Z = 0;
  double Org_X = 0;
  double Org_Z = 0;
  double Mid_Z = 0;
  float Pix_Per_X = 0;
  float Pix_Per_Z = 0;
  float Base_Y = 0;
};

class SketchRenderer {
 public:
  SketchRenderer(const QList<coords::grid::Block_Rec>& blocks, int blockCount, const QList<SketchListRow>& list,
                 const SketchView& view);

  /// The drawing runs only when the block list has exactly one row per counted block (its header
  /// aside) and there is a block.
  bool guardPasses() const;
  /// Draws into the area (device pixels) with the painter's font. The transform of a vertical
  /// projection is written to *transform when given.
  void draw(QPainter& painter, const QRectF& area, SketchTransform* transform = nullptr) const;

  /// Tran_Real_To_Screen_XY: sketch x and elevation to pixels (rounded half to even).
  static QPoint Tran_Real_To_Screen_XY(const SketchTransform& t, qint64 x, qint64 y);
  /// Tilt_Point: the elevation of (y, elevation) turned about (cy, midZ) by -vZoom degrees.
  static double Tilt_Point(double y, float elevation, double cy, double midZ, int vZoom);

 private:
  struct Extents;
  Extents extents() const;
  void drawPlan(QPainter& painter, const QRectF& area, const Extents& e) const;
  void drawVertical(QPainter& painter, const QRectF& area, const Extents& e, SketchTransform& t) const;
  void drawPrism(QPainter& painter, int block, double cx, double cy, float grey, const SketchTransform& t) const;
  void Rotate_Block(QList<double>& rx, QList<double>& ry, int block, double cx, double cy) const;
  bool ticked(int block) const;
  static bool Block_Selected(int) { return true; }

  const QList<coords::grid::Block_Rec>& mBlocks;
  int mBlockCount;
  const QList<SketchListRow>& mList;
  SketchView mView;
};

}  // namespace forms
