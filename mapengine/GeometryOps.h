#pragma once
// Planar geometry through GEOS: conversion of figures, checks of new figures, relation tests,
// distance, overlay and buffer. Coordinates are taken as they stand (a plane); callers that hold
// degrees project first where metres matter (LocalProjection).

#include "mapengine/GeosHandles.h"
#include "mapengine/MapTypes.h"

#include <vector>

namespace mapengine::GeometryOps {

/// The GEOS geometry of a figure; nullptr for an empty figure or one GEOS cannot build. An area of
/// several polygons (a compound entity) comes back dissolved, so that overlapping members are valid.
GeosGeometryPtr toGeos(const Figure& figure);
/// One GEOS geometry per polygon of an area (a compound entity's members one by one, without the cost
/// of dissolving them), or the figure's own geometry for a point or line; empty for an empty figure.
std::vector<GeosGeometryPtr> partsOf(const Figure& figure);
/// The figure of a GEOS geometry. Polygonal parts of a mixed result win over lines and points;
/// empty geometries give an empty figure.
Figure fromGeos(const GEOSGeometry* geometry);
/// Every polygon of positive area in a geometry, each as an area figure of its own.
std::vector<Figure> polygonsOf(const GEOSGeometry* geometry);

/// Checks a ring for a new area: TooFewPoints below three distinct corners, InvalidGeometry for a
/// coordinate that is no finite number, SelfIntersecting for a ring that crosses or touches itself
/// (also a ring whose corners lie on one line), None for a good ring. Open rings are closed first.
MapError checkRing(const Ring& ring);
/// Checks the points of a new line: TooFewPoints below two distinct points, InvalidGeometry for a
/// coordinate that is no finite number.
MapError checkLine(const std::vector<MapPoint>& points);
/// Checks a figure of any kind by the rules above (holes of areas included).
MapError checkFigure(const Figure& figure);

/// "a <relation> b" as SpatialRelation describes; false when either figure is empty.
bool relation(const Figure& a, const Figure& b, SpatialRelation kind);
/// Shortest planar distance between two figures (for several polygons: to the nearest); -1 when
/// either is empty.
double distance(const Figure& a, const Figure& b);
/// distance(figure, Figure::point(point)) computed directly, without building GEOS geometries: 0
/// for a point inside an area (holes excepted) or on its edge, else the distance to the nearest edge
/// or vertex. The parts GEOS would not build (rings under three points, lines under two) are left
/// out; -1 when none is left or a coordinate is no finite number.
double distanceToPoint(const Figure& figure, const MapPoint& point);

/// Intersection and union of two geometries; nullptr when GEOS fails.
GeosGeometryPtr intersection(const GEOSGeometry* a, const GEOSGeometry* b);
/// The dissolved union of all the given geometries (nullptr entries skipped); nullptr when none.
GeosGeometryPtr unionOf(const std::vector<const GEOSGeometry*>& geometries);
/// A buffer of the given planar width (8 segments per quarter circle); nullptr when GEOS fails.
GeosGeometryPtr buffer(const GEOSGeometry* geometry, double width);

}  // namespace mapengine::GeometryOps
