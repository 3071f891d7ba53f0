/*
 * Paints the preview's toolbar pictures in code and assigns pictures to toolbar buttons.
 * PreviewToolbarImages passes one lambda per picture to drawn, which prepares the pixmap and
 * painter, while page and arrow supply shapes that several pictures share. InitToolbarImages works
 * on any toolbar and list of icons, pairing them by numbers that count from 1.
 */
#include "veltrane/printing/ToolbarImages.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <cmath>
#include <functional>

namespace report {

namespace {

constexpr int kSize = 32;

QIcon drawn(const std::function<void(QPainter&)>& draw) {
  QPixmap pixmap(kSize, kSize);
  // A new QPixmap has undefined contents, so it must be cleared before anything is painted on it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  draw(p);
  return QIcon(pixmap);
}

// Rules grey lines every 4 pixels, starting 5 below the top: a sheet from y = 8 to 30 gets lines
// at 13, 17, 21 and 25. The dark pen is restored at the end, but the brush stays white for
// whatever is drawn next.
void page(QPainter& p, const QRectF& r) {
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  for (double y = r.top() + 5; y < r.bottom() - 3; y += 4)
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
}

void arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  // d is the arrow's direction scaled to 5 pixels, and n is d turned by a right angle. For an
  // arrow from (16, 16) to (16, 3) the barbs end at (21, 8) and (11, 8). The two points must
  // differ, or the length divided by is zero.
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y()) * 5;
  const QPointF n(-d.y(), d.x());
  p.drawLine(to, to - d + n);
  p.drawLine(to, to - d - n);
}

}  // namespace

void InitToolbarImages(QToolBar& toolbar, const QList<QIcon>& images, const QList<int>& indices,
                       const QList<int>* pictures, const QList<int>* buttons) {
  // actions() includes separators, so a separator also takes up a button number.
  const QList<QAction*> actions = toolbar.actions();
  for (int k = 0; k < indices.size(); ++k) {
    // Only the number of entries in indices matters here, not their values; a list shorter than
    // that falls back to k + 1 for the rest.
    const int button = buttons && k < buttons->size() ? buttons->at(k) : k + 1;
    const int picture = pictures && k < pictures->size() ? pictures->at(k) : k + 1;
    if (button < 1 || button > actions.size() || picture < 1 || picture > images.size()) continue;
    actions.at(button - 1)->setIcon(images.at(picture - 1));
  }
}

QList<QIcon> PreviewToolbarImages() {
  return {
      drawn([](QPainter& p) {  // zoom: a magnifier
        p.setBrush(QColor(0xDD, 0xEE, 0xFF));
        p.drawEllipse(QRectF(4, 4, 17, 17));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
      }),
      drawn([](QPainter& p) {  // pages: two sheets
        // The rear sheet is painted first so that the front one covers part of it.
        page(p, QRectF(11, 3, 17, 22));
        page(p, QRectF(4, 8, 17, 22));
      }),
      drawn([](QPainter& p) {  // print: a printer with its sheet
        page(p, QRectF(9, 3, 14, 12));
        // page leaves the brush white, so the body colour has to be set after the sheet is drawn.
        p.setBrush(QColor(0xB0, 0xB8, 0xC0));
        p.drawRoundedRect(QRectF(3, 13, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 21, 14, 8));
      }),
      drawn([](QPainter& p) {  // exit: a door left through
        p.setBrush(QColor(0xE8, 0xD8, 0xB8));
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 3));
        arrow(p, QPointF(14, 16), QPointF(29, 16));
      }),
      drawn([](QPainter& p) {  // offset: arrows in four directions
        p.setPen(QPen(QColor(0x20, 0x50, 0xA0), 2));
        arrow(p, QPointF(16, 16), QPointF(16, 3));
        arrow(p, QPointF(16, 16), QPointF(16, 29));
        arrow(p, QPointF(16, 16), QPointF(3, 16));
        arrow(p, QPointF(16, 16), QPointF(29, 16));
      }),
  };
}

}  // namespace report
