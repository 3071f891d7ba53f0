#include "mapengine/GeometryOps.h"

#include <cmath>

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
      if (parts.size() == 1) return GeosGeometryPtr(parts[0]);
      GeosGeometryPtr collection(
          GEOSGeom_createCollection_r(ctx(), GEOS_MULTIPOLYGON, parts.data(), unsigned(parts.size())));
      if (!collection) return nullptr;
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
    if (type != GEOS_POLYGON || !GEOSArea_r(ctx(), part, &area) || area <= 0) return;
    Figure figure;
    figure.type = EntityType::Area;
    figure.polygons.push_back(polygonFrom(part));
    figures.push_back(std::move(figure));
  });
  return figures;
}

MapError checkRing(const Ring& ring) {
  if (!finitePoints(ring)) return MapError::InvalidGeometry;
  if (distinctPoints(ring) < 3) return MapError::TooFewPoints;
  GeosGeometryPtr polygon(polygonOf(Polygon{ring, {}}));
  if (!polygon || GEOSisValid_r(ctx(), polygon.get()) != 1) return MapError::SelfIntersecting;
  return MapError::None;
}

MapError checkLine(const std::vector<MapPoint>& points) {
  if (!finitePoints(points)) return MapError::InvalidGeometry;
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
  return result == 1;
}

double distance(const Figure& a, const Figure& b) {
  GeosGeometryPtr gb = toGeos(b);
  double nearest = -1;
  for (const GeosGeometryPtr& part : partsOf(a)) {
    double d = 0;
    if (gb && GEOSDistance_r(ctx(), part.get(), gb.get(), &d) && (nearest < 0 || d < nearest)) nearest = d;
  }
  return nearest;
}

GeosGeometryPtr intersection(const GEOSGeometry* a, const GEOSGeometry* b) {
  if (!a || !b) return nullptr;
  return GeosGeometryPtr(GEOSIntersection_r(ctx(), a, b));
}

GeosGeometryPtr unionOf(const std::vector<const GEOSGeometry*>& geometries) {
  std::vector<GEOSGeometry*> clones;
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
  return GeosGeometryPtr(GEOSBuffer_r(ctx(), geometry, width, 8));
}

}  // namespace mapengine::GeometryOps
