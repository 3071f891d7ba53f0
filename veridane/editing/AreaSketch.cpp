/*
 * Turns the coordinate rows of a grid into closed rings of longitude and latitude, fits them into
 * a box given as text and paints them. Draw_Area_Sketch runs the steps in order: read the rings,
 * parse the box, compute the scale, draw each ring. Reading is all or nothing, so one unusable row
 * leaves the whole sketch undrawn. Values pass from decimal degrees to 1/10000 degrees, then to
 * twips and last to device pixels. SketchState carries the extents and the box back to the caller,
 * and the result says whether a message is due.
 */
#include "veridane/editing/AreaSketch.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "veridane/shell/helpers/CellSketch.h"
#include "veridane/shell/helpers/CoordTexts.h"
#include "veridane/shell/helpers/GaussInverse.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <limits>

namespace veridane {

using namespace coords::grid;

namespace {

// Vertices are whole numbers of this unit: 104.12342 degrees becomes 1041234, and one step of
// latitude is about 11 m on the ground.
constexpr double kUnitsPerDegree = 10000;  // the point list holds 1/10000 degrees

struct Vertex {
  qint32 x = 0;  // longitude in 1/10000 degree
  qint32 y = 0;  // latitude
  QString label;
};

struct Ring {
  QList<Vertex> vertices;
  int nature = 0;  // 0 or 1 main area, -1 cut-out
  QString bodyLabel;
};

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint32 whole(double value) {
  return qint32(vb::roundHalfEven(value));
}

// Decides by 性质 alone. Any other content, an empty cell included, makes the row a vertex.
bool isRingEnd(const GridRows& rows, int row) {
  const QString nature = rows.cell(row, ColNature).trimmed();
  return nature == u"0" || nature == u"1" || nature == u"-1";
}

// The open ring as read so far, in decimal degrees.
struct OpenRing {
  // The three lists run in parallel: index i is the same point in each, and closeRing relies on
  // their equal length.
  QList<double> lon;
  QList<double> lat;
  QStringList labels;
};

// Closes a ring; false when it has fewer than three vertices.
bool closeRing(OpenRing& open, int nature, const QString& bodyLabel, QList<Ring>& rings) {
  if (open.lon.size() < 3) return false;
  // The first point is repeated at the end unless the rows already do so within 0.00001 degree on
  // both axes. Points 1, 2 and 3 thus give four vertices. The empty label keeps the lists equally
  // long.
  if (std::abs(open.lon.first() - open.lon.last()) > 0.00001 ||
      std::abs(open.lat.first() - open.lat.last()) > 0.00001) {
    open.lon << open.lon.first();
    open.lat << open.lat.first();
    open.labels << QString();
  }
  Ring ring;
  for (int i = 0; i < open.lon.size(); ++i)
    ring.vertices << Vertex{whole(open.lon[i] * kUnitsPerDegree), whole(open.lat[i] * kUnitsPerDegree), open.labels[i]};
  ring.nature = nature;
  ring.bodyLabel = bodyLabel;
  rings << ring;
  open = {};
  return true;
}

// Takes the numbers as they stand in the cells, before conversion to degrees, so the extents of a
// plane grid are in plane coordinates.
void widen(SketchState& state, double x, double y) {
  state.areaMinX = qMin(state.areaMinX, float(x));
  state.areaMaxX = qMax(state.areaMaxX, float(x));
  state.areaMinY = qMin(state.areaMinY, float(y));
  state.areaMaxY = qMax(state.areaMaxY, float(y));
}

// Reads the rings of the grid; Drawn when they can be drawn.
SketchResult readRings(const GridRows& rows, SketchState& state, QList<Ring>& rings) {
  const SketchResult nothing;
  if (rows.dataRows() == 0) return nothing;
  const std::optional<double> x1 = vb::cDbl(rows.cell(1, ColX));
  const std::optional<double> y1 = vb::cDbl(rows.cell(1, ColY));
  if (!x1 || !y1) return {SketchOutcome::TypeMismatch, {}};
  // Row 1 settles the kind for the whole grid: both values above 360 mean plane coordinates, both
  // below mean degrees. A mixed pair, or a value of exactly 360, draws nothing.
  const bool plane = *x1 > 360 && *y1 > 360;
  if (!plane && !(*x1 < 360 && *y1 < 360)) return nothing;
  OpenRing open;
  for (int row = 1; row <= rows.dataRows(); ++row) {
    const QString xText = rows.cell(row, ColX).trimmed();
    const QString yText = rows.cell(row, ColY).trimmed();
    // Tested before the ring end, so a closing row needs both its elevations filled in too.
    if (xText.isEmpty() || yText.isEmpty()) return nothing;
    // A closing row is no vertex: its X and Y cells hold elevations, and its 性质 and 矿体标识 belong to
    // the points above it.
    if (isRingEnd(rows, row)) {
      if (!closeRing(open, rows.cell(row, ColNature).trimmed().toInt(), rows.cell(row, ColLabel).trimmed(), rings))
        return nothing;
      continue;
    }
    const std::optional<double> x = vb::cDbl(xText);
    const std::optional<double> y = vb::cDbl(yText);
    if (!x || !y) return nothing;
    double lon = 0;
    double lat = 0;
    if (plane) {
      double meridian = 0;
      // A value with no central meridian ends the reading with the offending pair as "x|y" for the
      // message; no ring is drawn.
      if (*y > 360 && !centralMeridianOf(*y, meridian)) {
        widen(state, *x, *y);
        return {SketchOutcome::ZoneError, vb::cStr(*x) + u'|' + vb::cStr(*y)};
      }
      double easting = *y;
      const coords::LonLat lonLat = Trans_XY_To_LB_Auto(*x, easting);
      lon = lonLat.longitude;
      lat = lonLat.latitude;
    } else {
      QString lonText = xText;
      QString latText = yText;
      lon = DMS_To_Degree(lonText);
      lat = DMS_To_Degree(latText);
    }
    widen(state, *x, *y);
    // Longitude 70 to 140 and latitude above 0 up to 55 are accepted, the limits 70, 140 and 55
    // included. A single point outside abandons the sketch.
    if (lon < 70 || lon > 140 || lat <= 0 || lat > 55) return nothing;
    open.lon << lon;
    open.lat << lat;
    open.labels << rows.cell(row, ColPointNo).trimmed();
  }
  // A last ring without its closing row is drawn as a main area with no label. After a closing row
  // nothing is open, and closeRing would refuse the empty ring.
  if (!isRingEnd(rows, rows.dataRows()) && !closeRing(open, 0, QString(), rings)) return nothing;
  return {SketchOutcome::Drawn, {}};
}

// Reads "(a,b)" at the start of text: the two rounded leading numbers and the rest after ")".
bool readPair(const QString& text, qint32& a, qint32& b, QString& rest) {
  const qsizetype open = text.indexOf(u'(');
  const qsizetype comma = text.indexOf(u',');
  const qsizetype close = text.indexOf(u')');
  if (open < 0 || comma < 0 || close < 0 || !(open < comma && comma < close)) return false;
  a = whole(vb::val(text.mid(open + 1, comma - open - 1)));
  b = whole(vb::val(text.mid(comma + 1, close - comma - 1)));
  // Must stay the last use of text: parseSketchBox passes the same string as text and rest.
  // "(100,200)(5000,4000)" gives 100 and 200 and leaves "(5000,4000)".
  rest = text.mid(close + 1);
  return true;
}

// The geographic top-left corner of the drawing and one scale for both axes, so a degree of
// longitude is drawn as long as a degree of latitude.
struct Scale {
  qint32 minX = 0;
  qint32 maxY = 0;
  float perUnit = 0;  // 1/10000 degrees per twip
};

// Narrows the box by its margins and centres the drawing in it; nullopt when the drawing has no extent.
std::optional<Scale> fitInto(const QList<Ring>& rings, SketchBox& box) {
  // These seeds need at least one vertex to replace them; readRings reports Drawn only after it
  // has closed a ring.
  qint32 minX = std::numeric_limits<qint32>::max(), maxX = std::numeric_limits<qint32>::min();
  qint32 minY = minX, maxY = maxX;
  for (const Ring& ring : rings)
    for (const Vertex& v : ring.vertices) {
      minX = qMin(minX, v.x);
      maxX = qMax(maxX, v.x);
      minY = qMin(minY, v.y);
      maxY = qMax(maxY, v.y);
    }
  const double w0 = box.right - box.left;
  const double h0 = box.bottom - box.top;
  // A sixteenth is taken off each side: 0 to 1600 becomes 100 to 1500. The caller's box itself is
  // changed, and drawRing places the vertices by it.
  box = {whole(box.left + w0 / 16), whole(box.top + h0 / 16), whole(box.right - w0 / 16), whole(box.bottom - h0 / 16)};
  const double w = box.right - box.left;
  const double h = box.bottom - box.top;
  const double dx = double(maxX) - minX;
  const double dy = double(maxY) - minY;
  if (w <= 0 || h <= 0 || (dx == 0 && dy == 0)) return std::nullopt;
  Scale scale{minX, maxY, 0};
  // The tighter axis sets the scale and the other is centred. With dx 2800, dy 700 and a box of
  // 1400 by 1400, perUnit is 2, the drawing is 350 high, and top and bottom each move in by 525.
  if (dy / h < dx / w) {
    scale.perUnit = float(dx / w);
    const double inset = (h - dy / scale.perUnit) / 2;
    box.top = whole(box.top + inset);
    box.bottom = whole(box.bottom - inset);
  } else {
    scale.perUnit = float(dy / h);
    const double inset = (w - dx / scale.perUnit) / 2;
    box.left = whole(box.left + inset);
    box.right = whole(box.right - inset);
  }
  return scale;
}

// Prints a text with its top-left corner at a position in twips.
void printAt(QPainter& painter, const SketchTarget& target, QPointF twips, const QString& text, const QColor& colour) {
  painter.setPen(colour);
  const QPointF device(twips.x() / target.twipsPerPixelX, twips.y() / target.twipsPerPixelY);
  // drawText places the baseline, so the font's ascent is added to bring the top of the text to
  // the given position.
  painter.drawText(device + QPointF(0, QFontMetricsF(painter.font()).ascent()), text);
}

void drawRing(QPainter& painter, const Ring& ring, const Scale& scale, const SketchBox& box,
              const SketchOptions& options, const SketchTarget& target) {
  const bool cutOut = ring.nature == -1;
  const QColor outline = cutOut ? QColor(0, 200, 0) : QColor(Qt::black);
  const QColor labelColour = cutOut ? QColor(240, 15, 100) : QColor(Qt::black);
  QPolygon device;
  double boxMinX = 99999, boxMinY = 99999, boxMaxX = 0, boxMaxY = 0;  // the ring's text box, twips
  std::optional<QPointF> previous;
  for (int i = 0; i < ring.vertices.size(); ++i) {
    const Vertex& v = ring.vertices[i];
    // Latitude grows upwards and the page downwards, hence maxY - v.y. With minX 1040000, perUnit
    // 2 and left 100, a vertex at 1040200 lands on 200 twips.
    const QPointF at(whole((v.x - scale.minX) / double(scale.perUnit) + box.left),
                     whole((scale.maxY - v.y) / double(scale.perUnit) + box.top));
    device << QPoint(whole(at.x() / target.twipsPerPixelX), whole(at.y() / target.twipsPerPixelY));
    // Each label is printed when the next vertex is reached, so the closing vertex gets none and
    // the first point is not numbered twice.
    if (previous && options.showPointNo)
      printAt(painter, target, *previous + QPointF(30, 10), ring.vertices[i - 1].label, Qt::black);
    previous = at;
    boxMinX = qMin(boxMinX, at.x());
    boxMinY = qMin(boxMinY, at.y());
    boxMaxX = qMax(boxMaxX, at.x());
    boxMaxY = qMax(boxMaxY, at.y());
  }
  // The fill comes before the outline, which it would otherwise cover. A cut-out is painted white,
  // so it clears the hatching only of rings drawn before it.
  if (options.fillArea) {
    QPainterPath region;
    region.setFillRule(Qt::OddEvenFill);
    region.addPolygon(device);
    painter.fillPath(region, cutOut ? QBrush(Qt::white) : QBrush(Qt::black, Qt::FDiagPattern));
  }
  // printAt leaves the painter with its text colour, so the pen is set again here.
  painter.setPen(QPen(outline, 1));
  painter.drawPolyline(device);
  if (options.showBodyLabel && !ring.bodyLabel.isEmpty()) {
    // The advance is in pixels and is converted to twips to centre the text: in a ring from 1000
    // to 3000, a label 600 wide starts at 1700.
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(ring.bodyLabel) * target.twipsPerPixelX;
    printAt(painter, target, {boxMinX + (boxMaxX - boxMinX - width) / 2, boxMinY + (boxMaxY - boxMinY) / 2},
            ring.bodyLabel, labelColour);
  }
}

}  // namespace

// The offset is added after scaling: 1000 at a scale of 0.5 gives 1300.
qint32 Map_Print_X(qint32 x, float printScaleX) {
  return whole(double(printScaleX) * x + 800);
}

// Expects "(left,top)(right,bottom)". What cannot be read keeps its former value: the whole box if
// the first pair fails, right and bottom if only the second does.
void parseSketchBox(const QString& text, SketchBox& box, const SketchTarget& target) {
  qint32 a = 0, b = 0;
  QString rest;
  if (!readPair(text, a, b, rest)) return;
  box.left = target.print ? Map_Print_X(a, target.printScaleX) : a;
  box.top = target.print ? Map_Print_Y(b, target.printScaleY) : b;
  if (!readPair(rest, a, b, rest)) return;
  box.right = target.print ? Map_Print_X(a, target.printScaleX) : a;
  box.bottom = target.print ? Map_Print_Y(b, target.printScaleY) : b;
}

SketchResult Draw_Area_Sketch(QPainter& painter, const GridRows& rows, const QString& boxText,
                              const SketchOptions& options, const SketchTarget& target, SketchState& state) {
  state.areaMinX = state.areaMinY = 999;
  state.areaMaxX = state.areaMaxY = 0;
  QList<Ring> rings;
  const SketchResult read = readRings(rows, state, rings);
  // Parsed before the outcome is tested, so state.box follows the text even when there is nothing
  // to draw.
  parseSketchBox(boxText, state.box, target);
  if (read.outcome != SketchOutcome::Drawn) return read;
  const std::optional<Scale> scale = fitInto(rings, state.box);
  if (!scale) return {};
  painter.save();
  // Set before any ring is drawn, because label widths and ascents are measured with the painter's
  // current font.
  if (options.showPointNo || options.showBodyLabel) {
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
  }
  for (const Ring& ring : rings) drawRing(painter, ring, *scale, state.box, options, target);
  painter.restore();
  return read;
}

// Only these two outcomes bring up a message; an incomplete grid stays silent, so redrawing during
// entry does not interrupt the clerk.
void reportSketchProblem(QWidget* parent, const SketchResult& result) {
  if (result.outcome == SketchOutcome::TypeMismatch)
    ui::showErrorBox(parent, 13, ui::programTitle(), QStringLiteral("类型不匹配"));
  else if (result.outcome == SketchOutcome::ZoneError)
    ui::notify(parent, QStringLiteral("错误坐标系统:") + result.zoneText, ui::MsgIcon::None);
}

}  // namespace veridane
