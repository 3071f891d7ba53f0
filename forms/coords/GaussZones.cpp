/*
 * Converts single points through the projection engine and builds the string conversions on top of
 * them. Points travel as CoordPoint, with (0, 0) as the only failure signal. The string functions
 * parse the text into blocks of points, replace each point's xText and yText, and write the whole
 * back. The zone is read in two ways: from the numeric value for single points, from the first
 * characters of the text for whole strings.
 */
#include "forms/coords/GaussZones.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/GaussKruger.h"

using coords::AreaBlock;
using coords::AreaCoord;
using coords::AreaPoint;
using mapengine::GaussKruger;

namespace {

const QString kUnclosed = QStringLiteral("坐标数据存在不闭合图形!");

// The zone number in Y's millions: Y written "000000000.00", its first three characters.
int zoneOfMillions(double Y) {
  // The nine-digit padding puts the zone in a fixed place: 38512345.67 becomes "038512345.67",
  // whose first three characters give 38, while 512345.67 gives "000" and so zone 0.
  return int(vb::val(vb::format(Y, u"000000000.00").left(3)));
}

// The zone number in the first two characters of a value's text.
int zoneOfLeadingDigits(const QString& text) {
  // Relies on the text starting with a two-digit zone: "38512345.67" gives 38.
  return int(vb::val(strings::TrimBlanks(text).left(2)));
}

forms::CoordPoint inverse(double centralMeridian, double zoneWidth, double X, double Y) {
  GaussKruger projection;
  if (!projection.configure(centralMeridian, zoneWidth)) return {};
  const auto point = projection.inverse({X, Y});
  return point ? forms::CoordPoint{point->longitude, point->latitude} : forms::CoordPoint{};
}

QString planeText(double value) {
  return vb::format(value, u"0.00");
}

}  // namespace

namespace forms {

CoordPoint Trans_XY_To_LB_Auto(double X, double Y) {
  // Written as a negated test so that NaN, which fails every comparison, is turned away too.
  if (!(X >= 1000 && Y >= 1000)) return {};
  const int zone = zoneOfMillions(Y);
  const double width = GaussKruger::zoneWidthOfZone(zone);
  return inverse(GaussKruger::centralMeridian(zone, width), width, X, Y);
}

CoordPoint Trans_XY_To_LB(double zoneWidth, double X, double Y) {
  if (!(X >= 1000 && Y >= 1000)) return {};
  // The same meridian, 117, comes from zone 20 at width 6 (20 × 6 − 3), zone 39 at width 3 and
  // zone 78 at width 1.5. Another width leaves 0 here, and inverse is left to refuse it.
  double centralMeridian = 0;
  if (zoneWidth == 6)
    centralMeridian = vb::val(vb::cStr(Y).left(2)) * 6 - 3;
  else if (zoneWidth == 3)
    centralMeridian = vb::val(vb::cStr(Y).left(2)) * 3;
  else if (zoneWidth == 1.5)
    centralMeridian = zoneOfMillions(Y) * 1.5;
  return inverse(centralMeridian, zoneWidth, X, Y);
}

CoordPoint Trans_LB_To_XY(double L, double B, double zoneWidth) {
  if (!(L <= 1000 && B <= 1000)) return {};
  GaussKruger projection;
  if (!projection.configure(L, zoneWidth)) return {};
  const auto point = projection.forward({L, B});
  return point ? CoordPoint{point->x, point->y} : CoordPoint{};
}

double Get_ZoneWidth(const QString& areaCoord) {
  const AreaCoord coord = AreaCoord::read(areaCoord);
  const AreaPoint* first = coord.firstPoint();
  if (!first || AreaCoord::pointKind(*first, coords::KindTest::FirstPointY) == coords::CoordKind::Geographic) return 6;
  return GaussKruger::zoneWidthOfZone(zoneOfLeadingDigits(first->yText));
}

QString Unify_Cood_Zone(const QString& areaCoord, LayerTplKind* layerTplKind, const ui::Ask& ask) {
  // Set before any return, so even a refused string overwrites a kind left by an earlier call.
  if (layerTplKind) *layerTplKind = LayerTplKind::Plane;
  AreaCoord coord = AreaCoord::read(areaCoord);
  // Comes before the isOk test, so a short first block gets the message even if the string is also
  // incomplete. It also guarantees that firstPoint() below is not null.
  if (coord.blocks().isEmpty() || coord.blocks().first().points.size() < 3) {
    ui::answerOf(ask, {kUnclosed, QString(), ui::MsgIcon::Information});
    return {};
  }
  if (!coord.isOk()) return {};
  const AreaPoint& first = *coord.firstPoint();
  if (AreaCoord::pointKind(first, coords::KindTest::FirstPointX) == coords::CoordKind::Geographic) {
    if (layerTplKind) *layerTplKind = LayerTplKind::Geographic;
    return QStringLiteral("1");
  }
  const int firstZone = zoneOfLeadingDigits(first.yText);
  const double width = GaussKruger::zoneWidthOfZone(firstZone);
  // Doubles as the "found" flag: the first point with a different zone fixes one direction for the
  // whole string. The inner break leaves only its block, hence the second test after it.
  double shift = 0;
  for (const AreaBlock& block : coord.blocks()) {
    for (const AreaPoint& point : block.points) {
      const int zone = zoneOfLeadingDigits(point.yText);
      if (zone != firstZone) {
        shift = zone > firstZone ? 0.25 : -0.25;
        break;
      }
    }
    if (shift != 0) break;
  }
  if (shift == 0) return QStringLiteral("1");
  for (AreaBlock& block : coord.blocks()) {
    for (AreaPoint& point : block.points) {
      // The width comes from the first point, but the zone number from each point's own y. With
      // zones 38 and 39 at width 3, a point at 115.4° moves to 115.65°, past the boundary at
      // 115.5°, and is projected in zone 39 like its neighbours there.
      const CoordPoint lb = Trans_XY_To_LB(width, point.x, point.y);
      const CoordPoint xy = Trans_LB_To_XY(lb.x + shift, lb.y, width);
      point.xText = planeText(xy.x);
      point.yText = planeText(xy.y);
    }
  }
  return coord.toText();
}

QString Trans_LBCood_To_XYCood(const QString& areaCoord) {
  AreaCoord coord = AreaCoord::read(areaCoord);
  if (!coord.isOk()) return {};
  for (AreaBlock& block : coord.blocks()) {
    for (AreaPoint& point : block.points) {
      // On entry the x text holds the longitude and the y text the latitude; afterwards they hold
      // northing and easting.
      const CoordPoint xy =
          Trans_LB_To_XY(coords::DmsStr_To_Degree(point.xText), coords::DmsStr_To_Degree(point.yText), 6);
      point.xText = planeText(xy.x);
      point.yText = planeText(xy.y);
    }
  }
  return coord.toText();
}

}  // namespace forms
