/*
 * Converts plane coordinates to longitude and latitude, taking the zone from the millions of the
 * easting.
 */
#include "veridane/shell/helpers/GaussInverse.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/GaussKrugerSeries.h"

#include <cmath>

namespace veridane {

bool centralMeridianOf(double y, double& meridian) {
  // For 39500123 the zone is 39, in the 3-degree range, so the meridian is 117.
  const double zone = std::floor(y / 1000000.0);
  meridian = 0;
  if (y > 48000000.0)
    meridian = 1.5 * (zone + 1);
  else if (y >= 24000000.0 && y < 48000000.0)
    meridian = 3 * zone;
  else if (y > 11000000.0 && y < 24000000.0)
    meridian = 6 * zone - 3;
  else
    return false;
  return true;
}

coords::LonLat Trans_XY_To_LB_Auto(double x, double& y, QWidget* parent) {
  if (x < 360 && y < 360) return {x, y};
  double meridian = 0;
  if (centralMeridianOf(y, meridian)) {
    // Zone number and the 500,000 false easting are removed, as the inverse series needs the
    // offset from the meridian: 39500123 becomes 123.
    y = y - std::floor(y / 1000000.0) * 1000000.0 - 500000.0;
  } else {
    ui::notify(parent, QStringLiteral("错误坐标系统:") + vb::cStr(x) + u'|' + vb::cStr(y), ui::MsgIcon::None);
  }
  const mapengine::GeoCoord geo = mapengine::GaussKrugerSeries::inverse(x, y, meridian);
  return {geo.longitude, geo.latitude};
}

}  // namespace veridane
