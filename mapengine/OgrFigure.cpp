/*
 * Copies coordinates between figures and OGR geometries in both directions, x and y only. Writing
 * is narrower than reading: a figure read from a multipolygon with several parts has no OGR form
 * here, so toOgr gives nullptr for it. Rings are closed on the way out; on the way in, points are
 * taken as stored.
 */
#include "mapengine/OgrFigure.h"

namespace mapengine::OgrFigure {

namespace {

OGRLinearRing* ringOf(const Ring& ring) {
  auto* out = new OGRLinearRing();
  // FALSE skips zeroing the new points, since the loop sets each of them.
  out->setNumPoints(int(ring.size()), FALSE);
  for (int i = 0; i < int(ring.size()); ++i) out->setPoint(i, ring[size_t(i)].x, ring[size_t(i)].y);
  // Adds the first point again when the ring is open; a closed ring stays as it is.
  out->closeRings();
  return out;
}

std::vector<MapPoint> pointsOf(const OGRSimpleCurve* curve) {
  std::vector<MapPoint> points(size_t(curve->getNumPoints()));
  for (int i = 0; i < curve->getNumPoints(); ++i) points[size_t(i)] = {curve->getX(i), curve->getY(i)};
  return points;
}

Polygon polygonOfOgr(const OGRPolygon* polygon) {
  Polygon out;
  if (const OGRLinearRing* outer = polygon->getExteriorRing()) out.outer = pointsOf(outer);
  for (int i = 0; i < polygon->getNumInteriorRings(); ++i) out.holes.push_back(pointsOf(polygon->getInteriorRing(i)));
  return out;
}

}  // namespace

OgrGeometryPtr toOgr(const Figure& figure) {
  switch (figure.type) {
    case EntityType::Point:
      if (figure.points.size() != 1) return nullptr;
      return OgrGeometryPtr(new OGRPoint(figure.points[0].x, figure.points[0].y));
    case EntityType::Line: {
      auto* line = new OGRLineString();
      line->setNumPoints(int(figure.points.size()), FALSE);
      for (int i = 0; i < int(figure.points.size()); ++i)
        line->setPoint(i, figure.points[size_t(i)].x, figure.points[size_t(i)].y);
      return OgrGeometryPtr(line);
    }
    case EntityType::Area: {
      if (figure.polygons.size() != 1) return nullptr;
      auto* polygon = new OGRPolygon();
      // The polygon takes ownership of the rings, and the first one added becomes its exterior, so
      // the outer ring must go before the holes.
      polygon->addRingDirectly(ringOf(figure.polygons[0].outer));
      for (const Ring& hole : figure.polygons[0].holes) polygon->addRingDirectly(ringOf(hole));
      return OgrGeometryPtr(polygon);
    }
    case EntityType::None:
      break;
  }
  return nullptr;
}

Figure fromOgr(const OGRGeometry* geometry) {
  Figure figure;
  if (!geometry || geometry->IsEmpty()) return figure;
  // Flattening drops the Z and M flags, so a 3D point takes the same case as a 2D one.
  switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint: {
      const auto* point = geometry->toPoint();
      return Figure::point({point->getX(), point->getY()});
    }
    case wkbLineString:
      return Figure::line(pointsOf(geometry->toLineString()));
    case wkbPolygon:
      figure.type = EntityType::Area;
      figure.polygons.push_back(polygonOfOgr(geometry->toPolygon()));
      return figure;
    case wkbMultiPolygon:
      figure.type = EntityType::Area;
      for (const OGRPolygon* polygon : geometry->toMultiPolygon()) figure.polygons.push_back(polygonOfOgr(polygon));
      return figure;
    case wkbMultiLineString:
    case wkbMultiPoint:
    case wkbGeometryCollection: {
      const auto* collection = geometry->toGeometryCollection();
      // Recurses into the first part, which may itself be a collection; later parts are not read.
      return collection->getNumGeometries() > 0 ? fromOgr(collection->getGeometryRef(0)) : figure;
    }
    default:
      return figure;
  }
}

}  // namespace mapengine::OgrFigure
