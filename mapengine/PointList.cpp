/*
 * Forwards measuring and validity checks to Measure and GeometryOps, so the list holds no geometry
 * rules itself.
 */
#include "mapengine/PointList.h"

#include "mapengine/GeometryOps.h"
#include "mapengine/Measure.h"

namespace mapengine {

MapPoint PointList::item(int index) const {
  return index >= 0 && index < count() ? mPoints[size_t(index)] : MapPoint{};
}

double PointList::length(ProjType kind) const {
  return Measure::pathLength(mPoints, kind);
}

double PointList::area(ProjType kind) const {
  // An open list is fine: the ring area includes the closing edge.
  return Measure::ringArea(mPoints, kind);
}

bool PointList::isValidLine() const {
  return GeometryOps::checkLine(mPoints) == MapError::None;
}

bool PointList::isValidPolygon() const {
  return GeometryOps::checkRing(mPoints) == MapError::None;
}

}  // namespace mapengine
