#pragma once
// Conversion between figures and OGR geometries (what the library file stores).

#include "mapengine/GdalHandles.h"
#include "mapengine/MapTypes.h"

namespace mapengine::OgrFigure {

/// The OGR geometry of a simple figure: a point, a line string, or a polygon (one polygon only);
/// nullptr for an empty figure or an area of several polygons.
OgrGeometryPtr toOgr(const Figure& figure);
/// The figure of a stored geometry; multi-geometries give their polygons (areas) or their first part.
Figure fromOgr(const OGRGeometry* geometry);

}  // namespace mapengine::OgrFigure
