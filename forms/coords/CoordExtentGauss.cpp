/*
 * Feeds the shared extent computation with the automatic-zone Gauss inverse, turning its (0, 0)
 * failure into nullopt so no unconverted point counts as a position.
 */
#include "forms/coords/CoordExtentGauss.h"

#include "forms/coords/GaussZones.h"

namespace forms {

std::optional<coords::LonLat> gaussPlaneToLonLat(double x, double y) {
  const CoordPoint geo = Trans_XY_To_LB_Auto(x, y);
  if (!geo.isConverted()) return std::nullopt;
  return coords::LonLat{geo.x, geo.y};
}

coords::CoordRect SetCoordExtent(const QString& text) {
  return coords::SetCoordExtent(text, gaussPlaneToLonLat);
}

}  // namespace forms
