#include "mapengine/LayerQuery.h"

#include "mapengine/EntityStore.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/LocalProjection.h"
#include "mapengine/OgrFigure.h"

#include <cmath>
#include <numbers>

namespace mapengine::LayerQuery {

namespace {

constexpr double kMetresPerDegreeLatitude = 110500;  // a little below the true minimum: rectangles err wide

bool typeMatches(EntityType wanted, EntityType actual) {
  return wanted == EntityType::None || wanted == actual;
}

/// The candidates grouped by their top-level entity, with the top-level entity's whole figure.
std::map<qint64, Figure> byTopLevel(const LibraryState& state, std::map<qint64, Figure> simple) {
  std::map<qint64, Figure> grouped;
  for (auto& [oid, figure] : simple) {
    const qint64 top = state.topLevel(oid);
    if (grouped.count(top)) continue;
    grouped.emplace(top, top == oid ? std::move(figure) : EntityStore::figureOf(state, top));
  }
  return grouped;
}

/// Distance in metres between a figure and a point of the layer.
double metresBetween(const Figure& figure, const MapPoint& point, ProjType kind) {
  if (kind == ProjType::GaussPlane) return GeometryOps::distance(figure, Figure::point(point));
  const LocalProjection plane(point.x);
  return GeometryOps::distance(plane.toMetres(figure), Figure::point(plane.toMetres(point)));
}

}  // namespace

MapRect rangeRect(const MapPoint& centre, double metres, ProjType kind) {
  MapRect rect;
  if (kind == ProjType::GaussPlane) {
    rect.include(MapPoint{centre.x - metres, centre.y - metres});
    rect.include(MapPoint{centre.x + metres, centre.y + metres});
    return rect;
  }
  const double dLat = metres / kMetresPerDegreeLatitude;
  const double farLat = std::min(89.9, std::abs(centre.y) + dLat);
  const double dLon = std::min(180.0, dLat / std::cos(farLat * std::numbers::pi / 180));
  rect.include(MapPoint{centre.x - dLon, centre.y - dLat});
  rect.include(MapPoint{centre.x + dLon, centre.y + dLat});
  return rect;
}

std::map<qint64, Figure> candidates(const LayerRecord& layer, const MapRect& rect) {
  std::map<qint64, Figure> found;
  if (!layer.ogr || rect.empty) return found;
  layer.ogr->SetSpatialFilterRect(rect.minX, rect.minY, rect.maxX, rect.maxY);
  layer.ogr->ResetReading();
  while (OgrFeaturePtr feature{layer.ogr->GetNextFeature()})
    found.emplace(feature->GetFID(), OgrFigure::fromOgr(feature->GetGeometryRef()));
  layer.ogr->SetSpatialFilter(nullptr);
  return found;
}

OidList entitiesOfType(const LibraryState& state, const LayerRecord& layer, EntityType type) {
  OidList list;
  for (qint64 oid : layer.entities) {
    const EntityRecord* entity = state.entity(oid);
    if (entity && entity->parent <= 0 && typeMatches(type, entity->type)) list.add(oid);
  }
  return list;
}

qint64 entityAt(const LibraryState& state, const LayerRecord& layer, const MapPoint& point, double toleranceMetres) {
  const double tolerance = std::max(0.0, toleranceMetres);
  const Figure here = Figure::point(point);
  qint64 bestArea = 0;
  qint64 bestOther = 0;
  double bestDistance = tolerance;
  for (const auto& [oid, figure] : candidates(layer, rangeRect(point, tolerance, layer.projType))) {
    if (figure.type == EntityType::Area) {
      if (GeometryOps::relation(figure, here, SpatialRelation::Intersects)) bestArea = std::max(bestArea, oid);
      continue;
    }
    const double distance = metresBetween(figure, point, layer.projType);
    if (distance >= 0 && distance <= bestDistance) {
      bestDistance = distance;
      bestOther = oid;
    }
  }
  const qint64 best = bestArea ? bestArea : bestOther;
  return best ? state.topLevel(best) : 0;
}

OidList selectInArea(const LibraryState& state, const LayerRecord& layer, const Figure& area, SelectMode mode,
                     EntityType type) {
  OidList list;
  GeosGeometryPtr query = GeometryOps::toGeos(area);
  if (!query) return list;
  GEOSContextHandle_t ctx = geosContext();
  GeosPreparedPtr prepared(GEOSPrepare_r(ctx, query.get()));
  if (!prepared) return list;
  for (const auto& [oid, figure] : byTopLevel(state, candidates(layer, area.bounds()))) {
    const EntityRecord* entity = state.entity(oid);
    if (!entity || !typeMatches(type, entity->type)) continue;
    // Every member of a compound entity must lie inside (Within), or one must meet the area.
    const std::vector<GeosGeometryPtr> parts = GeometryOps::partsOf(figure);
    bool hit = !parts.empty() && mode == SelectMode::Within;
    for (const GeosGeometryPtr& part : parts) {
      const bool partHit = mode == SelectMode::Within ? GEOSPreparedCovers_r(ctx, prepared.get(), part.get()) == 1
                                                      : GEOSPreparedIntersects_r(ctx, prepared.get(), part.get()) == 1;
      if (partHit != hit) {
        hit = partHit;
        break;
      }
    }
    if (hit) list.add(oid);
  }
  return list;
}

OidList selectInRange(const LibraryState& state, const LayerRecord& layer, const MapPoint& centre, double radiusMetres,
                      EntityType type) {
  OidList list;
  if (!(radiusMetres >= 0)) return list;
  for (const auto& [oid, figure] :
       byTopLevel(state, candidates(layer, rangeRect(centre, radiusMetres, layer.projType)))) {
    const EntityRecord* entity = state.entity(oid);
    if (!entity || !typeMatches(type, entity->type)) continue;
    const double distance = metresBetween(figure, centre, layer.projType);
    if (distance >= 0 && distance <= radiusMetres) list.add(oid);
  }
  return list;
}

}  // namespace mapengine::LayerQuery
