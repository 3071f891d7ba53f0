/*
 * Converts between geographic degrees and zone-numbered plane metres through PROJ. configure picks
 * a zone from a longitude and keeps its number, width and central meridian; forward and inverse
 * then work in that zone alone and give nullopt until one is set. A failed configure clears the
 * earlier zone too.
 */
#include "mapengine/GaussKruger.h"

#include "mapengine/ProjHandles.h"

#include <cmath>

namespace mapengine {

namespace {

constexpr double kFalseEasting = 500000.0;
constexpr double kZoneFactor = 1000000.0;

bool finite(double a, double b) {
  return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

bool GaussKruger::isZoneWidth(double zoneWidth) {
  return zoneWidth == 6.0 || zoneWidth == 3.0 || zoneWidth == 1.5;
}

int GaussKruger::zoneOf(double longitude, double zoneWidth) {
  if (!isZoneWidth(zoneWidth) || !std::isfinite(longitude)) return 0;
  const double offset = zoneWidth == 6.0 ? 0.0 : zoneWidth / 2;  // 6-degree zones start at 0°, the others centre on 0°
  // Longitude 39 gives floor(39 / 6) + 1 = 7 at 6 degrees, floor(40.5 / 3) = 13 at 3 and
  // floor(39.75 / 1.5) = 26 at 1.5, all with central meridian 39.
  const double zone = std::floor((longitude + offset) / zoneWidth) + (zoneWidth == 6.0 ? 1 : 0);
  return zone >= 1 && zone < 1000 ? int(zone) : 0;
}

double GaussKruger::centralMeridian(int zone, double zoneWidth) {
  if (zoneWidth == 6.0) return zone * 6.0 - 3.0;
  if (zoneWidth == 3.0) return zone * 3.0;
  if (zoneWidth == 1.5) return zone * 1.5;
  return 0;
}

double GaussKruger::zoneWidthOfZone(int zone) {
  if (zone >= 48) return 1.5;
  if (zone > 23) return 3.0;
  return 6.0;
}

bool GaussKruger::configure(double longitudeInZone, double zoneWidth) {
  const int zone = zoneOf(longitudeInZone, zoneWidth);
  mZone = zone;
  mZoneWidth = zone > 0 ? zoneWidth : 0;
  mCentralMeridian = zone > 0 ? centralMeridian(zone, zoneWidth) : 0;
  return zone > 0;
}

std::optional<PlaneCoord> GaussKruger::forward(const GeoCoord& point) const {
  if (!isConfigured() || !finite(point.longitude, point.latitude)) return std::nullopt;
  PJ* pj = krassovskyTransverseMercator(mCentralMeridian);
  if (!pj) return std::nullopt;
  const PJ_COORD in = proj_coord(proj_torad(point.longitude), proj_torad(point.latitude), 0, 0);
  const PJ_COORD out = proj_trans(pj, PJ_FWD, in);
  // Offsets stay under 500 000 m either way, so the easting keeps inside its zone's million and
  // its leading digits stay the zone number.
  if (!finite(out.xy.x, out.xy.y) || std::abs(out.xy.x) >= kFalseEasting) return std::nullopt;
  return PlaneCoord{out.xy.y, mZone * kZoneFactor + kFalseEasting + out.xy.x};
}

std::optional<GeoCoord> GaussKruger::inverse(const PlaneCoord& point) const {
  if (!isConfigured() || !finite(point.x, point.y)) return std::nullopt;
  PJ* pj = krassovskyTransverseMercator(mCentralMeridian);
  if (!pj) return std::nullopt;
  // 7 500 000 becomes 500 000 and, less the false easting, 0: a point on the central meridian.
  const double withinZone = point.y >= kZoneFactor ? std::fmod(point.y, kZoneFactor) : point.y;
  const PJ_COORD in = proj_coord(withinZone - kFalseEasting, point.x, 0, 0);
  const PJ_COORD out = proj_trans(pj, PJ_INV, in);
  if (!finite(out.lp.lam, out.lp.phi)) return std::nullopt;
  return GeoCoord{proj_todeg(out.lp.lam), proj_todeg(out.lp.phi)};
}

}  // namespace mapengine
