/*
 * Builds GEOS geometries from figures, lets GEOS judge, measure or combine them, and copies
 * results back into figures. toGeos and partsOf lead in, fromGeos and polygonsOf lead out, and the
 * checks, relations and distances between figures are built on the same ring and polygon helpers.
 * Raw GEOS pointers pass between the helpers, and the functions that return a new geometry hand it
 * over in a GeosGeometryPtr. distanceToPoint does its own arithmetic instead and has to agree with
 * GEOS on which rings count.
 */
#include "mapengine/GeometryOps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapengine::GeometryOps {

namespace {

GEOSContextHandle_t ctx() {
  return geosContext();
}

bool finitePoints(const std::vector<MapPoint>& points) {
  for (const MapPoint& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// Counts no further than three, because the callers only ask for two or three. That also keeps the
// search short on long rings: seen never holds more than three points. A, B, A gives 2.
int distinctPoints(const std::vector<MapPoint>& points) {
  std::vector<MapPoint> seen;
  for (const MapPoint& p : points) {
    bool known = false;
    for (const MapPoint& q : seen) known = known || q == p;
    if (!known) seen.push_back(p);
    if (seen.size() >= 3) break;
  }
  return int(seen.size());
}

// The caller owns the sequence until it passes it to a GEOS create call, which takes it over. The
// points are copied because closing a ring must not alter the figure.
GEOSCoordSequence* sequenceOf(const std::vector<MapPoint>& points, bool closed) {
  std::vector<MapPoint> copy = points;
  if (closed) closeRing(copy);
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(ctx(), unsigned(copy.size()), 2);
  if (!sequence) return nullptr;
  for (unsigned i = 0; i < copy.size(); ++i) GEOSCoordSeq_setXY_r(ctx(), sequence, i, copy[i].x, copy[i].y);
  return sequence;
}

GEOSGeometry* linearRing(const Ring& ring) {
  if (ring.size() < 3) return nullptr;
  GEOSCoordSequence* sequence = sequenceOf(ring, true);
  return sequence ? GEOSGeom_createLinearRing_r(ctx(), sequence) : nullptr;
}

// The new polygon takes over the shell and the holes, so none of them may be destroyed separately.
// A hole that cannot be built is left out and its area counts as filled; without a shell there is
// no polygon.
GEOSGeometry* polygonOf(const Polygon& polygon) {
  GEOSGeometry* shell = linearRing(polygon.outer);
  if (!shell) return nullptr;
  std::vector<GEOSGeometry*> holes;
  for (const Ring& hole : polygon.holes)
    if (GEOSGeometry* ring = linearRing(hole)) holes.push_back(ring);
  return GEOSGeom_createPolygon_r(ctx(), shell, holes.data(), unsigned(holes.size()));
}

std::vector<MapPoint> pointsOf(const GEOSGeometry* geometry) {
  std::vector<MapPoint> points;
  // The sequence still belongs to the geometry and must not be destroyed here; the coordinates are
  // copied out. A ring comes back closed, with its first point repeated at the end.
  const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(ctx(), geometry);
  unsigned size = 0;
  if (!sequence || !GEOSCoordSeq_getSize_r(ctx(), sequence, &size)) return points;
  points.resize(size);
  for (unsigned i = 0; i < size; ++i) GEOSCoordSeq_getXY_r(ctx(), sequence, i, &points[i].x, &points[i].y);
  return points;
}

Polygon polygonFrom(const GEOSGeometry* polygon) {
  Polygon out;
  out.outer = pointsOf(GEOSGetExteriorRing_r(ctx(), polygon));
  const int holes = GEOSGetNumInteriorRings_r(ctx(), polygon);
  for (int i = 0; i < holes; ++i) out.holes.push_back(pointsOf(GEOSGetInteriorRingN_r(ctx(), polygon, i)));
  return out;
}

/// Walks the simple parts of a geometry (collections flattened).
template <typename Visit>
void forEachPart(const GEOSGeometry* geometry, Visit&& visit) {
  // Nested collections are walked by recursion. The parts handed to visit are borrowed from the
  // geometry, so a visitor has to copy what it wants to keep. Empty parts are never visited.
  const int type = GEOSGeomTypeId_r(ctx(), geometry);
  if (type == GEOS_MULTIPOINT || type == GEOS_MULTILINESTRING || type == GEOS_MULTIPOLYGON ||
      type == GEOS_GEOMETRYCOLLECTION) {
    const int count = GEOSGetNumGeometries_r(ctx(), geometry);
    for (int i = 0; i < count; ++i) forEachPart(GEOSGetGeometryN_r(ctx(), geometry, i), visit);
    return;
  }
  if (!GEOSisEmpty_r(ctx(), geometry)) visit(geometry, type);
}

}  // namespace

GeosGeometryPtr toGeos(const Figure& figure) {
  switch (figure.type) {
    case EntityType::Point:
      if (figure.points.empty()) return nullptr;
      return GeosGeometryPtr(GEOSGeom_createPointFromXY_r(ctx(), figure.points[0].x, figure.points[0].y));
    case EntityType::Line: {
      if (figure.points.size() < 2) return nullptr;
      GEOSCoordSequence* sequence = sequenceOf(figure.points, false);
      return GeosGeometryPtr(sequence ? GEOSGeom_createLineString_r(ctx(), sequence) : nullptr);
    }
    case EntityType::Area: {
      std::vector<GEOSGeometry*> parts;
      for (const Polygon& polygon : figure.polygons)
        if (GEOSGeometry* part = polygonOf(polygon)) parts.push_back(part);
      if (parts.empty()) return nullptr;
      // A single polygon has no other member to overlap, so it skips the cost of the union.
      if (parts.size() == 1) return GeosGeometryPtr(parts[0]);
      GeosGeometryPtr collection(
          GEOSGeom_createCollection_r(ctx(), GEOS_MULTIPOLYGON, parts.data(), unsigned(parts.size())));
      if (!collection) return nullptr;
      // Members that overlap or share an edge do not make a valid multipolygon, and GEOS tests may
      // fail on one. The union merges them first; the collection already owns the parts and frees
      // them with itself.
      return GeosGeometryPtr(GEOSUnaryUnion_r(ctx(), collection.get()));
    }
    case EntityType::None:
      break;
  }
  return nullptr;
}

std::vector<GeosGeometryPtr> partsOf(const Figure& figure) {
  std::vector<GeosGeometryPtr> parts;
  if (figure.type != EntityType::Area) {
    if (GeosGeometryPtr whole = toGeos(figure)) parts.push_back(std::move(whole));
    return parts;
  }
  // The members are not dissolved, so those that overlap stay separate; a polygon GEOS cannot
  // build is missing from the list, and indices need not match figure.polygons.
  for (const Polygon& polygon : figure.polygons)
    if (GEOSGeometry* part = polygonOf(polygon)) parts.emplace_back(part);
  return parts;
}

Figure fromGeos(const GEOSGeometry* geometry) {
  Figure figure;
  if (!geometry) return figure;
  std::vector<Polygon> polygons;
  std::vector<MapPoint> line;
  std::vector<MapPoint> point;
  // All polygons are kept, but only the first line and the first point: a multi-line of three
  // parts gives a line figure with the first one's points.
  forEachPart(geometry, [&](const GEOSGeometry* part, int type) {
    if (type == GEOS_POLYGON)
      polygons.push_back(polygonFrom(part));
    else if ((type == GEOS_LINESTRING || type == GEOS_LINEARRING) && line.empty())
      line = pointsOf(part);
    else if (type == GEOS_POINT && point.empty())
      point = pointsOf(part);
  });
  if (!polygons.empty()) {
    figure.type = EntityType::Area;
    figure.polygons = std::move(polygons);
  } else if (!line.empty()) {
    figure.type = EntityType::Line;
    figure.points = std::move(line);
  } else if (!point.empty()) {
    figure.type = EntityType::Point;
    figure.points = std::move(point);
  }
  return figure;
}

std::vector<Figure> polygonsOf(const GEOSGeometry* geometry) {
  std::vector<Figure> figures;
  if (!geometry) return figures;
  forEachPart(geometry, [&](const GEOSGeometry* part, int type) {
    double area = 0;
    // Lines, points and polygons without area, such as an overlay can leave where figures merely
    // touch, are dropped. A failed area computation drops the part as well.
    if (type != GEOS_POLYGON || !GEOSArea_r(ctx(), part, &area) || area <= 0) return;
    Figure figure;
    figure.type = EntityType::Area;
    figure.polygons.push_back(polygonFrom(part));
    figures.push_back(std::move(figure));
  });
  return figures;
}

MapError checkRing(const Ring& ring) {
  // The order matters: coordinates that are not finite must be caught before points are compared
  // or GEOS sees them, and too few corners get their own error before the validity test would call
  // them self-intersecting.
  if (!finitePoints(ring)) return MapError::InvalidGeometry;
  if (distinctPoints(ring) < 3) return MapError::TooFewPoints;
  GeosGeometryPtr polygon(polygonOf(Polygon{ring, {}}));
  // The ring (0,0), (2,2), (2,0), (0,2) crosses itself at (1,1) and is refused here. GEOSisValid_r
  // gives 2 when it fails, so anything but 1 counts as invalid.
  if (!polygon || GEOSisValid_r(ctx(), polygon.get()) != 1) return MapError::SelfIntersecting;
  return MapError::None;
}

MapError checkLine(const std::vector<MapPoint>& points) {
  if (!finitePoints(points)) return MapError::InvalidGeometry;
  // A line may cross itself; only its number of distinct points matters.
  return distinctPoints(points) < 2 ? MapError::TooFewPoints : MapError::None;
}

MapError checkFigure(const Figure& figure) {
  switch (figure.type) {
    case EntityType::Point:
      return figure.points.size() == 1 && finitePoints(figure.points) ? MapError::None : MapError::InvalidGeometry;
    case EntityType::Line:
      return checkLine(figure.points);
    case EntityType::Area: {
      if (figure.polygons.empty()) return MapError::TooFewPoints;
      for (const Polygon& polygon : figure.polygons) {
        if (MapError error = checkRing(polygon.outer); error != MapError::None) return error;
        for (const Ring& hole : polygon.holes)
          if (MapError error = checkRing(hole); error != MapError::None) return error;
        if (polygon.holes.empty()) continue;
        // Rings that are good one by one can still be wrong together, for example a hole outside
        // the outer ring or one crossing it, so the polygon is tested again as a whole. Polygons
        // of one figure are not tested against each other; toGeos dissolves their overlaps.
        GeosGeometryPtr whole(polygonOf(polygon));
        if (!whole || GEOSisValid_r(ctx(), whole.get()) != 1) return MapError::SelfIntersecting;
      }
      return MapError::None;
    }
    case EntityType::None:
      break;
  }
  return MapError::InvalidGeometry;
}

bool relation(const Figure& a, const Figure& b, SpatialRelation kind) {
  GeosGeometryPtr ga = toGeos(a);
  GeosGeometryPtr gb = toGeos(b);
  if (!ga || !gb) return false;
  char result = 0;
  switch (kind) {
    case SpatialRelation::Intersects:
      result = GEOSIntersects_r(ctx(), ga.get(), gb.get());
      break;
    case SpatialRelation::Overlaps:
      // The pattern asks only that the interiors meet. A square inside a larger one therefore
      // overlaps it, which GEOSOverlaps_r would deny, while two squares sharing just an edge do
      // not.
      result = GEOSRelatePattern_r(ctx(), ga.get(), gb.get(), "T********");
      break;
    case SpatialRelation::Contains:
      result = GEOSContains_r(ctx(), ga.get(), gb.get());
      break;
    case SpatialRelation::Within:
      result = GEOSWithin_r(ctx(), ga.get(), gb.get());
      break;
    case SpatialRelation::Touches:
      result = GEOSTouches_r(ctx(), ga.get(), gb.get());
      break;
    case SpatialRelation::Disjoint:
      result = GEOSDisjoint_r(ctx(), ga.get(), gb.get());
      break;
  }
  // GEOS answers 2 when a test fails, and that counts as false. A false Disjoint is therefore no
  // proof that the figures meet.
  return result == 1;
}

double distance(const Figure& a, const Figure& b) {
  GeosGeometryPtr gb = toGeos(b);
  double nearest = -1;
  // Taking the members of a one by one gives the same minimum as their union without dissolving
  // them; b is converted once. Distances of 7 and then 4 leave 4, and a part whose distance fails
  // is passed over.
  for (const GeosGeometryPtr& part : partsOf(a)) {
    double d = 0;
    if (gb && GEOSDistance_r(ctx(), part.get(), gb.get(), &d) && (nearest < 0 || d < nearest)) nearest = d;
  }
  return nearest;
}

namespace {

// The distances as GEOS computes them (Distance::pointToSegment), so that both give the same figure.
double pointDistance(const MapPoint& p, const MapPoint& q) {
  const double dx = p.x - q.x, dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

double segmentDistance(const MapPoint& p, const MapPoint& a, const MapPoint& b) {
  // A segment of no length would make length2 zero and the divisions below meaningless.
  if (a.x == b.x && a.y == b.y) return pointDistance(p, a);
  const double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
  // r is how far along the segment the foot of the perpendicular lies, 0 at a and 1 at b; beyond
  // either end the nearest point is that end. For p (3,4), a (0,0) and b (10,0), r is 0.3, s is
  // -0.4 and the distance 0.4 × 10 = 4.
  const double r = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / length2;
  if (r <= 0) return pointDistance(p, a);
  if (r >= 1) return pointDistance(p, b);
  const double s = ((a.y - p.y) * (b.x - a.x) - (a.x - p.x) * (b.y - a.y)) / length2;
  return std::abs(s) * std::sqrt(length2);
}

/// The nearest distance from p to the segments of a vertex chain, closed back to its start for a ring.
double chainDistance(const MapPoint& p, const std::vector<MapPoint>& chain, bool ring) {
  double nearest = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < chain.size(); ++i) nearest = std::min(nearest, segmentDistance(p, chain[i], chain[i + 1]));
  // An open ring lacks its last edge in the loop above, so it is added here. The ring must not be
  // empty, which buildsRing ensures for the caller.
  if (ring && !(chain.front().x == chain.back().x && chain.front().y == chain.back().y))
    nearest = std::min(nearest, segmentDistance(p, chain.back(), chain.front()));
  return nearest;
}

/// True when p lies inside the ring (crossing number; a point on an edge gives distance 0 anyway).
bool insideRing(const MapPoint& p, const Ring& ring) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const MapPoint& a = ring[i];
    const MapPoint& b = ring[j];
    // An edge counts when exactly one end lies above p, so a ray through a shared corner is not
    // counted twice, and a level edge never reaches the division. In the square (0,0) to (4,4), p
    // (1,2) has only the edge at x = 4 to its right: one crossing, inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool finite(const std::vector<MapPoint>& points) {
  return std::all_of(points.begin(), points.end(),
                     [](const MapPoint& q) { return std::isfinite(q.x) && std::isfinite(q.y); });
}

}  // namespace

namespace {

// A ring GEOS builds: at least three points, and four once closed.
bool buildsRing(const Ring& ring) {
  if (ring.size() < 3) return false;
  // A, B, C becomes four points once closed and passes; A, B, A is already closed with three and
  // fails.
  const bool closed = ring.front().x == ring.back().x && ring.front().y == ring.back().y;
  return (closed ? ring.size() : ring.size() + 1) >= 4;
}

}  // namespace

double distanceToPoint(const Figure& figure, const MapPoint& point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return -1;
  double nearest = -1;
  // A negative nearest means nothing has been measured yet; it is also the answer if every polygon
  // is left out.
  const auto take = [&nearest](double d) {
    if (nearest < 0 || d < nearest) nearest = d;
  };
  switch (figure.type) {
    case EntityType::Point:
      if (figure.points.empty() || !finite(figure.points)) return -1;
      return pointDistance(point, figure.points[0]);
    case EntityType::Line:
      if (figure.points.size() < 2 || !finite(figure.points)) return -1;
      return chainDistance(point, figure.points, false);
    case EntityType::Area:
      for (const Polygon& polygon : figure.polygons) {
        if (!buildsRing(polygon.outer)) continue;
        std::vector<const Ring*> rings{&polygon.outer};
        for (const Ring& hole : polygon.holes)
          if (buildsRing(hole)) rings.push_back(&hole);
        // One bad coordinate in a ring that counts voids the whole answer, even if another polygon
        // gave a distance.
        if (!std::all_of(rings.begin(), rings.end(), [](const Ring* r) { return finite(*r); })) return -1;
        const bool inHole =
            std::any_of(rings.begin() + 1, rings.end(), [&](const Ring* r) { return insideRing(point, *r); });
        // A point in a hole is outside the area and falls through to the edges, the hole's
        // included: in a 10 × 10 square with a hole from (4,4) to (6,6), the point (5,5) gets 1.
        if (insideRing(point, polygon.outer) && !inHole) {
          take(0);
          // The loop goes on instead of returning 0, so that a later polygon with a bad coordinate
          // still gives -1.
          continue;
        }
        for (const Ring* ring : rings) take(chainDistance(point, *ring, true));
      }
      return nearest;
    case EntityType::None:
      break;
  }
  return -1;
}

GeosGeometryPtr intersection(const GEOSGeometry* a, const GEOSGeometry* b) {
  if (!a || !b) return nullptr;
  return GeosGeometryPtr(GEOSIntersection_r(ctx(), a, b));
}

GeosGeometryPtr unionOf(const std::vector<const GEOSGeometry*>& geometries) {
  std::vector<GEOSGeometry*> clones;
  // The collection takes over its members while the inputs stay the caller's, hence the clones. A
  // general collection is used because the inputs may be of different kinds.
  for (const GEOSGeometry* geometry : geometries)
    if (geometry) clones.push_back(GEOSGeom_clone_r(ctx(), geometry));
  if (clones.empty()) return nullptr;
  GeosGeometryPtr collection(
      GEOSGeom_createCollection_r(ctx(), GEOS_GEOMETRYCOLLECTION, clones.data(), unsigned(clones.size())));
  if (!collection) return nullptr;
  return GeosGeometryPtr(GEOSUnaryUnion_r(ctx(), collection.get()));
}

GeosGeometryPtr buffer(const GEOSGeometry* geometry, double width) {
  if (!geometry || !std::isfinite(width)) return nullptr;
  // Eight segments per quarter turn a buffered point into a 32-sided polygon. A negative width
  // shrinks an area and can leave an empty geometry, which is not nullptr.
  return GeosGeometryPtr(GEOSBuffer_r(ctx(), geometry, width, 8));
}

}  // namespace mapengine::GeometryOps
