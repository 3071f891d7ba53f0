/*
 * Turns a projection code and three geographic points into a PROJ definition and moves points
 * between degrees and that plane. setup() rejects a bad scale or bad points, has planeOf() write
 * the definition about the mean of the points, then tests it by sending the points through and
 * back. toPlane() and toDegrees() both go through transform(), which answers nullopt while the
 * object is not valid and hands points back unchanged under code 0.
 */
#include "mapengine/ImageProjection.h"

#include "mapengine/GaussKruger.h"
#include "mapengine/ProjHandles.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace mapengine {

namespace {

// Writes a decimal period whatever the locale, as PROJ expects.
QString number(double value) {
  return QString::number(value, 'g', 15);
}

/// The space oblique Mercator of the satellite path (of 233) whose ground track passes nearest
/// the centre.
QString spaceObliqueMercator(const MapPoint& centre) {
  // |y| at the centre measures how far it lies from a path's track. On a tie the lower path stays,
  // since the test is strict; if no path takes the centre, the result is empty and setup() fails.
  QString best;
  double nearest = std::numeric_limits<double>::infinity();
  for (int path = 1; path <= 233; ++path) {
    const QString definition = QStringLiteral("+proj=misrsom +path=%1").arg(path);
    // The ellipsoid is added here for the trial only; setup() appends it to the definition that is
    // returned.
    ProjPtr pj(proj_create(projContext(), (definition + QStringLiteral(" +ellps=krass")).toLatin1().constData()));
    if (!pj) continue;
    const PJ_COORD out = proj_trans(pj.get(), PJ_FWD, proj_coord(proj_torad(centre.x), proj_torad(centre.y), 0, 0));
    if (std::isfinite(out.xy.y) && std::abs(out.xy.y) < nearest) {
      nearest = std::abs(out.xy.y);
      best = definition;
    }
  }
  return best;
}

/// The plane of a code about the points, without the ellipsoid; empty for an unknown code.
QString planeOf(int code, const std::array<MapPoint, 3>& points) {
  // The starting limits are reversed so that the first point replaces both. Latitudes 50, 52 and
  // 57 give lat 53, south 50 and north 57, and the conics then take 50 and 57 as their standard
  // parallels.
  double lon = 0, lat = 0, south = 90, north = -90;
  for (const MapPoint& p : points) {
    lon += p.x / 3;
    lat += p.y / 3;
    south = std::min(south, p.y);
    north = std::max(north, p.y);
  }
  const QString centre = QStringLiteral("+lat_0=%1 +lon_0=%2").arg(number(lat), number(lon));
  const QString conic = QStringLiteral("+proj=%1 +lat_1=%2 +lat_2=%3 ") + centre;
  const auto gauss = [&](double width) {
    const double meridian = GaussKruger::centralMeridian(GaussKruger::zoneOf(lon, width), width);
    return QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=1 +x_0=500000").arg(number(meridian));
  };
  switch (code) {
    case 1:
      return QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=1").arg(number(lon));
    case 1000:
      return QStringLiteral("+proj=merc +lon_0=%1").arg(number(lon));
    case 1001:
      return QStringLiteral("+proj=eqc +lat_ts=%1 +lon_0=%2").arg(number(lat), number(lon));
    case 1002:
      return QStringLiteral("+proj=cea +lat_ts=%1 +lon_0=%2").arg(number(lat), number(lon));
    case 2000:
      return conic.arg(QStringLiteral("lcc"), number(south), number(north));
    case 2001:
      return conic.arg(QStringLiteral("eqdc"), number(south), number(north));
    case 2002:
      return conic.arg(QStringLiteral("aea"), number(south), number(north));
    case 3000:
      return QStringLiteral("+proj=stere ") + centre;
    case 3001:
      return QStringLiteral("+proj=aeqd ") + centre;
    case 3002:
      return QStringLiteral("+proj=laea ") + centre;
    case 3003:
      return QStringLiteral("+proj=gnom ") + centre;
    case 3004:
      return QStringLiteral("+proj=ortho ") + centre;
    case 3005:
      return QStringLiteral("+proj=sterea ") + centre;
    case 3006:
      return QStringLiteral("+proj=bonne +lat_1=%1 +lon_0=%2").arg(number(lat), number(lon));
    case 3007:
      return QStringLiteral("+proj=eck4 +lon_0=%1").arg(number(lon));
    case 3008:
      return QStringLiteral("+proj=hammer +lon_0=%1").arg(number(lon));
    case 3009:
      return QStringLiteral("+proj=moll +lon_0=%1").arg(number(lon));
    case 3010:
      return QStringLiteral("+proj=sinu +lon_0=%1").arg(number(lon));
    case 3011:
      return spaceObliqueMercator({lon, lat});
    case 4000:
    case 4001:  // no other Gauss-Krüger variant is known for this entry: the same 6° zones
      return gauss(6);
    case 4002:
      // Zones are 6 degrees wide, counted from 1 at longitude -180: 37.5 gives floor(217.5 / 6) =
      // 36, so zone 37. The remainder by 60 brings longitude 180 back to zone 1 instead of 61.
      return QStringLiteral("+proj=utm +zone=%1%2")
          .arg(int(std::floor((lon + 180) / 6)) % 60 + 1)
          .arg(lat < 0 ? QStringLiteral(" +south") : QString());
    default:
      return {};
  }
}

bool isGeographic(const MapPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= 180 && std::abs(p.y) <= 90;
}

}  // namespace

