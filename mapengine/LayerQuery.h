#pragma once
// Read-only questions to one layer: listings by kind, the entity at a point, and the selections by
// area and by distance. The file's R-tree (or the memory layer's envelopes) finds the candidates,
// GEOS decides. Results are top-level entities (a member stands for its compound entity), in
// ascending OID order.

#include "mapengine/LibraryState.h"
#include "mapengine/OidList.h"

#include <map>

namespace mapengine::LayerQuery {

OidList entitiesOfType(const LibraryState& state, const LayerRecord& layer, EntityType type);
qint64 entityAt(const LibraryState& state, const LayerRecord& layer, const MapPoint& point, double toleranceMetres);
OidList selectInArea(const LibraryState& state, const LayerRecord& layer, const Figure& area, SelectMode mode,
                     EntityType type);
OidList selectInRange(const LibraryState& state, const LayerRecord& layer, const MapPoint& centre, double radiusMetres,
                      EntityType type);

/// The simple entities whose figure's envelope meets the rectangle, with their figures: from the
/// file's R-tree when it can, else through GDAL.
std::map<qint64, Figure> figuresInRect(const LibraryState& state, const LayerRecord& layer, const MapRect& rect);
/// The simple entities whose stored figure's envelope meets the rectangle, with their figures.
std::map<qint64, Figure> candidates(const LayerRecord& layer, const MapRect& rect);
/// A rectangle around a point that holds every point within the distance (metres) of it, in the
/// layer's coordinates.
MapRect rangeRect(const MapPoint& centre, double metres, ProjType kind);

}  // namespace mapengine::LayerQuery
