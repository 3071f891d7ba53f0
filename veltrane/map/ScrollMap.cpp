/*
 * Works out the next centre and scale for one browsing step from plain values; the caller applies
 * the result to its map.
 */
#include "veltrane/map/ScrollMap.h"

#include <cmath>

namespace mapwindow {

std::optional<ScrollStep> ScrollMap(int nDir, double p, const mapengine::MapRect& visible,
                                    const mapengine::MapPoint& centre, double scale, const mapengine::MapRect& full,
                                    int projectionCode) {
  const double w = visible.maxX - visible.minX, h = visible.maxY - visible.minY;
  ScrollStep step{centre, scale};
  // Indexed by nDir, with entry 0 unused. For nDir 6, p 0.2 and an extent of 100 by 50, the centre
  // moves 20 left and 10 up.
  static const int kDx[] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
  static const int kDy[] = {0, 1, -1, 0, 0, 1, 1, -1, -1};
  if (nDir >= 1 && nDir <= 8) {
    step.centre.x += kDx[nDir] * w * p;
    step.centre.y += kDy[nDir] * h * p;
  } else if (nDir == 9) {
    step.scale *= 0.8;
  } else if (nDir == 10) {
    step.scale *= 1.25;
  }
  const bool limited =
      projectionCode == 0 || (std::abs(full.minX - full.maxX) < 15 && std::abs(full.maxY - full.minY) < 15);
  const auto inside = [&full](const mapengine::MapPoint& c) {
    return full.minX <= c.x && c.x <= full.maxX && full.minY <= c.y && c.y <= full.maxY;
  };
  // A centre already outside may move anywhere, which leaves a way back in.
  if (limited && inside(centre) && !inside(step.centre)) return std::nullopt;
  return step;
}

}  // namespace mapwindow
