#include "forms/coords/CoordExtentGauss.h"

#include "forms/coords/GaussZones.h"

std::optional<LonLat> gaussPlaneToLonLat(double x, double y) {
  const CoordPoint geo = Trans_XY_To_LB_Auto(x, y);
  if (!geo.isConverted()) return std::nullopt;
  return LonLat{geo.x, geo.y};
}

CoordRect SetCoordExtent(const QString& text) {
  return SetCoordExtent(text, gaussPlaneToLonLat);
}
