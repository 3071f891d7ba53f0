/*
 * Computes a mining-area sheet as plain values, without touching a map. A window comes from
 * autoWindow or typedWindow, baseGrid or typedGrid places the grid about the figure, and drawing
 * turns grid, window and texts into lines, labels and the view to show. The window passed to
 * drawing should be the one the grid was made from, as cell size comes from the grid and view
 * margins from the window. paperFor and printScale then serve printing, from the grid's size and
 * the shown extent.
 */
#include "veltrane/mapprint/AreaSheet.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/coords/GaussZones.h"

#include <algorithm>
#include <cmath>

namespace mapprint {

using mapengine::MapPoint;

namespace {

// The limits are 0.6 of the window's width and 0.7 of its height: 1:10000 has a window of 2000 ×
// 1200, hence 1200 and 840. Rows must stay in rising order, as autoWindow takes the first that
// fits.
struct ScaleRow {
  double denominator;
  double widthLimit;
  double heightLimit;
};

// The automatic scales with the figure sizes (metres) their 10 × 6 grid holds.
constexpr ScaleRow kScales[] = {
    {500, 60, 42},          {1000, 120, 84},        {2000, 240, 168},       {5000, 600, 420},
    {10000, 1200, 840},     {25000, 3000, 2100},    {50000, 6000, 4200},    {100000, 12000, 8400},
    {200000, 24000, 16800}, {250000, 30000, 21000}, {500000, 60000, 42000}, {1000000, 120000, 84000},
};

// The nearest multiple of D, halves going up: with D = 100, 1249 gives 1200 and 1250 gives 1300.
double snap(double v, double D) {
  return std::floor(v / D + 0.5) * D;
}

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
int wholeEven(double v) {
  return int(vb::roundHalfEven(v));
}

// The grid's band rules: a grid reaching into a band is raised to that band's size.
void raiseToBand(int& C, int& R) {
  struct Band {
    int cFrom, cTo, rFrom, rTo;
  };
  // Ascending order matters, since a raised count is tested against the later bands too. 12 × 12
  // becomes 16 × 12 in the first band, then 22 × 14 in the second. Counts beyond a band's end are
  // kept, and the ends are the limits paperFor tests.
  constexpr Band kBands[] = {{11, 16, 7, 10}, {17, 22, 11, 14}, {23, 30, 15, 20}, {31, 40, 21, 28}};
  for (const Band& b : kBands) {
    if ((C >= b.cFrom && C <= b.cTo) || (R >= b.rFrom && R <= b.rTo)) {
      C = std::max(C, b.cTo);
      R = std::max(R, b.rTo);
    }
  }
}

// The longitude (top) or latitude (right) label of a plane point given by its northing and its
// easting without zone digits.
QString degreeLabel(const QString& zone, double northing, double easting, bool longitude) {
  // The zone is put back as text: "38" and 512345.6 give 38512345.6. This needs an easting with
  // six digits before the point, or the zone would land in the wrong place.
  const forms::CoordPoint lb = forms::Trans_XY_To_LB(6, northing, vb::val(zone + vb::cStr(easting)));
  return AreaSheet::Dms_Text(vb::val(coords::Degree_To_DmsStr(longitude ? lb.x : lb.y)));
}

}  // namespace

SheetWindow AreaSheet::autoWindow(double W, double H, QString* scaleText) {
  for (const ScaleRow& row : kScales) {
    // Both comparisons are strict: a figure exactly 1200 wide goes on to 1:25000. One of 1000 ×
    // 500 stops at 1:10000 with cells of 200.
    if (W < row.widthLimit && H < row.heightLimit) {
      if (scaleText) *scaleText = QStringLiteral("1:") + vb::cStr(row.denominator);
      return typedWindow(row.denominator);
    }
  }
  if (scaleText) *scaleText = QStringLiteral("1:1000000");
  // The tighter direction sets the cell: 200000 × 60000 gives max(30000, 15000) = 30000 and a
  // window of 300000 × 180000.
  const double D = std::max(W * 1.5 / 10, H * 1.5 / 6);
  return {10 * D, 6 * D, D};
}

SheetWindow AreaSheet::typedWindow(double s) {
  // Below 1:500 the cell stays at 10 while the window goes on shrinking: a scale of 100 gives 20 ×
  // 12 with cells of 10.
  return {s / 500 * 100, s / 500 * 60, std::max(10.0, s / 500 * 10)};
}

ScaleEntry AreaSheet::checkScale(const QString& text, double* value) {
  const std::optional<double> v = vb::cDbl(text);
  if (!v) return ScaleEntry::NotNumber;
  // Both ends of the range are accepted; value is written on acceptance alone.
  if (*v < 1 || *v > 1e9) return ScaleEntry::OutOfRange;
  if (value) *value = *v;
  return ScaleEntry::Accepted;
}

SheetGrid AreaSheet::baseGrid(const mapengine::MapRect& figure, const SheetWindow& window) {
  const double W = figure.width(), H = figure.height();
  SheetGrid grid;
  grid.D = window.D;
  // Half the spare width goes to the left, then the origin snaps to a whole multiple of D. With
  // minX 500000, W 1000, a1 2000 and D 200 the margin is 510, and 499490 snaps to 499400.
  grid.X0 = snap(figure.minX - (1.01 * window.a1 - W) / 2, window.D);
  grid.Y0 = snap(figure.minY - (1.01 * window.b1 - H) / 2, window.D);
  return grid;
}

SheetGrid AreaSheet::typedGrid(const mapengine::MapRect& figure, const SheetWindow& window) {
  SheetGrid grid = baseGrid(figure, window);
  const double D = window.D;
  // The conditions as the sheet has always tested them: the third holds for nearly every figure.
  const bool resize =
      figure.minX > grid.X0 || figure.maxX > grid.X0 + 10 * D || figure.maxY > grid.Y0 || figure.minY > grid.Y0 + 6 * D;
  if (!resize) return grid;
  const double W = figure.width(), H = figure.height();
  // One cell more than the figure spans, rounded half to even: W = 2500 with D = 200 gives 13.5,
  // so 14 columns.
  grid.C = std::max(10, wholeEven(W / D + 1));
  grid.R = std::max(6, wholeEven(H / D + 1));
  const int c0 = wholeEven(W / D), r0 = wholeEven(H / D);
  raiseToBand(grid.C, grid.R);
  // Half the spare cells go to the left, counted after raiseToBand so that the final grid is
  // centred. In that example 14 columns rise to 16 and c0 is 12, so a minX of 500000 gives
  // floor(2500.5 - 2) = 2498 and X0 = 499600.
  grid.X0 = std::floor(figure.minX / D + 0.5 - (grid.C - c0) / 2.0) * D;
  grid.Y0 = std::floor(figure.minY / D + 0.5 - (grid.R - r0) / 2.0) * D;
  return grid;
}

AreaSheetDrawing AreaSheet::drawing(const SheetGrid& g, const SheetWindow& window, const AreaSheetTexts& texts,
                                    bool automatic) {
  AreaSheetDrawing d;
  const double D = g.D, X0 = g.X0, Y0 = g.Y0;
  const int C = g.C, R = g.R;
  const double right = X0 + (C + 0.5) * D, top = Y0 + (R + 0.4) * D;
  // The grid line that carries the scale text and the title: 5 of 10 columns, 8 of 16.
  const int m = automatic ? 5 : int(std::floor(C / 2.0 + 0.5));
  const QString depths = depthText(texts.top) + QStringLiteral("米至") + depthText(texts.bottom) + QStringLiteral("米");
  const QString elevation =
      automatic ? QStringLiteral("区域标高：") + depths : QStringLiteral("   矿区标高：") + depths;
  const QString title = (automatic ? QStringLiteral("   ") : QString()) + texts.name + QStringLiteral("矿区范围图");
  auto add = [&d](double x, double y, const QString& text, const char* style) {
    d.texts.push_back({{x, y}, text, QString::fromUtf8(style)});
  };
  auto topLabel = [&](int i) {
    const double x = X0 + 2 * i * D;
    if (texts.geographic) return degreeLabel(texts.zone, Y0 + R * D, x, true);
    // A typed scale such as 1:1234 has cells of 24.68 m, so its labels are cut to whole metres.
    const double shown = automatic ? x : std::trunc(x);
    return i == 0 ? texts.zone + vb::str(shown) : vb::str(shown);
  };
  for (int i = 0; i <= C; ++i) {
    if (i == 0) add(X0, Y0, elevation, "标注6");
    if (i == m) {
      add(X0 + m * D, Y0, QStringLiteral("比例尺 ") + texts.scale, "标注5");
      add(X0 + m * D, Y0 + (R + 1) * D, title, "标注1");
    }
    // Every second grid line is labelled; i counts the labels here and the lines below.
    if (2 * i <= C) add(X0 + 2 * i * D, Y0 + R * D, topLabel(i), i == 0 ? "标注8y1" : "标注3");
    // The first line runs on to the top as the frame's left side; the others stop at the grid.
    d.lines.push_back({{X0 + i * D, Y0}, {X0 + i * D, i == 0 ? top : Y0 + R * D}});
  }
  d.lines.push_back({{right, Y0}, {right, top}});
  for (int j = 0; j <= R; ++j) {
    const double y = Y0 + j * D;
    // The lowest and highest labels move a tenth of a cell inwards.
    const double shift = j == 0 ? 0.1 * D : j == R ? -0.1 * D : 0;
    const QString label = texts.geographic ? degreeLabel(texts.zone, y, X0 + C * D, false) : vb::cStr(std::trunc(y));
    add(X0 + C * D, y + shift, label, "标注4");
    d.lines.push_back({{X0, y}, {j == 0 ? right : X0 + C * D, y}});
  }
  d.lines.push_back({{X0, top}, {right, top}});
  const double k = automatic || C == 10 ? 1.3 : 1.8;
  // For a 10-column grid with a1 = 2000 and D = 200 the view runs from X0 - 300 to X0 + 2600, past
  // the frame's right side at X0 + 2100.
  d.view = {X0 - 0.15 * window.a1, Y0 - 0.15 * window.b1, X0 + k * window.a1, Y0 + k * window.b1, false};
  return d;
}

QString AreaSheet::Dms_Text(double packed) {
  const QString text = vb::cStr(packed);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  const QString degrees = point < 0 ? text : text.left(point);
  // Zeros at the end are lost in the number, so 113.05 leaves "05", padded to "0500" for 5′ and
  // 0″. Digits after the fourth are cut, not rounded.
  const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(4, QLatin1Char('0'));
  return QString::number(degrees.toInt()) + QStringLiteral("°") + QString::number(fraction.left(2).toInt()) +
         QStringLiteral("′") + QString::number(fraction.mid(2, 2).toInt()) + QStringLiteral("″");
}

QString AreaSheet::depthText(const QString& depth) {
  return vb::formatText(depth, u"0.00");
}

AreaPaper AreaSheet::paperFor(int columns, int rows) {
  // The arguments are left, bottom, right, top with heights negative downwards; the signs are
  // turned for QRectF, so the first frame is 289 × 199 mm starting 5 mm down.
  auto frame = [](double a6, double a7, double a8, double a9) { return QRectF(QPointF(a6, -a9), QPointF(a8, -a7)); };
  if (columns <= 10 && rows <= 6) return {9, {}, frame(0, -204, 289, -5)};
  if (columns <= 16 && rows <= 10) return {8, QStringLiteral("超过A4，请用A3,确定打印吗？"), frame(15, -286, 406, -26)};
  if (columns <= 22 && rows <= 14) return {0, QStringLiteral("超过A3，请用A2,确定打印吗？"), frame(0, -405, 599, -5)};
  if (columns <= 30 && rows <= 20) return {0, QStringLiteral("超过A2，请用A1,确定打印吗？"), frame(0, -579, 845, -5)};
  if (columns <= 40 && rows <= 28) return {0, QStringLiteral("超过A1，请用A0,确定打印吗？"), frame(0, -826, 1194, -5)};
  return {0, QStringLiteral("超过A0,确定打印吗？"), frame(0, -826, 1194, -5)};
}

double AreaSheet::printScale(const mapengine::MapRect& extent, const QRectF& frame) {
  if (extent.empty || frame.width() <= 0 || frame.height() <= 0) return 0;
  // Metres per millimetre times 1000; the larger ratio makes both directions fit. 2000 × 1000 m in
  // 400 × 200 mm gives 5000.
  return std::max(extent.width() / frame.width(), extent.height() / frame.height()) * 1000;
}

}  // namespace mapprint
