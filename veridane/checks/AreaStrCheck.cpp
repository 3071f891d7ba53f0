/*
 * Reads the comma-separated text of an area in two separate passes. Check_Area_Str goes ring by
 * ring through countAt and readPoints, stops at the first fault and widens the extent on the way.
 * Build_Segments walks the same layout without reporting faults and yields edges, which
 * Segments_Cross tests in pairs for Check_Area_Geometry. The layout is a ring count, then for each
 * ring a point count, the number, x and y of each point, and four more values. Positions are
 * 1-based, and a negative one means that reading failed.
 */
#include "veridane/checks/AreaStrCheck.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/shell/helpers/CoordTexts.h"
#include "veridane/shell/helpers/GaussInverse.h"

#include <cmath>
#include <limits>

namespace veridane::checks {

namespace {

struct LonLatPoint {
  double lon = 0;
  double lat = 0;
};

// Decimal degrees of a pair of trimmed texts: packed degrees, or plane metres (x northing, y easting
// with the zone in front).
LonLatPoint toDegrees(QString xs, QString ys, bool plane) {
  if (plane) {
    double y = vb::val(ys);
    const coords::LonLat p = Trans_XY_To_LB_Auto(vb::val(xs), y);
    return {p.longitude, p.latitude};
  }
  // A degree pair already has its longitude first, while a plane pair starts with the northing;
  // both leave here as longitude, latitude.
  return {DMS_To_Degree(xs), DMS_To_Degree(ys)};
}

// The token at pos as a count (leading number, half to even); nullopt for a fault or no comma.
std::optional<int> countAt(const QString& text, int& pos) {
  QString token;
  pos = coords::NextToken(text, pos, token);
  if (pos < 0) return std::nullopt;
  const double n = vb::roundHalfEven(vb::val(token.trimmed()));
  // The range is tested on the double before the cast, so 40000 is refused. A negative count gets
  // through and ends as AreaShortRing in Check_Area_Str.
  if (std::fabs(n) > std::numeric_limits<qint16>::max()) return std::nullopt;
  return int(n);
}

AreaStrKind readPoints(const QString& s, int& pos, int n, AreaExtent& extent) {
  for (int k = 0; k < n; ++k) {
    QString number, xs, ys;
    if ((pos = coords::NextToken(s, pos, number)) < 0) return AreaUnreadable;
    pos = coords::NextToken(s, pos, xs);
    if (pos < 0) return AreaUnreadable;
    if ((pos = coords::NextToken(s, pos, ys)) < 0) return AreaUnreadable;
    xs = xs.trimmed();
    ys = ys.trimmed();
    if (!vb::isNumeric(xs) || !vb::isNumeric(ys)) return AreaBadValue;
    const double x = vb::val(xs);
    const double y = vb::val(ys);
    // Size decides the kind, pair by pair: 4400000 and 39500000 are plane metres, 116.3 and 39.5
    // are degrees, and 500 with 39.5 is neither and gives AreaBadValue.
    const bool plane = x > 1000 && y > 1000;
    if (!plane && !(x < 360 && y < 360)) return AreaBadValue;
    const LonLatPoint p = toDegrees(xs, ys, plane);
    extent.include(p.lon, p.lat);
    // Tested after the conversion, so plane pairs obey the same limits. 70, 140 and 55 themselves
    // pass, latitude 0 does not.
    if (p.lon < 70 || p.lon > 140 || p.lat <= 0 || p.lat > 55) return AreaOutOfRange;
  }
  return AreaValid;
}

}  // namespace

void AreaExtent::include(double lon, double lat) {
  const float x = float(lon);
  const float y = float(lat);
  // Four independent tests, because the first point has to replace both the 999 and the 0: a lone
  // longitude of 110.5 becomes minX and maxX.
  if (x < minX) minX = x;
  if (y < minY) minY = y;
  if (x > maxX) maxX = x;
  if (y > maxY) maxY = y;
}

AreaStrResult Check_Area_Str(const QString& area) {
  AreaStrResult result;
  const QString s = strings::RemoveCrLf(area);
  if (s.isEmpty()) {
    result.kind = AreaEmpty;
    return result;
  }
  if (Get_AreaStr_Kind(s) == -1) return result;
  const int firstComma = s.indexOf(u',');
  if (firstComma < 0) return result;
  // In "1,4,..." the comma has index 1, so pos becomes 3, the 1-based place of the 4.
  int pos = firstComma + 2;  // after the ring count, which is not checked
  while (true) {
    if (pos > s.size() || s.indexOf(u',', pos - 1) < 0) {
      result.kind = AreaValid;
      return result;
    }
    const std::optional<int> n = countAt(s, pos);
    if (!n) return result;
    if (*n <= 2) {
      result.kind = AreaShortRing;
      return result;
    }
    const AreaStrKind points = readPoints(s, pos, *n, result.extent);
    if (points != AreaValid) {
      result.kind = points;
      return result;
    }
    // The four ring values; the last one may lack its comma at the end of the text.
    const int commas = pos < 0 ? 0 : strings::CountCommas(QStringView(s).mid(pos - 1));
    // Four values have three commas between them, so exactly three left means that the text ends
    // with this ring; with four or more the loop looks for another ring.
    if (commas < 4) {
      result.kind = commas == 3 ? AreaValid : AreaUnreadable;
      return result;
    }
    QString skipped;
    pos = coords::NthToken(s, pos, skipped, 4);
  }
}

std::vector<Segment> Build_Segments(const QString& area) {
  std::vector<Segment> segments(1);
  bool firstTaken = false;
  const QString s = strings::RemoveCrLf(area);
  int pos = 1;
  QString token;
  pos = coords::NextToken(s, pos, token);
  int rings = int(vb::roundHalfEven(vb::val(token)));
  if (rings == 0) rings = Get_Block_Count(s);
  // Decided once for the whole text, whereas readPoints decides for each pair.
  const bool plane = Get_AreaStr_Kind(s) != 0;
  auto startAt = [&](const LonLatPoint& p) {
    if (!firstTaken) {
      segments[0] = {p.lon, p.lat, 0, 0};
      firstTaken = true;
    } else {
      segments.push_back({p.lon, p.lat, 0, 0});
    }
  };
  for (int r = 0; r < rings && pos > 0; ++r) {
    pos = coords::NextToken(s, pos, token);
    const int n = int(vb::roundHalfEven(vb::val(token)));
    LonLatPoint first;
    for (int k = 1; k <= n && pos > 0; ++k) {
      QString number, xs, ys;
      pos = coords::NextToken(s, pos, number);
      pos = coords::NextToken(s, pos, xs);
      pos = coords::NextToken(s, pos, ys);
      const LonLatPoint p = toDegrees(xs.trimmed(), ys.trimmed(), plane);
      if (k == 1) {
        startAt(p);
        first = p;
        continue;
      }
      Segment& current = segments.back();
      current.x2 = p.lon;
      current.y2 = p.lat;
      // The edge keeps its start, and a following point overwrites its end, so a repeated point
      // inside a ring adds no edge.
      if (std::fabs(p.lon - current.x1) < 0.00001 && std::fabs(p.lat - current.y1) < 0.00001) continue;
      // Points A, B, C, D give A-B, B-C and C-D; D-A is added only when D differs from A.
      if (k < n) {
        startAt(p);
      } else if (std::fabs(p.lon - first.lon) > 0.000001 || std::fabs(p.lat - first.lat) > 0.000001) {
        segments.push_back({p.lon, p.lat, first.lon, first.lat});
      }
    }
    QString skipped;
    if (pos > 0) pos = coords::NthToken(s, pos, skipped, 4);
  }
  return segments;
}

int Cross_Sign(double px, double py, double qx, double qy, double rx, double ry) {
  // With r at the origin, p = (0, 1) and q = (1, 0) give 0*0 - 1*1 = -1, so the result is -1.
  const double v = (px - rx) * (qy - ry) - (py - ry) * (qx - rx);
  if (std::fabs(v) < 0.0000001) return 0;
  return v > 0 ? 1 : -1;
}

int Segment_Cross(const Segment& p, const Segment& q) {
  // Segments whose bounding boxes are apart cannot cross, which saves the sign tests.
  if (!(std::max(p.x1, p.x2) >= std::min(q.x1, q.x2) && std::max(q.x1, q.x2) >= std::min(p.x1, p.x2) &&
        std::max(p.y1, p.y2) >= std::min(q.y1, q.y2) && std::max(q.y1, q.y2) >= std::min(p.y1, p.y2)))
    return 0;
  const int a = Cross_Sign(q.x1, q.y1, p.x2, p.y2, p.x1, p.y1) * Cross_Sign(q.x2, q.y2, p.x2, p.y2, p.x1, p.y1);
  const int b = Cross_Sign(p.x1, p.y1, q.x2, q.y2, q.x1, q.y1) * Cross_Sign(p.x2, p.y2, q.x2, q.y2, q.x1, q.y1);
  // For (0,0)-(2,2) and (0,2)-(2,0) the signs are -1 and 1, then 1 and -1, so a = b = -1 and the
  // result is 2. An end on the other line makes a product 0; neighbouring edges that share a
  // corner therefore do not count, which Segments_Cross relies on.
  return a < 0 && b < 0 ? 2 : 0;
}

bool Segments_Cross(const std::vector<Segment>& segments) {
  for (size_t i = 0; i < segments.size(); ++i)
    for (size_t j = i + 1; j < segments.size(); ++j)
      if (Segment_Cross(segments[i], segments[j]) == 2) return true;
  return false;
}

std::optional<qint16> Check_Area_Geometry(const QString& area, const QString& key, const AreaExtent& extent,
                                          const OverlapQuery& overlaps) {
  const bool crossing = Segments_Cross(Build_Segments(area));
  const std::optional<bool> overlap = overlaps ? overlaps(area, key, extent) : std::optional<bool>(false);
  if (!overlap) return std::nullopt;
  // Both findings fit in one number: overlap and crossing together give 1100.
  return qint16((*overlap ? 1000 : 0) + (crossing ? 100 : 0));
}

}  // namespace veridane::checks