// Code 0 is the default, so only the flag is set. The scale stays 0, a value that setup() itself
// would refuse.
ImageProjection ImageProjection::plane() {
  ImageProjection projection;
  projection.mValid = true;
  return projection;
}

bool ImageProjection::setup(int code, const std::array<MapPoint, 3>& points, qint32 scale) {
  // Code, points and scale are stored even when setup fails, so mValid alone tells whether they
  // can be used.
  mValid = false;
  mDefinition.clear();
  mCode = code;
  mPoints = points;
  mScale = scale;
  if (scale < 1) return false;
  // Code 0 leaves before the range check, so its points may be any map coordinates, not just
  // degrees.
  if (code == 0) return mValid = true;
  if (!std::all_of(points.begin(), points.end(), isGeographic)) return false;
  const QString plane = planeOf(code, points);
  if (plane.isEmpty()) return false;
  mDefinition = plane + QStringLiteral(" +ellps=krass +units=m +no_defs");
  // Must be set before the loop: toPlane() and toDegrees() give nullopt while the object is not
  // valid, and the trial would fail for every point.
  mValid = true;
  for (const MapPoint& p : points) {
    const std::optional<MapPoint> there = toPlane(p);
    const std::optional<MapPoint> back = there ? toDegrees(*there) : std::nullopt;
    // 1e-6 degrees is about 0.1 m on the ground. One point that fails or comes back elsewhere
    // makes the whole setup invalid.
    if (!back || std::abs(back->x - p.x) > 1e-6 || std::abs(back->y - p.y) > 1e-6) mValid = false;
  }
  return mValid;
}

// A failed trial in setup() leaves mDefinition filled, so the flag is asked first.
QString ImageProjection::definition() const {
  return mValid ? mDefinition : QString();
}

std::optional<MapPoint> ImageProjection::transform(const MapPoint& point, bool forward) const {
  if (!mValid) return std::nullopt;
  if (mCode == 0) return point;
  // A bare PROJ projection works in radians. The unitconvert step lets the forward direction take
  // degrees and, run in reverse, makes the inverse give degrees.
  const QByteArray pipeline =
      ("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " + definition()).toLatin1();
  ProjPtr pj(proj_create(projContext(), pipeline.constData()));
  if (!pj) return std::nullopt;
  proj_errno_reset(pj.get());
  const PJ_COORD out = proj_trans(pj.get(), forward ? PJ_FWD : PJ_INV, proj_coord(point.x, point.y, 0, 0));
  // PROJ may report failure through the error number or through infinite coordinates, so both are
  // checked.
  if (proj_errno(pj.get()) != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return std::nullopt;
  return MapPoint{out.xy.x, out.xy.y};
}

std::optional<MapPoint> ImageProjection::toPlane(const MapPoint& degrees) const {
  return transform(degrees, true);
}

std::optional<MapPoint> ImageProjection::toDegrees(const MapPoint& plane) const {
  return transform(plane, false);
}

QJsonObject ImageProjection::toJson() const {
  QJsonArray points;
  // Flattened to x, y, x, y, x, y; point k is read back from places 2k and 2k + 1.
  for (const MapPoint& p : mPoints) points << p.x << p.y;
  return {{"valid", mValid}, {"code", mCode}, {"scale", mScale}, {"points", points}};
}

ImageProjection ImageProjection::fromJson(const QJsonObject& json) {
  ImageProjection projection;
  projection.mValid = json.value("valid").toBool(false);
  projection.mCode = json.value("code").toInt(0);
  projection.mScale = json.value("scale").toInt(0);
  const QJsonArray points = json.value("points").toArray();
  if (points.size() == 6)
    for (int k = 0; k < 3; ++k)
      projection.mPoints[size_t(k)] = {points[2 * k].toDouble(), points[2 * k + 1].toDouble()};
  return projection;
}

}  // namespace mapengine
