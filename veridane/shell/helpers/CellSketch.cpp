/*
 * Turns an area string into rings of whole-number points and draws such rings to scale in a page
 * cell. Parse_Area_Points fills two parallel lists in which an x of 0 ends a ring, and
 * Draw_Cell_Sketch relies on that mark to lift the pen. The parser's result, 1 for degrees,
 * matches the drawing's geographic argument, which decides which axis runs across the page.
 */
#include "veridane/shell/helpers/CellSketch.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/shell/helpers/CoordTexts.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <optional>

namespace veridane {

namespace {

qint32 rounded(double value) {
  return qint32(vb::roundHalfEven(value));
}

// A token as a stored point value; nullopt when it cannot be read as a number (the end of the parse).
std::optional<qint32> pointValue(QString token, bool& geographic) {
  // Val reads just a leading number, so it serves only to choose the kind; a plane value must then
  // convert as a whole or the parse ends. A degree token always gives a value: "114.3000" is 114.5
  // degrees and is stored as 1145000.
  const double number = vb::val(token);
  if (number >= 1000) {
    const std::optional<double> whole = vb::cDbl(token);
    if (!whole) return std::nullopt;
    return rounded(*whole);
  }
  geographic = true;
  return rounded(DMS_To_Degree(token) * 10000);
}

}  // namespace

qint16 Parse_Area_Points(QString& areaString, QList<qint32>& xs, QList<qint32>& ys, qint16 lead) {
  xs.clear();
  ys.clear();
  if (!areaString.contains(u',')) return 0;
  const QString text = areaString;
  // The reader works on a copy, so finish can overwrite the caller's string at each exit. The
  // first token is read and dropped.
  coords::CoordTokenReader reader(text);
  reader.next();
  bool geographic = false;
  const auto finish = [&] {
    areaString = reader.position() < 1 ? QString() : text.mid(reader.position() - 1);
    return qint16(geographic ? 1 : 0);
  };
  while (reader.position() > 0 && text.mid(reader.position() - 1).contains(u',')) {
    const std::optional<int> n = reader.nextCount();
    if (!n || *n <= 0) return finish();
    const qsizetype first = xs.size();
    for (int i = 0; i < *n; ++i) {
      if (!reader.skip(lead)) return finish();
      const std::optional<QString> x = reader.next();
      const std::optional<QString> y = reader.next();
      if (!x || !y) return finish();
      // Only x decides the returned kind; the flag found for y is not passed on.
      bool xGeographic = false;
      bool yGeographic = false;
      const std::optional<qint32> px = pointValue(*x, xGeographic);
      const std::optional<qint32> py = pointValue(*y, yGeographic);
      if (!px || !py) return finish();
      if (xGeographic) geographic = true;
      xs.append(*px);
      ys.append(*py);
    }
    // The count is above zero here, so the ring has a first and a last point to compare.
    if (xs.last() != xs.at(first) || ys.last() != ys.at(first)) {
      xs.append(xs.at(first));
      ys.append(ys.at(first));
    }
    xs.append(0);
    ys.append(0);
    // The ring is closed and separated before its trailing values are skipped, so a string that
    // stops here still leaves a complete ring. With lead 1 there are four such values.
    if (!reader.skip(lead + 3)) return finish();
  }
  return finish();
}

void Draw_Cell_Sketch(QPainter& painter, CellSketch& sketch, bool geographic) {
  // With no points these start values leave dw and dh negative, which ends the drawing below.
  double maxX = 0, maxY = 0, minX = 99999999, minY = 99999999;
  for (qsizetype i = 0; i < sketch.gSketchX.size(); ++i) {
    const qint32 x = sketch.gSketchX.at(i);
    if (x == 0 || x == -1) continue;
    const qint32 y = sketch.gSketchY.value(i);
    maxX = qMax(maxX, double(x));
    maxY = qMax(maxY, double(y));
    minX = qMin(minX, double(x));
    minY = qMin(minY, double(y));
  }
  double w = sketch.gSketchRight - sketch.gSketchLeft;
  double h = sketch.gSketchBottom - sketch.gSketchTop;
  // The rectangle is changed in the sketch itself, even when nothing gets drawn, so it must be set
  // anew before each call. A width of 1000 loses 100 on each side.
  sketch.gSketchLeft += rounded(w / 10);
  sketch.gSketchRight -= rounded(w / 10);
  sketch.gSketchTop += rounded(h / 10);
  sketch.gSketchBottom -= rounded(h / 10);
  w = sketch.gSketchRight - sketch.gSketchLeft;
  h = sketch.gSketchBottom - sketch.gSketchTop;
  // Plane x is the northing and runs up the page, while geographic x is the longitude and runs
  // across.
  const double dw = geographic ? maxX - minX : maxY - minY;
  const double dh = geographic ? maxY - minY : maxX - minX;
  // No points, coinciding points or an empty cell give no scale: nothing to draw.
  if (w <= 0 || h <= 0 || dw < 0 || dh < 0 || (dw == 0 && dh == 0)) return;
  float scale = 0;
  // The scale is data units per cell unit, and the tighter direction sets it. A drawing of 1000 by
  // 1000 in a cell 800 wide and 400 high gives 2.5 against 1.25, becomes 400 wide and moves in by
  // 200 on each side.
  if (dh / h >= dw / w) {
    scale = float(dh / h);
    const qint32 d = rounded((w - dw / scale) / 2);
    sketch.gSketchLeft += d;
    sketch.gSketchRight -= d;
  } else {
    scale = float(dw / w);
    const qint32 d = rounded((h - dh / scale) / 2);
    sketch.gSketchTop += d;
    sketch.gSketchBottom -= d;
  }
  QPoint previous(0, 0);
  for (qsizetype i = 0; i < sketch.gSketchX.size(); ++i) {
    const double x = sketch.gSketchX.at(i);
    const double y = sketch.gSketchY.value(i);
    if (x == 0 || x == -1) {
      previous = QPoint(0, 0);
      continue;
    }
    // Page y grows downwards, so the largest latitude lands at the top and the smallest northing
    // at the bottom.
    const QPoint point = geographic ? QPoint(rounded((x - minX) / scale + sketch.gSketchLeft),
                                             rounded((maxY - y) / scale + sketch.gSketchTop))
                                    : QPoint(rounded((y - minY) / scale + sketch.gSketchLeft),
                                             rounded(sketch.gSketchBottom - (x - minX) / scale));
    if (previous != QPoint(0, 0)) painter.drawLine(previous, point);
    previous = point;
  }
}

void PrnNewPage(QPagedPaintDevice& printer) {
  printer.newPage();
}

qint32 Map_Print_Y(qint32 y, float printScaleY) {
  return rounded(double(printScaleY) * y + 1200);
}

}  // namespace veridane
