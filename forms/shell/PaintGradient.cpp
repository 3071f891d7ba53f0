/*
 * Computes a linear colour gradient as 80 equally wide rectangles and paints them in order.
 * gradientBands holds the arithmetic and needs no painter; Paint_Gradient fills what it returns.
 * The colour is carried from band to band in the caller's r, g and b.
 */
#include "forms/shell/PaintGradient.h"

#include "common/core/runtime/VbNumbers.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kBands = 80;

// The upper limit matters for the last band, one step past the end: from 0 to 255 the step is
// about 3.23 and the last value about 258.2, drawn as 255.
int component(float value) {
  return std::clamp(int(vb::roundHalfEven(value)), 0, 255);
}
}  // namespace

namespace forms {

std::vector<GradientBand> gradientBands(const QSize& client, float& r, float& g, float& b, qint16 endR, qint16 endG,
                                        qint16 endB, bool topToBottom) {
  const double extent = topToBottom ? client.height() : client.width();
  // For a width of 315, 315 / 80 + 1 = 4.94 gives bands of 5 pixels; 80 of them span 400, so
  // rounding leaves no gap at the far edge.
  const int band = int(vb::roundHalfEven(extent / kBands + 1));
  // From 250 to 100 the step is -150 / 79, about -1.9: the first band is drawn with 248, the last
  // with 98.
  const float stepR = (endR - r) / float(kBands - 1);
  const float stepG = (endG - g) / float(kBands - 1);
  const float stepB = (endB - b) / float(kBands - 1);
  std::vector<GradientBand> bands;
  bands.reserve(kBands);
  QRect rect = topToBottom ? QRect(0, 0, client.width(), band) : QRect(0, 0, band, client.height());
  for (int i = 0; i < kBands; ++i) {
    r = std::max(r + stepR, 0.0f);
    g = std::max(g + stepG, 0.0f);
    b = std::max(b + stepB, 0.0f);
    bands.push_back({rect, QColor(component(r), component(g), component(b))});
    rect.translate(topToBottom ? 0 : band, topToBottom ? band : 0);
  }
  return bands;
}

void Paint_Gradient(QPainter& painter, const QSize& client, float& r, float& g, float& b, qint16 endR, qint16 endG,
                    qint16 endB, bool topToBottom) {
  for (const GradientBand& band : gradientBands(client, r, g, b, endR, endG, endB, topToBottom))
    painter.fillRect(band.rect, band.colour);
}

}  // namespace forms
