/*
 * Computes preview rectangles in twips without touching a widget. The arranging functions hang the
 * other elements on the map rectangle, so the map must be placed first and sizes set beforehand,
 * because right and bottom alignment subtract them. A resize takes two steps: gripEdges records
 * the press, and resizeByEdges applies the release to the same rectangle.
 */
#include "veltrane/mapprint/SheetLayout.h"

#include <algorithm>
#include <cmath>

namespace mapprint {

void placeMap(SheetElements& elements, double x0, double y0, double x1, double rt) {
  elements.map.moveTopLeft(QPointF(x0 * rt, y0 * rt));
  elements.map.setWidth((x1 - x0) * rt);
}

// An rt of 0 returns y0 instead of dividing by zero.
double printBottom(const SheetElements& elements, double y0, double rt) {
  return rt > 0 ? elements.map.height() / rt + y0 : y0;
}

std::vector<QLineF> rulerTicks(const QRectF& box) {
  std::vector<QLineF> ticks;
  const double x0 = box.left(), y0 = box.top(), x1 = box.right(), y1 = box.bottom();
  const double dx = std::abs(x1 - x0) / 10;
  // A zero step would keep the loop condition true for ever. The tenth of a step added to the
  // limit lets the last tick through despite rounding: from 0 to 1000 the limit is 1010, so 1000
  // is drawn and 1100 is not.
  if (dx > 0)
    for (int i = 0; x0 + i * dx <= x1 + dx / 10; ++i) {
      const double x = x0 + i * dx;
      ticks.emplace_back(x, y0, x, y0 - 200);
      ticks.emplace_back(x, y1, x, y1 + 200);
    }
  const double dy = std::abs(y1 - y0) / 5;
  if (dy > 0)
    for (int i = 0; y0 + i * dy <= y1 + dy / 10; ++i) {
      const double y = y0 + i * dy;
      ticks.emplace_back(x0 - 200, y, x0, y);
      ticks.emplace_back(x1, y, x1 + 200, y);
    }
  return ticks;
}

void autoArrange(SheetElements& e) {
  const QRectF& m = e.map;
  const QRectF f = e.frameBand();
  const double h = e.foot[1].height();
  e.foot[1].moveTopLeft({m.left(), m.top() - 2 * h});
  e.foot[4].moveTopLeft({m.left(), m.bottom() + 1.2 * h});
  e.foot[3].moveTopLeft({m.right() - e.foot[3].width(), m.bottom() + 1.2 * h});
  // The scale label takes its x from the title, so the title must already stand in its place.
  e.foot[2].moveTopLeft({e.title.left() + 240, m.top() - 2.5 * h});
  e.foot[5].moveTopLeft({m.right() - e.foot[5].width() - e.foot[4].width() - 300, m.bottom() + 1.2 * h});
  e.legend.moveTopLeft({f.right() - e.legend.width(), f.bottom() - e.legend.height()});
  e.list.moveTopLeft({f.left(), f.bottom() - e.list.height()});
}

void placeTitle(SheetElements& e) {
  const QRectF& m = e.map;
  const double scaleTop = m.top() - 2.5 * e.foot[2].height();
  // Never above the page: where the room over the scale label is lower than the title, the title
  // starts at the page's top edge.
  e.title.moveTopLeft({m.left() + (m.width() - e.title.width()) / 2, std::max(0.0, scaleTop - e.title.height())});
}

void arrangePortrait(SheetElements& e) {
  const QRectF& m = e.map;
  e.legend.moveTopLeft({m.left(), m.bottom() - e.legend.height()});
  e.list.moveTopLeft({m.right() - e.list.width(), m.bottom() - e.list.height()});
}

void arrangeLandscape(SheetElements& e) {
  const QRectF& m = e.map;
  e.legend.moveTopLeft({m.right() - e.legend.width(), m.bottom() - e.legend.height() - e.list.height()});
  e.list.moveTopLeft({m.right() - e.list.width(), m.bottom() - e.list.height()});
  // foot[0] moves sideways alone. The row starts 100 twips past its right edge and runs in
  // ascending order, as each label is set from the one before.
  e.foot[0].moveLeft(m.left());
  for (int k = 1; k <= 5; ++k)
    e.foot[k].moveTopLeft({e.foot[k - 1].left() + e.foot[k - 1].width() + 100, m.bottom() + 1.2 * e.foot[k].height()});
}

// k turns printer twips into preview twips: at rt 28.35 it is 0.5, so 5 rows of text height 240
// give 1200.
QSizeF listBoxSize(double textHeight, double charWidth, int rows, int longestName, double rt) {
  const double k = rt / kTwipsPerMm;
  return {charWidth * (longestName + 3) * k, textHeight * 2 * rows * k};
}

QSizeF legendSize(int shownLayers) {
  return {800, (shownLayers + 1) * 80.0};
}

}  // namespace mapprint

namespace mapprint {

EdgeGrip gripEdges(const QRectF& e, const QPointF& press) {
  EdgeGrip grip;
  grip.press = press;
  // The edge lines count as endless, so a press far above the box can still grip its left edge.
  // With left at 1000, x = 901 grips and 900 does not.
  grip.horizontal = std::abs(e.left() - press.x()) < 100 || std::abs(e.left() + e.width() - press.x()) < 100;
  grip.vertical = std::abs(e.top() - press.y()) < 100 || std::abs(e.top() + e.height() - press.y()) < 100;
  return grip;
}

QRectF resizeByEdges(QRectF e, const EdgeGrip& grip, const QPointF& release) {
  double left = e.left(), top = e.top(), width = e.width(), height = e.height();
  const double dX = std::abs(grip.press.x() - release.x());
  const double dY = std::abs(release.y() - grip.press.y());
  if (grip.vertical) {
    const bool down = release.y() > grip.press.y();
    // Top and height change by opposite amounts, so the bottom stays and the next test still sees
    // the old edge. Top 1000 and height 2000, pressed at 950 and released at 1150, become 1200 and
    // 1800.
    if (top > grip.press.y()) {
      top += down ? dY : -dY;
      height += down ? -dY : dY;
    }
    if (top + height < grip.press.y()) height += down ? dY : -dY;
  }
  if (grip.horizontal) {
    const bool right = release.x() > grip.press.x();
    if (grip.press.x() < left) {
      left += right ? dX : -dX;
      width += right ? -dX : dX;
    }
    if (grip.press.x() > left + width) width += right ? dX : -dX;
  }
  if (width < 0 || height < 0) return e;  // an edge carried past the opposite one: no change
  return QRectF(left, top, width, height);
}

}  // namespace mapprint
