/*
 * Measures rings, paths and whole figures by one of two routes that the projection kind selects:
 * plane formulas for GaussPlane, GeographicLib geodesics for every other kind. Figures are broken
 * down into rings and point pairs, and the results are summed over the polygons. The ellipsoid is
 * built once and shared by the geodesic calls.
 */
#include "mapengine/Measure.h"

#include <geodesic.h>

#include <cmath>

namespace mapengine::Measure {

namespace {

const geod_geodesic& krassovsky() {
  static const geod_geodesic g = [] {
    geod_geodesic init;
    geod_init(&init, 6378245.0, 1 / 298.3);
    return init;
  }();
  return g;
}

// Shoelace sum: the corners (0,0), (4,0), (4,3), (0,3) give 12 + 12 = 24, halved to 12. The
// separate closing term is zero when the ring already repeats its first point.
double planarRingArea(const Ring& ring) {
  double twice = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i) twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  if (!ring.empty()) twice += ring.back().x * ring.front().y - ring.front().x * ring.back().y;
  return std::abs(twice) / 2;
}

double geodesicRingArea(const Ring& ring) {
  std::vector<double> lats;
  std::vector<double> lons;
  lats.reserve(ring.size());
  lons.reserve(ring.size());
  for (const MapPoint& p : ring) {
    lons.push_back(p.x);
    lats.push_back(p.y);
  }
  double area = 0;
  double perimeter = 0;
  geod_polygonarea(&krassovsky(), lats.data(), lons.data(), int(ring.size()), &area, &perimeter);
  return std::abs(area);
}

double segmentLength(const MapPoint& a, const MapPoint& b, ProjType kind) {
  if (kind == ProjType::GaussPlane) return std::hypot(b.x - a.x, b.y - a.y);
  double distance = 0;
  // GeographicLib takes latitude before longitude, hence y before x.
  geod_inverse(&krassovsky(), a.y, a.x, b.y, b.x, &distance, nullptr, nullptr);
  return distance;
}

}  // namespace

double ringArea(const Ring& ring, ProjType kind) {
  if (ring.size() < 3) return 0;
  return kind == ProjType::GaussPlane ? planarRingArea(ring) : geodesicRingArea(ring);
}

double area(const Figure& figure, ProjType kind) {
  if (figure.type != EntityType::Area) return 0;
  double total = 0;
  for (const Polygon& polygon : figure.polygons) {
    double polygonArea = ringArea(polygon.outer, kind);
    for (const Ring& hole : polygon.holes) polygonArea -= ringArea(hole, kind);
    // Clamped per polygon, so holes that outweigh their outer ring cannot reduce the area of the
    // other polygons.
    total += std::max(0.0, polygonArea);
  }
  return total;
}

double pathLength(const std::vector<MapPoint>& points, ProjType kind) {
  double total = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) total += segmentLength(points[i], points[i + 1], kind);
  return total;
}

double length(const Figure& figure, ProjType kind) {
  if (figure.type == EntityType::Line) return pathLength(figure.points, kind);
  if (figure.type != EntityType::Area) return 0;
  double total = 0;
  for (const Polygon& polygon : figure.polygons) {
    // Closed on a copy, because pathLength adds no segment back to the start.
    Ring outer = polygon.outer;
    closeRing(outer);
    total += pathLength(outer, kind);
    for (Ring hole : polygon.holes) {
      closeRing(hole);
      total += pathLength(hole, kind);
    }
  }
  return total;
}

}  // namespace mapengine::Measure
