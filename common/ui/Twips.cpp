/*
 * Converts between twips and pixels at the horizontal resolution of the device, else the primary
 * screen, else 96 dpi.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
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
  // Rounds to the nearest pixel: at 96 dpi, 100 twips are 6.67, so 7.
  return int(std::lround(twips * logicalDpi(device) / 1440.0));
}

double pixelsToTwips(int pixels, const QPaintDevice* device) { return pixels * 1440.0 / logicalDpi(device); }

}  // namespace ui
