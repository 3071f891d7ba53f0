/*
 * Scans a rendered image pixel by pixel for one colour, giving the count and bounding box by which
 * tests judge where things were drawn.
 */
#pragma once
// Where a colour lies in a rendered sketch.

#include <QImage>
#include <QRect>

namespace gridtest {

struct ColourSpot {
  int count = 0;
  QRect box;  // bounding box of the pixels of the colour
};

inline ColourSpot findColour(const QImage& image, QRgb colour, int tolerance = 0) {
  ColourSpot spot;
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = line[x];
      // The tolerance is inclusive and applies per channel; with 0 only the exact colour matches.
      if (qAbs(qRed(p) - qRed(colour)) > tolerance || qAbs(qGreen(p) - qGreen(colour)) > tolerance ||
          qAbs(qBlue(p) - qBlue(colour)) > tolerance)
        continue;
      ++spot.count;
      spot.box = spot.box.isNull() ? QRect(x, y, 1, 1) : spot.box.united(QRect(x, y, 1, 1));
    }
  }
  return spot;
}

inline bool allWhite(const QImage& image) {
  // An image without pixels passes too, as 0 equals 0 × 0.
  return findColour(image, qRgb(255, 255, 255)).count == image.width() * image.height();
}

}  // namespace gridtest
