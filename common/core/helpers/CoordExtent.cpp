/*
 * Reads the corner points of a coordinate string into their extremes and turns those into a box in
 * degrees. SetCoordExtent judges the unit by size alone: extremes all below 360 are unpacked as
 * degrees, extremes all above it go through the caller's converter. Whatever fits neither case, or
 * fails on the way, ends as the zero box.
 */
#include "common/core/helpers/CoordExtent.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/runtime/VbFormat.h"

namespace coords {

namespace {

// The start values make a box without points fail both tests: 900000000 is not below 360 and -1 is
// not above it.
struct Extremes {
  double minX = 900000000;
  double minY = 900000000;
  double maxX = -1;
  double maxY = -1;

  void add(double x, double y) {
    minX = qMin(minX, x);
    maxX = qMax(maxX, x);
    minY = qMin(minY, y);
    maxY = qMax(maxY, y);
  }
  bool allBelow(double limit) const { return minX < limit && maxX < limit && minY < limit && maxY < limit; }
  bool allAbove(double limit) const { return minX > limit && maxX > limit && minY > limit && maxY > limit; }
};

// The extremes of all corner points; nullopt when a token is missing.
std::optional<Extremes> extremesOf(const QString& text) {
  CoordTokenReader reader(text);
  Extremes e;
  const std::optional<int> blocks = reader.nextCount();
  if (!blocks) return std::nullopt;
  for (int b = 0; b < *blocks; ++b) {
    const std::optional<int> points = reader.nextCount();
    if (!points) return std::nullopt;
    for (int p = 0; p < *points; ++p) {
      if (!reader.skip(1)) return std::nullopt;
      const std::optional<double> x = reader.nextNumber();
      const std::optional<double> y = reader.nextNumber();
      if (!x || !y) return std::nullopt;
      e.add(*x, *y);
    }
    // The four block values are not used but must be there: a string cut off after its last point
    // gives no extremes.
    if (!reader.skip(4)) return std::nullopt;
  }
  return e;
}

double packedToDegrees(double packed) {
  return DmsStr_To_Degree(vb::cStr(packed));
}

}  // namespace

CoordRect SetCoordExtent(const QString& text, const PlaneToLonLat& planeToLonLat) {
  const std::optional<Extremes> e = extremesOf(text);
  if (!e) return {};
  if (e->allBelow(360)) {
    return {packedToDegrees(e->minX), packedToDegrees(e->maxX), packedToDegrees(e->minY), packedToDegrees(e->maxY)};
  }
  // An empty std::function is ruled out first, since calling one throws.
  if (e->allAbove(360) && planeToLonLat) {
    // Plane x is the northing while packed x is the longitude, so west and east come from the
    // converted points' longitude here and straight from minX and maxX above.
    const std::optional<LonLat> low = planeToLonLat(e->minX, e->minY);
    const std::optional<LonLat> high = planeToLonLat(e->maxX, e->maxY);
    if (low && high) return {low->longitude, high->longitude, low->latitude, high->latitude};
  }
  return {};
}

}  // namespace coords
