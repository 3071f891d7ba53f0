/*
 * Turns the area texts of an overlap list into point lists and paints them scaled into a
 * rectangle. The constructor parses each entry with Parse_Item_Area and widens the common extent
 * MinX to MaxY as it goes. draw asks fit for the scale of that extent and passes the result to map
 * for each corner. The point (0, 0) runs through the whole chain as the pen-up mark: parsing
 * writes it, the extent leaves it out, and drawing breaks the line there.
 */
#include "veridane/checks/OverlapSketch.h"

#include "common/core/runtime/VbNumbers.h"
#include "veridane/shell/helpers/CoordTexts.h"
#include "veridane/shell/helpers/GaussInverse.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace veridane::checks {

namespace {

int gridValue(double degrees) {
  return int(vb::roundHalfEven(degrees * 10000));
}

// A zero in either value gives (0, 0), so the separators stored by Parse_Item_Area survive the
// conversion as separators.
QPoint convert(double x, double y) {
  if (x == 0 || y == 0) return {};
  if (x < 1000 && y < 1000) {
    QString east = QString::number(x, 'g', 15);
    QString north = QString::number(y, 'g', 15);
    return {gridValue(DMS_To_Degree(east)), gridValue(DMS_To_Degree(north))};
  }
  const coords::LonLat lonLat = Trans_XY_To_LB_Auto(x, y);
  return {gridValue(lonLat.longitude), gridValue(lonLat.latitude)};
}

// Reads the fields of an area text one by one: the text before each comma, trimmed.
class FieldReader {
 public:
  // Keeps a reference, so the text must outlive the reader. What follows the last comma is never
  // returned as a field.
  explicit FieldReader(const QString& text) : mText(text) {}
  bool more() const { return mText.indexOf(u',', mPos) >= 0; }
  bool next(QString& field) {
    const qsizetype comma = mText.indexOf(u',', mPos);
    if (comma < 0) return false;
    field = mText.mid(mPos, comma - mPos).trimmed();
    mPos = comma + 1;
    return true;
  }
  bool skip(int count) {
    QString ignored;
    for (int i = 0; i < count; ++i)
      if (!next(ignored)) return false;
    return true;
  }

 private:
  const QString& mText;
  qsizetype mPos = 0;
};

}  // namespace

QColor sketchColour(quint32 rgb) {
  return QColor(int(rgb & 0xff), int((rgb >> 8) & 0xff), int((rgb >> 16) & 0xff));
}

quint32 sketchRgb(const QColor& colour) {
  return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

QList<QPoint> OverlapSketch::Parse_Item_Area(const QString& area, bool numbered) {
  struct Pair {
    double x, y;
  };
  QList<Pair> stored;
  FieldReader reader(area);
  const int ringValues = numbered ? 4 : 3;
  const auto readRings = [&] {
    if (!reader.skip(1)) return;  // the ring count: every ring present is read
    QString field;
    while (reader.more()) {
      if (!reader.next(field)) return;
      const double count = vb::roundHalfEven(vb::val(field));
      if (count <= 0) return;
      const qsizetype first = stored.size();
      for (int k = 0; k < int(count); ++k) {
        if (numbered && !reader.skip(1)) return;
        QString x, y;
        if (!reader.next(x) || !reader.next(y)) return;
        stored.append({vb::val(x), vb::val(y)});
      }
      // Closes an open ring: corners A, B, C are stored as A, B, C, A. The count is at least 1
      // here, so last() has a point to look at.
      if (stored.last().x != stored.at(first).x || stored.last().y != stored.at(first).y)
        stored.append(stored.at(first));
      stored.append({0, 0});
      // The ring is already stored, so a text that stops within these trailing values loses no
      // point.
      if (!reader.skip(ringValues)) return;
    }
  };
  readRings();
  QList<QPoint> points;
  points.reserve(stored.size());
  for (const Pair& p : stored) points.append(convert(p.x, p.y));
  return points;
}

OverlapSketch::OverlapSketch(const QList<OverlapItem>& list) {
  for (const OverlapItem& entry : list) {
    SketchItem item;
    item.colour = entry.Colour;
    item.points = Parse_Item_Area(entry.Area, entry.Numbered);
    for (const QPoint& p : item.points) {
      if (p.isNull()) continue;
      MinX = std::min(MinX, p.x());
      MaxX = std::max(MaxX, p.x());
      MinY = std::min(MinY, p.y());
      MaxY = std::max(MaxY, p.y());
    }
    mItems.append(item);
  }
}

SketchFit OverlapSketch::fit(int width, int height, int left, int top) const {
  SketchFit f;
  const double uw = vb::roundHalfEven(width - width / 10.0);
  const double uh = vb::roundHalfEven(height - height / 10.0);
  f.x0 = int(vb::roundHalfEven(uw / 20 + left));
  f.y0 = int(vb::roundHalfEven(uh / 20 + top));
  // Without any point the start values give dX = 0 − 9999999, which is negative and leaves the fit
  // unusable.
  const double dX = double(MaxX) - MinX;
  const double dY = double(MaxY) - MinY;
  if (uw <= 0 || uh <= 0 || dX < 0 || dY < 0 || (dX == 0 && dY == 0)) return f;
  // c is grid units per drawing unit, and the larger ratio wins so that both directions fit; the
  // other direction is centred. With a 1000 × 1000 area, dX 900 and dY 450, c is 1 and y0 moves
  // from 45 to 270.
  if (dY / uh >= dX / uw) {
    f.c = float(dY / uh);
    f.x0 = int(vb::roundHalfEven((uw - dX / f.c) / 2 + f.x0));
  } else {
    f.c = float(dX / uw);
    f.y0 = int(vb::roundHalfEven((uh - dY / f.c) / 2 + f.y0));
  }
  f.usable = f.c > 0;
  return f;
}

QPoint OverlapSketch::map(const SketchFit& f, const QPoint& point) const {
  // Needs a usable fit, as c is the divisor. North grows upwards and y downwards, hence MaxY − y.
  return {int(vb::roundHalfEven((point.x() - MinX) / double(f.c) + f.x0)),
          int(vb::roundHalfEven((MaxY - point.y()) / double(f.c) + f.y0))};
}

void OverlapSketch::draw(QPainter& painter, const QRect& area) const {
  const SketchFit f = fit(area.width(), area.height(), area.left(), area.top());
  if (!f.usable) return;
  for (const SketchItem& item : mItems) {
    if (!item.shown) continue;
    painter.setPen(QPen(sketchColour(item.colour), item.colour == 255 ? 3 : 1));
    // Each item starts with the pen lifted: a list that ended early never joins two areas.
    std::optional<QPoint> previous;
    for (const QPoint& p : item.points) {
      if (p.x() == 0) {
        previous.reset();
        continue;
      }
      const QPoint at = map(f, p);
      if (previous) painter.drawLine(*previous, at);
      previous = at;
    }
  }
  painter.setPen(Qt::black);
}

}  // namespace veridane::checks
