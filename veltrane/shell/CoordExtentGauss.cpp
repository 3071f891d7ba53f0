/*
 * Supplies the conversion from Gauss-Krüger plane coordinates to longitude and latitude that
 * SetCoordExtent uses when it is called with the text alone.
 */
#include "CoordExtentGauss.h"

#include "mapengine/GaussKruger.h"

#include <cmath>

std::optional<LonLat> gaussPlaneToLonLat(double x, double y) {
  // Written as a negation so that NaN is refused as well.
  if (!(x >= 1000 && y >= 1000)) return std::nullopt;
  // The zone number stands in front of y: 39500000 gives zone 39. Rounding first lets 38999999.996
  // count as 39000000 and so as zone 39, not 38.
  const int zone = int(std::floor(std::round(y * 100) / 100 / 1000000.0));  // the millions of y to two decimals
  const double width = mapengine::GaussKruger::zoneWidthOfZone(zone);
  mapengine::GaussKruger projection;
  if (!projection.configure(mapengine::GaussKruger::centralMeridian(zone, width), width)) return std::nullopt;
  const std::optional<mapengine::GeoCoord> geo = projection.inverse({x, y});
  if (!geo) return std::nullopt;
  return LonLat{geo->longitude, geo->latitude};
}

CoordRect SetCoordExtent(const QString& text) {
  return SetCoordExtent(text, gaussPlaneToLonLat);
}
