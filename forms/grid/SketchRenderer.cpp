/*
 * Turns block records, list rows and view settings into a plan or a vertical projection on
 * whatever painter and area the caller gives, so screen and printer share one path. draw checks
 * the guard, measures the extents of the blocks and hands over to drawPlan or drawVertical. The
 * plan walks the blocks by number and looks up their ticks, while the vertical projection follows
 * the list order, so that later rows cover earlier ones. Its prisms are rotated in plan, tilted,
 * and only then scaled to pixels.
 */
#include "forms/grid/SketchRenderer.h"

#include "common/core/runtime/VbNumbers.h"

#include <QPainter>
#include <cmath>

using coords::grid::Block_Rec;
using coords::grid::rotate2d;
using coords::grid::sketchRadians;

namespace {

struct Box {
  // The start values suit coordinates from 0 to 90000000: the first point added replaces the
  // minimum and maximum.
  double minX = 90000000;
  double minY = 90000000;
  double maxX = 0;
  double maxY = 0;

  void add(double x, double y) {
    minX = qMin(minX, x);
    maxX = qMax(maxX, x);
    minY = qMin(minY, y);
    maxY = qMax(maxY, y);
  }
  QPointF centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

int clampedPixel(double value) {
  // The bounds keep the conversion to int defined for points far outside the picture.
  return int(qBound(-1.0e7, vb::roundHalfEven(value), 1.0e7));
}

qint64 wholeUnits(double value) {
  return qint64(qBound(-4.0e18, vb::roundHalfEven(value), 4.0e18));
}

// The chain of ring indices from `from` to `to`, stepping by +1 or -1 around a ring of n points.
QList<int> chain(int from, int to, int step, int n) {
  QList<int> indices{from};
  for (int k = from; k != to && indices.size() <= n;) {
    // Adding n keeps the index from going negative. In a ring of 5, from 1 to 3 by -1 gives 1, 0,
    // 4, 3, and by +1 gives 1, 2, 3. The size test in the loop ends the walk if `to` is not in the
    // ring.
    k = (k + step + n) % n;
    indices << k;
  }
  return indices;
}

void drawTextAt(QPainter& painter, const QPointF& topLeft, const QString& text) {
  const QFontMetricsF metrics = painter.fontMetrics();
  // Drawing into a rectangle makes the point the text's top left corner; drawText with a bare
  // point would put the baseline there.
  painter.drawText(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

}  // namespace

namespace forms {

struct SketchRenderer::Extents {
  Box plan;
  double highest = -90000000;
  double lowest = 90000000;
  QList<QPointF> labelPoints;
};

SketchRenderer::SketchRenderer(const QList<Block_Rec>& blocks, int blockCount, const QList<SketchListRow>& list,
                               const SketchView& view)
    : mBlocks(blocks), mBlockCount(blockCount), mList(list), mView(view) {}

bool SketchRenderer::guardPasses() const {
  // Besides a non-zero count, it asks for one list row per counted block and a record for each, so
  // block numbers below mBlockCount are valid indices.
  return mBlockCount != 0 && mList.size() == mBlockCount && mBlocks.size() >= mBlockCount;
}

SketchRenderer::Extents SketchRenderer::extents() const {
  Extents e;
  // Unticked blocks are measured too, so ticking a block on or off does not shift or rescale the
  // sketch.
  for (const Block_Rec& block : mBlocks) {
    if (block.Top_Elev != block.Bottom_Elev) {
      e.highest = qMax(e.highest, double(qMax(block.Top_Elev, block.Bottom_Elev)));
      e.lowest = qMin(e.lowest, double(qMin(block.Top_Elev, block.Bottom_Elev)));
    }
    Box own;
    for (int i = 0; i < block.Pt_X.size() && i < block.Pt_Y.size(); ++i) {
      e.plan.add(block.Pt_X[i], block.Pt_Y[i]);
      own.add(block.Pt_X[i], block.Pt_Y[i]);
    }
    // One entry per block, empty or not, so that labelPoints[b] belongs to mBlocks[b].
    e.labelPoints << own.centre();
  }
  return e;
}

void SketchRenderer::draw(QPainter& painter, const QRectF& area, SketchTransform* transform) const {
  if (!guardPasses()) return;
  const Extents e = extents();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (mView.vertical) {
    SketchTransform t;
    drawVertical(painter, area, e, t);
    if (transform) *transform = t;
  } else {
    drawPlan(painter, area, e);
  }
  painter.restore();
}

bool SketchRenderer::ticked(int block) const {
  for (const SketchListRow& row : mList)
    if (row.block == block) return row.ticked;
  return false;
}

void SketchRenderer::drawPlan(QPainter& painter, const QRectF& area, const Extents& e) const {
  const double w = e.plan.maxX - e.plan.minX;
  const double h = e.plan.maxY - e.plan.minY;
  const double larger = qMax(w, h);
  // Centres the figure in a square with an eighth of the larger side as margin. For w = 800 and h
  // = 400 the box starts 100 left of minX and 300 below minY, and its side is 1000.
  const double x0 = e.plan.minX - (larger - w) / 2 - larger / 8;
  const double y0 = e.plan.minY - (larger - h) / 2 - larger / 8;
  // The 1 avoids a division by zero when the points coincide.
  const double side = larger > 0 ? 1.25 * larger : 1;
  // One scale for both directions: on the square picture the box fills it, on a page it is centred.
  const double scale = qMin(area.width(), area.height()) / side;
  const QPointF origin(area.left() + (area.width() - side * scale) / 2,
                       area.top() + (area.height() - side * scale) / 2);
  auto map = [&](double x, double y) { return origin + QPointF((x - x0) * scale, (y0 + side - y) * scale); };
  // On screen the picture grows with scalePct, so the dot keeps its size: 250 pixels at 100% and
  // 500 pixels at 200% both give a radius of 1.25.
  const double radius = side / (2.0 * mView.scalePct) * scale;

  for (int b = 0; b < mBlockCount; ++b) {
    if (!ticked(b) || !Block_Selected(b)) continue;
    const Block_Rec& block = mBlocks[b];
    const QColor colour = QColor::fromRgb(block.Color);
    painter.setPen(QPen(colour, 0));
    painter.setBrush(colour);
    if (mView.labels && !block.Body_Label.isEmpty()) {
      const QFontMetricsF metrics = painter.fontMetrics();
      const QPointF centre = map(e.labelPoints[b].x(), e.labelPoints[b].y());
      drawTextAt(painter, centre - QPointF(metrics.horizontalAdvance(block.Body_Label) / 2, metrics.height() / 2),
                 block.Body_Label);
    }
    const int n = qMin(block.Point_Count, int(block.Pt_X.size()));
    if (n == 0) continue;
    auto point = [&](int i) { return map(block.Pt_X[i], block.Pt_Y[i]); };
    auto mark = [&](int i) {
      if (!mView.pointNumbers) return;
      // value(i) yields an empty text when the block has fewer numbers than points.
      drawTextAt(painter, point(i), block.Point_No.value(i));
      painter.drawEllipse(point(i), radius, radius);
    };
    mark(0);
    for (int i = 1; i < n; ++i) {
      painter.drawLine(point(i - 1), point(i));
      mark(i);
    }
    painter.drawLine(point(n - 1), point(0));
  }
}

void SketchRenderer::drawVertical(QPainter& painter, const QRectF& area, const Extents& e, SketchTransform& t) const {
  const double w = e.plan.maxX - e.plan.minX;
  const double z = e.highest - e.lowest;
  t.Org_X = e.plan.minX - w / 8;
  t.Span_X = (e.plan.maxX + w / 8) - t.Org_X;
  // When the figure is wider than high, this makes Span_Z equal Span_X: w = 800 and z = 100 give a
  // pad of 450 and a span of 1000, which is 1.25 * w. Otherwise the span is 4 * z.
  const double pad = w > z ? (w - z) / 2 + w / 8 : 1.5 * z;
  t.Org_Z = e.lowest - pad;
  t.Span_Z = (e.highest + pad) - t.Org_Z;
  t.Mid_Z = t.Org_Z + t.Span_Z / 2;
  t.Pix_Per_X = float(area.width() / (w / 8 + t.Span_X));
  t.Pix_Per_Z = float(area.height() / (1.5 * z + t.Span_Z));
  t.Base_Y = float(area.height() * 9 / 10);
  if (!std::isfinite(t.Pix_Per_X) || !std::isfinite(t.Pix_Per_Z)) return;  // a figure without extent

  const QPointF centre = e.plan.centre();
  // Spreads the wall greys over less than 50 steps: with 4 rows the step is 10, so blocks 0 to 3
  // get 200 down to 170.
  const float grey = 50.0f / float(mList.size() + 1);
  // Screen points are computed relative to the area's corner; the restore in draw undoes this
  // shift.
  painter.translate(area.topLeft());
  for (const SketchListRow& row : mList) {
    if (row.ticked && Block_Selected(row.block) && row.block >= 0 && row.block < mBlockCount)
      drawPrism(painter, row.block, centre.x(), centre.y(), grey, t);
  }
}

void SketchRenderer::drawPrism(QPainter& painter, int b, double cx, double cy, float grey,
                               const SketchTransform& t) const {
  const Block_Rec& block = mBlocks[b];
  QList<double> rx;
  QList<double> ry;
  Rotate_Block(rx, ry, b, cx, cy);
  const int n = int(rx.size());
  if (n == 0) return;

  int iMax = 0;
  int iMin = 0;
  double largest = 0;
  double smallest = 900000000;
  for (int k = 0; k < n; ++k) {
    if (rx[k] >= largest) {  // a later index wins a tie
      largest = rx[k];
      iMax = k;
    }
    if (rx[k] <= smallest) {
      smallest = rx[k];
      iMin = k;
    }
  }
  // The leftmost and rightmost points split the outline into two chains, one facing the viewer and
  // one behind; smaller y counts as nearer.
  const int start = qMin(iMax, iMin);
  const int end = qMax(iMax, iMin);
  bool directIsFront = false;
  if (end - start == 1) {
    // For neighbouring points the direct chain is a single edge, judged by the next point beyond
    // it. In the square (0,0), (10,0), (10,10), (0,10), start is 2 and end 3; point 1 has y 0,
    // below 10, so the edge is the back and the front runs 2, 1, 0, 3.
    directIsFront = start > 0 ? ry[start - 1] >= ry[start] : ry[(end + 1) % n] >= ry[end];
  } else {
    double chainSum = 0;
    double allSum = 0;
    for (int k = 0; k < n; ++k) allSum += ry[k];
    for (int k = start; k <= end; ++k) chainSum += ry[k];
    // Otherwise the chain's mean y is compared with that of the whole outline. For (0,5), (5,0),
    // (10,5), (5,10) the chain 0 to 2 has 3.33 against 5, so it is the front.
    directIsFront = chainSum / (end - start + 1) < allSum / n;
  }
  const QList<int> direct = chain(start, end, 1, n);
  const QList<int> around = chain(start, end, -1, n);
  const QList<int>& front = directIsFront ? direct : around;
  const QList<int>& back = directIsFront ? around : direct;

  auto entry = [&](int k, float elevation) {
    return Tran_Real_To_Screen_XY(t, wholeUnits(rx[k]),
                                  wholeUnits(Tilt_Point(ry[k], elevation, cy, t.Mid_Z, mView.vZoom)));
  };
  // Wall ring of a chain: the top run forwards, the bottom run backwards, then the first entry again.
  auto wall = [&](const QList<int>& points) {
    QPolygon ring;
    for (int k : points) ring << entry(k, block.Top_Elev);
    for (qsizetype i = points.size() - 1; i >= 0; --i) ring << entry(points[i], block.Bottom_Elev);
    ring << ring.first();
    return ring;
  };
  const QColor colour = QColor::fromRgb(block.Color);
  const int g = int(vb::roundHalfEven(200 - b * double(grey)));
  auto fill = [&](const QColor& c) { return mView.transparent ? QBrush(Qt::NoBrush) : QBrush(c); };
  painter.setPen(QPen(colour, 0));
  painter.setBrush(fill(QColor(g, g, g)));

  const QPolygon backRing = wall(back);
  const int p = int(back.size());
  const int bottom = 2 * p - 1;  // the bottom entry of chain point i is at bottom - i
  // Back walls are filled one by one, before the front. With p = 3 the first wall joins entries 0,
  // 5, 4, 1 and closes at 0.
  for (int i = 0; i + 1 < p; ++i) {
    painter.drawPolygon(
        QPolygon({backRing[i], backRing[bottom - i], backRing[bottom - i - 1], backRing[i + 1], backRing[i]}));
  }
  const QPolygon frontRing = wall(front);
  const int m = int(front.size());
  painter.drawPolygon(frontRing);
  // Adds the upright edges inside the front, which is filled as one polygon; the last upright is
  // already part of its outline.
  for (int j = 0; j + 1 < m; ++j) painter.drawPolyline(QPolygon({frontRing[j], frontRing[2 * m - 1 - j]}));

  QPolygon top;
  for (int k = 0; k < n; ++k) top << entry(k, block.Top_Elev);
  top << top.first();
  painter.setBrush(fill(colour));
  // The top face comes last, so that when filled it lies over the walls.
  painter.drawPolygon(top);
}

void SketchRenderer::Rotate_Block(QList<double>& rx, QList<double>& ry, int b, double cx, double cy) const {
  const Block_Rec& block = mBlocks[b];
  const int n = qMin(block.Point_Count, int(qMin(block.Pt_X.size(), block.Pt_Y.size())));
  // mid makes copies, so the rotation leaves the stored corner points untouched. The centre is the
  // same for all blocks, which keeps their positions relative to one another.
  rx = block.Pt_X.mid(0, n);
  ry = block.Pt_Y.mid(0, n);
  const double angle = sketchRadians(mView.rotStep * 0.5);
  for (int k = 0; k < n; ++k) rotate2d(rx[k], ry[k], angle, cx, cy);
}

QPoint SketchRenderer::Tran_Real_To_Screen_XY(const SketchTransform& t, qint64 x, qint64 y) {
  // Screen y grows downwards, so height is subtracted from Base_Y. With Pix_Per_Z 0.4 and Base_Y
  // 414, a point 500 above Org_Z lands at 214.
  return {clampedPixel((x - t.Org_X) * t.Pix_Per_X), clampedPixel(t.Base_Y - (y - t.Org_Z) * t.Pix_Per_Z)};
}

double SketchRenderer::Tilt_Point(double y, float elevation, double cy, double midZ, int vZoom) {
  // Treats plan y and elevation as one point in an upright plane and turns it about (cy, midZ);
  // just the new height is returned, so depth shows as a vertical shift.
  double x = y;
  double z = elevation;
  rotate2d(x, z, sketchRadians(-vZoom), cy, midZ);
  return z;
}

}  // namespace forms
