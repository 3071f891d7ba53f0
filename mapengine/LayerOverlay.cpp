/*
 * Turns whole layers into new figures or new layers. The overlay operations read top-level
 * entities into GEOS geometries and compute the result in memory before they open a WriteScope, so
 * a missing layer or an unusable result ends the call with nothing written. Copying skips the
 * geometry work and runs from the lookup of its source straight into one scope that covers both
 * the new layer and its entities. New ids reach the caller after a successful commit, and record
 * pointers taken from the state are used across the writes in between.
 */
#include "mapengine/LayerOverlay.h"

#include "mapengine/EntityStore.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/LayerQuery.h"
#include "mapengine/LayerStore.h"
#include "mapengine/LocalProjection.h"

#include <cmath>

namespace mapengine::LayerOverlay {

namespace {

/// Top-level entities of a layer with their whole figures, of one kind (None: all).
std::map<qint64, Figure> figuresOf(const LibraryState& state, const LayerRecord& layer, EntityType type) {
  // Members of a compound entity are not listed separately; their ground comes in through the
  // parent's figure, so it is not taken twice.
  std::map<qint64, Figure> figures;
  const OidList oids = LayerQuery::entitiesOfType(state, layer, type);
  for (qint64 oid : oids.values()) figures.emplace(oid, EntityStore::figureOf(state, oid));
  return figures;
}

// A null geometry or a failed GEOS call counts as area 0. The unit is the square of the layer's
// coordinate unit, which may be degrees.
double planarArea(const GEOSGeometry* geometry) {
  double area = 0;
  return geometry && GEOSArea_r(geosContext(), geometry, &area) ? area : 0;
}

/// Polygons of an overlay result, without the slivers that rounding leaves along shared edges.
std::vector<Figure> usablePolygons(const GEOSGeometry* result, double referenceArea) {
  std::vector<Figure> kept;
  // The limit is relative because coordinates may be degrees or metres: a reference area of
  // 2,000,000 drops polygons up to 0.002. With a reference of 0 the strict comparison still drops
  // polygons without area.
  const double minimum = referenceArea * 1e-9;
  for (Figure& polygon : GeometryOps::polygonsOf(result)) {
    GeosGeometryPtr geometry = GeometryOps::toGeos(polygon);
    if (planarArea(geometry.get()) > minimum) kept.push_back(std::move(polygon));
  }
  return kept;
}

LayerRecord* makeLayer(LibraryState& state, WriteScope& scope, const QString& name, const LayerRecord& like,
                       LayerStorage storage, EntityType kind) {
  LayerRecord* layer = LayerStore::create(state, scope, name, kind, like.mapScale, storage);
  if (!layer) return nullptr;
  // save takes the record as it was and as it is now, so this copy has to be made before projType
  // changes.
  const LayerRecord before = *layer;
  layer->projType = like.projType;
  return LayerStore::save(state, scope, before, *layer) ? layer : nullptr;
}

// Stops at the first failed insert and leaves the earlier ones in the write, so a caller that gets
// false must not commit.
bool storeAll(LibraryState& state, WriteScope& scope, LayerRecord& layer, const std::vector<Figure>& figures,
              OidList* oids) {
  for (const Figure& figure : figures) {
    const qint64 oid = EntityStore::insertFigure(state, scope, layer, figure);
    if (!oid) return false;
    oids->add(oid);
  }
  return true;
}

}  // namespace

// Works pair by pair: an area that overlaps two areas of the second layer yields separate pieces
// for each. If nothing overlaps, the result layer is still created, empty.
OverlayResult intersect(LibraryState& state, qint64 firstLayerId, qint64 secondLayerId) {
  const LayerRecord* first = state.layerById(firstLayerId);
  const LayerRecord* second = state.layerById(secondLayerId);
  if (!first || !second) return {MapError::NoSuchLayer, {}, {}};
  const QString resultName = first->name + QLatin1Char('-') + second->name;
  std::vector<Figure> pieces;
  for (const auto& [oid, figure] : figuresOf(state, *first, EntityType::Area)) {
    GeosGeometryPtr a = GeometryOps::toGeos(figure);
    if (!a) continue;
    const double areaA = planarArea(a.get());
    std::set<qint64> seen;
    for (const auto& [candidate, candidateFigure] : LayerQuery::candidates(*second, figure.bounds())) {
      const qint64 top = state.topLevel(candidate);
      const EntityRecord* entity = state.entity(top);
      // Several members of one compound entity can be candidates; seen admits their parent once
      // per area of the first layer, otherwise its pieces would be stored repeatedly.
      if (!entity || entity->type != EntityType::Area || !seen.insert(top).second) continue;
      GeosGeometryPtr b = GeometryOps::toGeos(top == candidate ? candidateFigure : EntityStore::figureOf(state, top));
      GeosGeometryPtr common = GeometryOps::intersection(a.get(), b.get());
      // Taking the smaller area as reference keeps a small figure inside a huge one: for areas
      // 4e12 and 100 the limit is 1e-7, while the larger area would give 4000 and drop it.
      for (Figure& piece : usablePolygons(common.get(), std::min(areaA, planarArea(b.get())))) pieces.push_back(piece);
    }
  }
  WriteScope scope(state);
  // An earlier result of the same name is replaced inside this write, so a failure further down
  // does not cost the caller the old layer.
  if (LayerRecord* old = state.layerByName(resultName); old && !LayerStore::drop(state, scope, old->id))
    return {scope.abandon(MapError::StorageFailed), {}, {}};
  LayerRecord* result = makeLayer(state, scope, resultName, *first, LayerStorage::Memory, EntityType::Area);
  OidList oids;
  if (!result || !storeAll(state, scope, *result, pieces, &oids))
    return {scope.abandon(MapError::StorageFailed), {}, {}};
  const MapOutcome error = scope.commit();
  return error == MapError::None ? OverlayResult{error, resultName, oids} : OverlayResult{error, {}, {}};
}

// Replaces the target's areas by the polygons of the union; its other entities stay. Passing the
// same layer twice merges its own areas. The polygons are stored as new entities, without the
// texts of those they replace.
AddResult unite(LibraryState& state, qint64 targetLayerId, qint64 sourceLayerId) {
  LayerRecord* target = state.layerById(targetLayerId);
  const LayerRecord* source = state.layerById(sourceLayerId);
  if (!target || !source) return {MapError::NoSuchLayer, {}};
  const std::map<qint64, Figure> own = figuresOf(state, *target, EntityType::Area);
  std::vector<GeosGeometryPtr> parts;
  for (const auto& [oid, figure] : own) parts.push_back(GeometryOps::toGeos(figure));
  if (targetLayerId != sourceLayerId)
    for (const auto& [oid, figure] : figuresOf(state, *source, EntityType::Area))
      parts.push_back(GeometryOps::toGeos(figure));
  // These pointers only borrow from parts, which must outlive the union.
  std::vector<const GEOSGeometry*> raw;
  double largest = 0;
  for (const GeosGeometryPtr& part : parts) {
    raw.push_back(part.get());
    largest = std::max(largest, planarArea(part.get()));
  }
  GeosGeometryPtr merged = GeometryOps::unionOf(raw);
  // Leaving here, before the removal below, keeps the target's areas when the union fails.
  if (!merged && !raw.empty()) return {MapError::EmptyResult, {}};
  const std::vector<Figure> polygons = usablePolygons(merged.get(), largest);
  WriteScope scope(state);
  for (const auto& [oid, figure] : own)
    if (!EntityStore::removeEntity(state, scope, oid)) return {scope.abandon(MapError::StorageFailed), {}};
  AddResult result;
  if (!storeAll(state, scope, *target, polygons, &result.oids)) return {scope.abandon(MapError::StorageFailed), {}};
  result.error = scope.commit();
  // After a failed commit these OIDs would name entities that were not stored.
  if (!result.ok()) result.oids.clear();
  return result;
}

// Takes figures of every type, and refuses a name already in use instead of replacing that layer.
qint64 buffer(LibraryState& state, qint64 layerId, double widthMetres, const QString& resultName,
              LayerStorage storage) {
  const LayerRecord* layer = state.layerById(layerId);
  if (!layer || state.layerByName(resultName) || LayerStore::checkName(resultName) != MapError::None) return 0;
  const std::map<qint64, Figure> figures = figuresOf(state, *layer, EntityType::None);
  MapRect bounds;
  for (const auto& [oid, figure] : figures) bounds.include(figure.bounds());
  const bool geographic = layer->projType == ProjType::Geographic;
  // The width is in metres, so geographic figures go to a plane about the middle longitude of them
  // all; otherwise a width of 50 would mean 50 degrees. The same plane must bring the polygons
  // back.
  const LocalProjection plane(bounds.centre().x);
  std::vector<GeosGeometryPtr> parts;
  std::vector<const GEOSGeometry*> raw;
  for (const auto& [oid, figure] : figures) {
    parts.push_back(GeometryOps::toGeos(geographic ? plane.toMetres(figure) : figure));
    raw.push_back(parts.back().get());
  }
  GeosGeometryPtr merged = GeometryOps::unionOf(raw);
  GeosGeometryPtr buffered = GeometryOps::buffer(merged.get(), widthMetres);
  std::vector<Figure> polygons = GeometryOps::polygonsOf(buffered.get());
  if (polygons.empty()) return 0;
  if (geographic)
    for (Figure& polygon : polygons) polygon = plane.toDegrees(polygon);
  WriteScope scope(state);
  LayerRecord* result = makeLayer(state, scope, resultName, *layer, storage, EntityType::Area);
  OidList oids;
  if (!result || !storeAll(state, scope, *result, polygons, &oids)) return 0;
  const qint64 id = result->id;
  return scope.commit() == MapError::None ? id : 0;
}

qint64 copy(LibraryState& state, qint64 layerId, const QString& newName, LayerStorage storage, OidMapping* mapping) {
  const LayerRecord* source = state.layerById(layerId);
  if (!source) return 0;
  WriteScope scope(state);
  LayerRecord* target = LayerStore::create(state, scope, newName, source->kind, source->mapScale, storage);
  if (!target) return 0;
  const LayerRecord before = *target;
  target->projType = source->projType;
  target->title = source->title;
  target->templateId = source->templateId;
  target->legendHidden = source->legendHidden;
  target->bindings = source->bindings;
  // Filled locally first, so the caller's mapping stays untouched unless the commit succeeds.
  OidMapping copied;
  if (!LayerStore::save(state, scope, before, *target) || !copyEntities(state, *source, state, *target, scope, &copied))
    return 0;
  const qint64 id = target->id;
  if (scope.commit() != MapError::None) return 0;
  if (mapping) *mapping = copied;
  return id;
}

bool copyEntities(const LibraryState& from, const LayerRecord& source, LibraryState& to, LayerRecord& target,
                  WriteScope& scope, OidMapping* mapping) {
  const bool sameLibrary = &from == &to;
  const std::set<qint64> oids = source.entities;  // a copy: the target may be the same library's
  for (qint64 oid : oids) {
    const EntityRecord* entity = from.entity(oid);
    // Members of compound entities are simple and are copied in this pass too, which gives them
    // the new OIDs the second pass needs.
    if (!entity || entity->compound) continue;
    QString text;
    qint64 templateId = 0;
    EntityStore::readFields(from, oid, &text, &templateId);
    const qint64 copied = EntityStore::insertFigure(to, scope, target, EntityStore::figureOf(from, oid), text,
                                                    sameLibrary ? templateId : 0);
    if (!copied) return false;
    mapping->add(oid, copied);
  }
  for (qint64 oid : oids) {
    const EntityRecord* entity = from.entity(oid);
    if (!entity || !entity->compound) continue;
    QVector<qint64> members;
    // If members 4 and 5 were copied as 21 and 22, the new compound entity is built over 21 and
    // 22.
    for (qint64 member : entity->members) members.append(mapping->find(member));
    const qint64 copied = EntityStore::insertCompound(to, scope, target, members);
    if (!copied) return false;
    mapping->add(oid, copied);
  }
  return true;
}

}  // namespace mapengine::LayerOverlay
