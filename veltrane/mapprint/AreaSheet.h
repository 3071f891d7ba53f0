#pragma once
// The single mining-area sheet laid out in plane metres around a case's figure: the scale (chosen
// from the figure's size, or typed), the square grid of cells of D = scale ÷ 50 metres (2 cm on
// paper), its frame, the labels of the grid lines, the title, the scale and the elevation texts,
// and the paper the grid needs. Plain values; Singl_Map draws them into the layer BB1.
//
// Positions are Gauss plane metres without the zone digits: easting across, northing up. A grid
// of C columns and R rows has its lower left corner at (X0, Y0); the frame adds a band 0.5·D wide
// on the right (northing labels) and 0.4·D high at the top (easting labels).

#include "mapengine/MapTypes.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace mapprint {

/// The grid window and spacing of a sheet (metres): a1 × b1 nominal, cells of D.
struct SheetWindow {
  double a1 = 0;
  double b1 = 0;
  double D = 0;
};

struct SheetGrid {
  double D = 0;
  int C = 10;  // columns
  int R = 6;   // rows
  double X0 = 0;
  double Y0 = 0;
};

/// What the sheet's texts are made of.
struct AreaSheetTexts {
  QString name;             // StrName
  QString top;              // StrTop, 采深上限
  QString bottom;           // StrBottom, 采深下限
  QString zone;             // StrZone, the zone digits of the eastings
  bool geographic = false;  // Flag_bltoxy: the area's points were geographic
  QString scale;            // the scale text after "比例尺 ": "1:5000"
  bool printing = false;    // Fprint: the title in its print size
};

struct SheetText {
  mapengine::MapPoint at;
  QString text;
  QString style;  // the annotation style of BB1 that carries it
};

/// Everything drawn into BB1, in drawing order, and the view the map then shows.
struct AreaSheetDrawing {
  std::vector<std::pair<mapengine::MapPoint, mapengine::MapPoint>> lines;
  std::vector<SheetText> texts;
  mapengine::MapRect view;
};

/// The paper of a printed sheet: the printer paper to set (0: the printer's as it is), the question
/// asked first (empty: none) and the frame the map prints into, millimetres from the paper's
/// top-left corner.
struct AreaPaper {
  int paperCode = 0;
  QString question;
  QRectF frame;
};

/// The outcome of a typed scale.
enum class ScaleEntry { Accepted, NotNumber, OutOfRange };

class AreaSheet {
 public:
  /// Drawride's scale for a figure W wide and H high (metres): the first of twelve scales from
  /// 1:500 to 1:1000000 whose window holds it (W < 0.6·a1, H < 0.7·b1); beyond the last, a window of
  /// 1.5 × the figure under the text "1:1000000". scaleText receives "1:" and the denominator.
  static SheetWindow autoWindow(double W, double H, QString* scaleText);
  /// The window of a typed scale s: a1 = s ÷ 5, b1 = 0.12·s, D = s ÷ 50 but at least 10.
  static SheetWindow typedWindow(double s);
  /// Checks a typed scale text: a number from 1 to 10^9.
  static ScaleEntry checkScale(const QString& text, double* value);

  /// The 10 × 6 grid about the figure (Drawride, and DrawMaxMin's start).
  static SheetGrid baseGrid(const mapengine::MapRect& figure, const SheetWindow& window);
  /// DrawMaxMin's grid: enlarged to 16 × 10, 22 × 14, 30 × 20, 40 × 28 or beyond so that the
  /// figure fits, centred on it.
  static SheetGrid typedGrid(const mapengine::MapRect& figure, const SheetWindow& window);

  /// The lines and texts of the sheet, and the view (automatic: Drawride's texts and full
  /// labels, otherwise DrawMaxMin's).
  static AreaSheetDrawing drawing(const SheetGrid& grid, const SheetWindow& window, const AreaSheetTexts& texts,
                                  bool automatic);

  /// The label text of a packed angle DDD.MMSS: 113.3045 gives 113°30′45″, 113.05 gives 113°5′0″.
  static QString Dms_Text(double packed);
  /// The depth as the elevation text shows it: a number with two decimals, other text unchanged.
  static QString depthText(const QString& depth);

  /// The paper for a grid of `columns` × `rows` cells (Row, Col of the last typed drawing).
  static AreaPaper paperFor(int columns, int rows);
  /// The scale denominator at which an extent (plane metres) prints whole, centred, in a frame
  /// (millimetres), as the sheet prints what its window shows; 0 for an empty extent or frame.
  static double printScale(const mapengine::MapRect& extent, const QRectF& frame);
};

}  // namespace mapprint
