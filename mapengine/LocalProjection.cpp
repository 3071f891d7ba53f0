/*
 * Converts points and whole figures between degrees and metres through one PROJ handle, picked
 * when the plane is built from its rounded meridian. Both figure overloads share one walk over
 * points, outer rings and holes.
 */
#include "mapengine/LocalProjection.h"

#include "mapengine/ProjHandles.h"

#include <cmath>
#include <limits>

namespace mapengine {

LocalProjection::LocalProjection(double centreLongitude) {
  // A NaN or infinite longitude leaves the handle null, so isValid() is false and conversions give
  // NaN pairs.
  if (!std::isfinite(centreLongitude)) return;
  // A longitude of 116.37 becomes 1163.7, rounds to 1164 and gives the meridian 116.4.
  mMeridian = std::round(centreLongitude * 10) / 10;
  mPj = krassovskyTransverseMercator(mMeridian);
}

MapPoint LocalProjection::toMetres(const MapPoint& degrees) const {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (!mPj) return {nan, nan};
  // PROJ takes the angles in radians, longitude first.
  const PJ_COORD out = proj_trans(mPj, PJ_FWD, proj_coord(proj_torad(degrees.x), proj_torad(degrees.y), 0, 0));
  return {out.xy.x, out.xy.y};
}

MapPoint LocalProjection::toDegrees(const MapPoint& metres) const {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (!mPj) return {nan, nan};
  const PJ_COORD out = proj_trans(mPj, PJ_INV, proj_coord(metres.x, metres.y, 0, 0));
  return {proj_todeg(out.lp.lam), proj_todeg(out.lp.phi)};
}

Figure LocalProjection::toMetres(const Figure& figure) const {
  return transformed(figure, true);
}

Figure LocalProjection::toDegrees(const Figure& figure) const {
  return transformed(figure, false);
}

Figure LocalProjection::transformed(const Figure& figure, bool forward) const {
  auto convert = [&](std::vector<MapPoint>& points) {
    for (MapPoint& p : points) p = forward ? toMetres(p) : toDegrees(p);
  };
  Figure out = figure;
  convert(out.points);
  for (Polygon& polygon : out.polygons) {
    convert(polygon.outer);
    for (Ring& hole : polygon.holes) convert(hole);
  }
  return out;
}

}  // namespace mapengine
