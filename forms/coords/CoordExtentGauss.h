#pragma once
// The bounding box of an area coordinate string with plane coordinates converted through the map
// engine's Gauss-Krüger projection.

#include "common/core/helpers/CoordExtent.h"

namespace forms {

/// A Gauss plane point to decimal degrees, the zone taken from the millions of y: up to 23 a 6-degree
/// zone (central meridian zone × 6 − 3), 24 to 47 a 3-degree zone (zone × 3), from 48 a 1.5-degree
/// zone (zone × 1.5). nullopt unless x and y are 1000 or more and the zone can be projected.
std::optional<coords::LonLat> gaussPlaneToLonLat(double x, double y);

/// SetCoordExtent with gaussPlaneToLonLat: the box to store in 东经起, 东经止, 北纬起 and 北纬止.
coords::CoordRect SetCoordExtent(const QString& text);

}  // namespace forms
