#pragma once
// Lengths and areas of figures: planar on the Gauss plane (metres in, metres and m² out) and on the
// Krassovsky 1940 ellipsoid for geographic figures (degrees in, geodesic metres and m² out).
// Rings may be given closed or open; orientation does not matter.

#include "mapengine/MapTypes.h"

namespace mapengine::Measure {

/// Area of one ring in m² (0 for fewer than three points).
double ringArea(const Ring& ring, ProjType kind);
/// Area of an area figure in m²: each polygon's outer ring less its holes, summed over the polygons
/// (which are taken as disjoint); 0 for points and lines.
double area(const Figure& figure, ProjType kind);
/// Length in metres of a path through the points in order.
double pathLength(const std::vector<MapPoint>& points, ProjType kind);
/// Length in metres: a line's length, an area's perimeter (all rings); 0 for a point.
double length(const Figure& figure, ProjType kind);

}  // namespace mapengine::Measure
