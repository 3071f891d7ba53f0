/*
 * Parses an area text into rings of integer grid points and tests two such regions for a common
 * cell. Make_Area_Region reads the tokens strictly from left to right, with one position carried
 * through ring counts, points and trailing ring values. regionsOverlap then cuts both regions into
 * intervals row by row and looks for a cell centre that lies in an interval of each.
 */
#include "veridane/checks/AreaRegion.h"

#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "veridane/shell/helpers/CoordTexts.h"
#include "veridane/shell/helpers/GaussInverse.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veridane::checks {

namespace {

// Longitude becomes x and latitude y: 116.5 and 39.25 degrees give (1165000, 392500).
QPoint gridPoint(double lon, double lat) {
  return {int(vb::roundHalfEven(lon * 10000)), int(vb::roundHalfEven(lat * 10000))};
}

// Coordinates stay as text until the ring is read, since degrees are converted from the text and
// plane values from its number.
struct RawPoint {
  QString xs, ys;
};

// The even-odd intervals of a region on the scan line through the centres of cell row j; a cell i
// is inside an interval (a, b] when its centre i + 0.5 is.
std::vector<std::pair<double, double>> rowIntervals(const GridRegion& region, int j) {
  const double yc = j + 0.5;
  std::vector<double> xs;
  for (const QList<QPoint>& ring : region.rings) {
    for (int k = 0; k < ring.size(); ++k) {
      const QPoint& p = ring.at(k);
      const QPoint& q = ring.at((k + 1) % ring.size());
      // Ring points are integers and yc is a half, so no corner lies on the scan line. Horizontal
      // edges are skipped here, which also keeps the division below from having a zero divisor.
      if ((p.y() <= yc) == (q.y() <= yc)) continue;
      xs.push_back(p.x() + (yc - p.y()) * double(q.x() - p.x()) / double(q.y() - p.y()));
    }
  }
  std::sort(xs.begin(), xs.end());
  std::vector<std::pair<double, double>> intervals;
  // Crossings of all rings are paired after sorting, which leaves holes out: 0, 3, 7, 10 give (0,
  // 3] and (7, 10].
  for (size_t k = 0; k + 1 < xs.size(); k += 2) intervals.emplace_back(xs[k], xs[k + 1]);
  return intervals;
}

// True when a cell centre i + 0.5 lies in (lo, hi].
bool holdsCentre(double lo, double hi) {
  // For lo = 0.5 this gives 1.5, so a centre exactly on the lower end is excluded.
  const double centre = std::floor(lo + 0.5) + 0.5;  // the first centre above lo
  return centre <= hi;
}

}  // namespace

QRect GridRegion::bounds() const {
  QRect box;
  for (const QList<QPoint>& ring : rings)
    for (const QPoint& p : ring) box = box.isNull() ? QRect(p, p) : box.united(QRect(p, p));
  return box;
}

// The region is set only after the last ring is read, so an early return never hands out a partial
// one.
AreaRegionResult Make_Area_Region(const QString& area, bool numbered) {
  AreaRegionResult result;
  const QString s = strings::RemoveCrLf(area);
  int pos = 1;
  QString token;
  pos = coords::NextToken(s, pos, token);
  int rings = int(vb::roundHalfEven(vb::val(token)));
  if (rings == 0) rings = numbered ? Get_Block_Count(s) : Get_Block_Count_Old(s);
  if (rings < 1) return result;
  bool plane = false;
  if (numbered) {
    const qint16 kind = Get_AreaStr_Kind(s);
    if (kind == -1) {
      result.rgnError = true;
      return result;
    }
    plane = kind == 1;
  }
  GridRegion region;
  for (int r = 0; r < rings; ++r) {
    token.clear();
    pos = coords::NextToken(s, pos, token);
    const int n = int(vb::roundHalfEven(vb::val(token)));
    // The count includes a repeated closing point. Too few points set rgnError only in the
    // numbered layout; the older one just gets no region.
    if (n < 4) {
      result.rgnError = numbered;
      return result;
    }
    QList<RawPoint> raw;
    for (int k = 0; k < n; ++k) {
      QString number, xs, ys;
      if (numbered) pos = coords::NextToken(s, pos, number);
      pos = coords::NextToken(s, pos, xs);
      pos = coords::NextToken(s, pos, ys);
      if (numbered && (xs.trimmed().isEmpty() || ys.trimmed().isEmpty())) {
        result.rgnError = true;
        return result;
      }
      if (!vb::isNumeric(xs.trimmed()) || !vb::isNumeric(ys.trimmed())) {
        result.fault = true;
        return result;
      }
      raw.append({xs.trimmed(), ys.trimmed()});
    }
    // A single ring may keep its closing point: the zero-length edge it adds never crosses a scan
    // line.
    if (rings >= 2 && std::fabs(vb::val(raw.first().xs) - vb::val(raw.last().xs)) < 0.00001 &&
        std::fabs(vb::val(raw.first().ys) - vb::val(raw.last().ys)) < 0.00001)
      raw.removeLast();
    QList<QPoint> ring;
    for (RawPoint& p : raw) {
      if (plane) {
        double y = vb::val(p.ys);
        const coords::LonLat d = Trans_XY_To_LB_Auto(vb::val(p.xs), y);
        ring.append(gridPoint(d.longitude, d.latitude));
      } else {
        ring.append(gridPoint(DMS_To_Degree(p.xs), DMS_To_Degree(p.ys)));
      }
    }
    region.rings.append(ring);
    // Moves past the values that follow the ring's points, so that the next token read is the next
    // ring's point count.
    if (rings >= 2) {
      QString skipped;
      pos = coords::NthToken(s, pos, skipped, numbered ? 4 : 3);
    }
  }
  result.region = region;
  return result;
}

bool regionsOverlap(const GridRegion& a, const GridRegion& b) {
  const QRect ba = a.bounds();
  const QRect bb = b.bounds();
  if (ba.isNull() || bb.isNull()) return false;
  const int top = std::max(ba.top(), bb.top());
  const int bottom = std::min(ba.bottom(), bb.bottom());
  // bottom is the largest y of a point, and the last row with a centre below it is bottom - 1;
  // areas that only touch vertically leave no row to scan.
  for (int j = top; j < bottom; ++j) {
    const auto ia = rowIntervals(a, j);
    const auto ib = rowIntervals(b, j);
    size_t p = 0;
    size_t q = 0;
    while (p < ia.size() && q < ib.size()) {
      const double lo = std::max(ia[p].first, ib[q].first);
      const double hi = std::min(ia[p].second, ib[q].second);
      if (lo < hi && holdsCentre(lo, hi)) return true;
      // The interval that ends first cannot meet any later one of the other region, so only that
      // side advances.
      if (ia[p].second < ib[q].second)
        ++p;
      else
        ++q;
    }
  }
  return false;
}

}  // namespace veridane::checks
