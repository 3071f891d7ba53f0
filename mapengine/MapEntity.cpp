/*
 * Answers measuring questions about a loaded entity from the figure it holds, without going back
 * to the library. Geographic figures are measured for distance on a temporary metre plane.
 */
#include "mapengine/MapEntity.h"

#include "mapengine/GeometryOps.h"
#include "mapengine/LocalProjection.h"
#include "mapengine/Measure.h"

namespace mapengine {

OidList MapEntity::elementIds() const {
  if (!isValid()) return {};
  return mCompound ? mMembers : OidList{mOid};
}

double MapEntity::area() const {
  if (!isValid() || mFigure.type != EntityType::Area) return 0;
  // A single polygon cannot overlap another, so it skips the union.
  if (mFigure.polygons.size() <= 1) return Measure::area(mFigure, mProjType);
  // Members may overlap: measure the ground they cover together.
  GeosGeometryPtr covered = GeometryOps::toGeos(mFigure);
  // Two members of 100 m² sharing 20 m² come out of the union as 180 m², not 200.
  Figure dissolved;
  dissolved.type = EntityType::Area;
  for (Figure& part : GeometryOps::polygonsOf(covered.get()))
    for (Polygon& polygon : part.polygons) dissolved.polygons.push_back(std::move(polygon));
  return Measure::area(dissolved, mProjType);
}

double MapEntity::length() const {
  return isValid() ? Measure::length(mFigure, mProjType) : 0;
}

double MapEntity::distanceTo(const MapPoint& point) const {
  if (!isValid()) return -1;
  if (mProjType == ProjType::GaussPlane) return GeometryOps::distanceToPoint(mFigure, point);
  // The plane is centred on the point, and both sides must go through the same plane to be
  // comparable.
  const LocalProjection plane(point.x);
  return GeometryOps::distanceToPoint(plane.toMetres(mFigure), plane.toMetres(point));
}

bool MapEntity::relation(const MapEntity& other, SpatialRelation kind) const {
  return isValid() && other.isValid() && GeometryOps::relation(mFigure, other.mFigure, kind);
}

}  // namespace mapengine
