#pragma once
// The bounding box of an area coordinate string, in decimal degrees, as the case tables store it in
// 东经起, 东经止, 北纬起 and 北纬止.

#include <QString>
#include <functional>
#include <optional>

namespace coords {

/// The bounding box: west = 东经起, east = 东经止, south = 北纬起, north = 北纬止, in decimal
/// degrees; all 0 when no box could be made.
struct CoordRect {
  double west = 0;
  double east = 0;
  double south = 0;
  double north = 0;

  bool isZero() const { return west == 0 && east == 0 && south == 0 && north == 0; }
};

/// A geographic point in decimal degrees.
struct LonLat {
  double longitude = 0;
  double latitude = 0;
};

/// Converts a Gauss-Krüger plane point (x northing, y easting carrying the zone number above the
/// millions) to decimal degrees, taking the zone and its width from y; nullopt when it cannot.
using PlaneToLonLat = std::function<std::optional<LonLat>(double x, double y)>;

/// The box of all corner points of the string. When every extreme is below 360 the points are packed
/// degrees and the box is their decimal degrees; when every extreme is above 360 they are plane
/// metres, and the corners (min x, min y) and (max x, max y) are converted with planeToLonLat. A
/// mixed string (or a value of exactly 360), a string without blocks, one that ends before the
/// tokens its counts announce, or a failed conversion give the zero box.
CoordRect SetCoordExtent(const QString& text, const PlaneToLonLat& planeToLonLat);

}  // namespace coords
