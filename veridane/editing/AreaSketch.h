#pragma once
// Draw_Area_Sketch: the area of a record editor's coordinate grid drawn to scale into a box, north up,
// each ring closed, main areas hatched black (when filled) and outlined black, cut-outs painted white
// and outlined green, with optional point numbers and ore-body labels. Drawn on the sketch page of the
// editor or on the printed record form (the box then passes through the page scales).
//
// A row whose 性质 (column 5) is "0", "1" or "-1" closes a ring; every other data row is a vertex.
// The kind is fixed by row 1: X and Y both above 360 plane metres (converted through the Gauss-Krüger
// inverse), both below 360 packed degrees. A grid that cannot be drawn (no row, mixed kinds, an empty
// X or Y, a vertex outside 70-140 E and 0-55 N, a ring of fewer than three vertices, all vertices on
// one point) draws nothing. Two of them have a message, which the sketch hands back instead of showing
// it (it runs inside repaints): an empty or non-numeric X or Y in row 1 (the type-mismatch box) and a
// plane Y in no zone system ("错误坐标系统:").

#include "common/core/coords/grid/GridRows.h"

#include <QString>

class QPainter;
class QWidget;

namespace veridane {

/// The sketch options of the page ("显示拐点号", "显示矿体标识", "填充").
struct SketchOptions {
  bool showPointNo = false;
  bool showBodyLabel = false;
  bool fillArea = false;
};

/// A box in twips of the target.
struct SketchBox {
  qint32 left = 0;
  qint32 top = 0;
  qint32 right = 0;
  qint32 bottom = 0;
  friend bool operator==(const SketchBox&, const SketchBox&) = default;
};

/// What the sketch leaves for others: the box it used (kept from the previous call where the box
/// text gives no edge) and the raw extent of the vertices read (reset to 999 and 0 at each call).
struct SketchState {
  SketchBox box;
  float areaMinX = 999;
  float areaMaxX = 0;
  float areaMinY = 999;
  float areaMaxY = 0;
};

/// Where the sketch is drawn: twips per device pixel of the painter's device, and for a printed page
/// the form-to-page scales (x: 1.2 × x + 800, y: 1.5 × y + 1200).
struct SketchTarget {
  double twipsPerPixelX = 15;
  double twipsPerPixelY = 15;
  bool print = false;
  float printScaleX = 1.2f;
  float printScaleY = 1.5f;
};

/// Reads "(left,top)-(right,bottom)" into the box: the first pair only when "(", "," and ")" stand in
/// that order, then the second pair from the text after it; numbers are rounded leading numbers (0 when
/// a text starts with none). Edges that are not read keep their values. In print mode the edges read
/// pass through the page scales.
void parseSketchBox(const QString& text, SketchBox& box, const SketchTarget& target);

/// Map_Print_X: a horizontal form position in twips on the printed page.
qint32 Map_Print_X(qint32 x, float printScaleX);

/// What a call of the sketch came to.
enum class SketchOutcome {
  Drawn,
  Nothing,       // the grid cannot be drawn, without a message
  TypeMismatch,  // row 1 holds an empty or non-numeric X or Y
  ZoneError      // a plane vertex whose Y is in no zone system
};

struct SketchResult {
  SketchOutcome outcome = SketchOutcome::Nothing;
  QString zoneText;  // ZoneError: the X and Y of the vertex, "x|y"
};

/// Draws the sketch of the grid rows into the box of boxText. The painter's font size is the same
/// afterwards.
SketchResult Draw_Area_Sketch(QPainter& painter, const coords::grid::GridRows& rows, const QString& boxText,
                              const SketchOptions& options, const SketchTarget& target, SketchState& state);

/// Shows the message of a result that has one: the run-time error box "Error # 13 ..." under the title
/// "Error", or "错误坐标系统:" and the vertex.
void reportSketchProblem(QWidget* parent, const SketchResult& result);

}  // namespace veridane
