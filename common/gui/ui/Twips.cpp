/*
 * Converts lengths, rectangles and widget positions from twips to pixels, and lengths back. The
 * horizontal resolution serves both directions, so vertical lengths scale by it too.
 */
#include "common/gui/ui/Twips.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {
double logicalDpi(const QPaintDevice* device) {
  if (device) return device->logicalDpiX();
  if (const QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchX();
  return 96.0;
}
}  // namespace

int twipsToPixels(double twips, const QPaintDevice* device) {
  return int(std::lround(twips * logicalDpi(device) / 1440.0));
}

double pixelsToTwips(int pixels, const QPaintDevice* device) {
  return pixels * 1440.0 / logicalDpi(device);
}

QRect twipsRectToPixels(const QRectF& twips, const QPaintDevice* device) {
  // Position and size are rounded separately: at 96 dpi, left 8 and width 8 each become 1 pixel.
  return QRect(twipsToPixels(twips.left(), device), twipsToPixels(twips.top(), device),
               twipsToPixels(twips.width(), device), twipsToPixels(twips.height(), device));
}

void placeInTwips(QWidget* widget, const QRectF& twips) {
  placeInTwips(widget, twips.left(), twips.top(), twips.width(), twips.height());
}

void placeInTwips(QWidget* widget, double left, double top, double width, double height) {
  // No device is passed, so the primary screen's resolution applies even to a widget shown on
  // another screen.
  widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace ui
