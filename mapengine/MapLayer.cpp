/*
 * Serves one layer of a library through a library handle and a layer id, looking the record up
 * again in each call instead of keeping a pointer. Setting changes run through changeLayer and new
 * simple figures through storeFigures; both work inside a WriteScope that ends in a commit or is
 * abandoned on a failed save. Searches by place go to LayerQuery, and operations that combine,
 * buffer or copy layers go to LayerOverlay. Passes over the whole layer share forEachFigureRead,
 * which picks the source of the figures.
 */
#include "mapengine/MapLayer.h"

#include "mapengine/EntityStore.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/LayerOverlay.h"
#include "mapengine/LayerQuery.h"
#include "mapengine/LayerStore.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryStore.h"
#include "mapengine/StoredFigures.h"
#include "mapengine/WriteScope.h"

#include <algorithm>
#include <limits>

namespace mapengine {

namespace {

/// Runs a change of a layer's settings as one write.
template <typename Change>
MapOutcome changeLayer(int handle, qint64 id, Change&& change) {
  LibraryState* state = LibraryAccess::writeState(handle);
  LayerRecord* layer = state ? state->layerById(id) : nullptr;
  // A missing library and a missing layer give the same error, and both are ruled out before the
  // read-only flag is looked at.
  if (!state || !layer) return MapError::NoSuchLayer;
  if (state->readOnly) return MapError::ReadOnly;
  WriteScope scope(*state, LayerStore::lockFor(*layer));
  // The copy must be taken before the change runs, because the change writes straight into the
  // live record and save needs the old and the new state side by side.
  const LayerRecord before = *layer;
  change(*layer);
  if (!LayerStore::save(*state, scope, before, *layer)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

/// Stores checked figures as new entities of a layer, all in one write.
AddResult storeFigures(int handle, qint64 id, const std::vector<Figure>& figures, const QString& text = {}) {
  AddResult result;
  LibraryState* state = LibraryAccess::writeState(handle);
  LayerRecord* layer = state ? state->layerById(id) : nullptr;
  if (!state || !layer) return {MapError::NoSuchLayer, {}};
  if (state->readOnly) return {MapError::ReadOnly, {}};
  // The whole batch is checked before the write scope opens, so one bad figure refuses all of them
  // with nothing written.
  for (const Figure& figure : figures)
    if (MapError error = GeometryOps::checkFigure(figure); error != MapError::None) return {error, {}};
  WriteScope scope(*state);
  for (const Figure& figure : figures) {
    const qint64 oid = EntityStore::insertFigure(*state, scope, *layer, figure, text);
    // An id of 0 means the insert failed. The scope is abandoned with the figures inserted before
    // it, and the ids gathered so far are not returned.
    if (!oid) return {scope.abandon(MapError::StorageFailed), {}};
    result.oids.add(oid);
  }
  result.error = scope.commit();
  // Ids handed out during a write that did not commit must not reach the caller.
  if (!result.ok()) result.oids.clear();
  return result;
}

}  // namespace

MapLibrary* MapLayer::library() const {
  return LibraryAccess::library(mHandle);
}

// Null when the library has no state or the layer id is unknown to it. Callers test the result and
// use it within the same call.
LayerRecord* MapLayer::record() const {
  LibraryState* state = LibraryAccess::state(mHandle);
  return state ? state->layerById(mId) : nullptr;
}

bool MapLayer::isValid() const {
  return record() != nullptr;
}

QString MapLayer::name() const {
  const LayerRecord* layer = record();
  return layer ? layer->name : QString();
}

EntityType MapLayer::kind() const {
  const LayerRecord* layer = record();
  return layer ? layer->kind : EntityType::None;
}

// A missing layer reports Memory, the same answer as a real memory layer, so use isValid() to tell
// them apart. The Geographic default of projType() has the same ambiguity.
LayerStorage MapLayer::storage() const {
  const LayerRecord* layer = record();
  return layer ? layer->storage : LayerStorage::Memory;
}

ProjType MapLayer::projType() const {
  const LayerRecord* layer = record();
  return layer ? layer->projType : ProjType::Geographic;
}

// Only the coordinate kind in the record is set here; no coordinates are converted.
MapOutcome MapLayer::setProjType(ProjType type) {
  return changeLayer(mHandle, mId, [&](LayerRecord& layer) { layer.projType = type; });
}

double MapLayer::mapScale() const {
  const LayerRecord* layer = record();
  return layer ? layer->mapScale : 0;
}

MapOutcome MapLayer::setMapScale(double scale) {
  return changeLayer(mHandle, mId, [&](LayerRecord& layer) { layer.mapScale = scale; });
}

QString MapLayer::title() const {
  const LayerRecord* layer = record();
  return layer ? layer->title : QString();
}

MapOutcome MapLayer::setTitle(const QString& title) {
  return changeLayer(mHandle, mId, [&](LayerRecord& layer) { layer.title = title; });
}

qint64 MapLayer::templateId() const {
  const LayerRecord* layer = record();
  return layer ? layer->templateId : 0;
}

MapOutcome MapLayer::setTemplateId(qint64 templateId) {
  return changeLayer(mHandle, mId, [&](LayerRecord& layer) { layer.templateId = templateId; });
}

bool MapLayer::legendHidden() const {
  const LayerRecord* layer = record();
  return layer && layer->legendHidden;
}

MapOutcome MapLayer::setLegendHidden(bool hidden) {
  return changeLayer(mHandle, mId, [&](LayerRecord& layer) { layer.legendHidden = hidden; });
}

QStringList MapLayer::componentTemplateNames() const {
  QStringList names;
  // A binding stored under an empty template name is left out of the list, though attributeTable()
  // and keyField() still find it when asked with an empty name.
  if (const LayerRecord* layer = record())
    for (auto it = layer->bindings.begin(); it != layer->bindings.end(); ++it)
      if (!it.key().isEmpty()) names.append(it.key());
  return names;
}

QString MapLayer::attributeTable(const QString& templateName) const {
  const LayerRecord* layer = record();
  // An unknown template name yields a default binding, so the result is an empty string, as for a
  // missing layer.
  return layer ? layer->bindings.value(templateName).table : QString();
}

QString MapLayer::keyField(const QString& templateName) const {
  const LayerRecord* layer = record();
  return layer ? layer->bindings.value(templateName).keyField : QString();
}

MapOutcome MapLayer::bindAttributeTable(const QString& templateName, const QString& table, const QString& keyField) {
  return changeLayer(mHandle, mId, [&](LayerRecord& layer) {
    // An empty table name removes the binding. Otherwise the insert replaces whatever was bound to
    // that template name before.
    if (table.isEmpty())
      layer.bindings.remove(templateName);
    else
      layer.bindings.insert(templateName, {table, keyField});
  });
}

int MapLayer::entityCount() const {
  const LayerRecord* layer = record();
  LibraryState* state = LibraryAccess::state(mHandle);
  // This counts the result of a type query, while allEntityCount() takes the size of the layer's
  // own entity collection, so the two need not agree.
  return layer && state ? LayerQuery::entitiesOfType(*state, *layer, EntityType::None).count() : 0;
}

int MapLayer::allEntityCount() const {
  const LayerRecord* layer = record();
  return layer ? int(layer->entities.size()) : 0;
}

// Cuts one run of points into consecutive rings and makes each ring an area entity of its own,
// never a hole. With sizes 4 and 3, points 0 to 3 form the first area and points 4 to 6 the
// second. Points beyond the last ring are ignored.
AddResult MapLayer::addPolygons(const PointList& points, const QVector<int>& ringSizes) {
  std::vector<Figure> figures;
  size_t start = 0;
  for (int size : ringSizes) {
    // The sign is tested first because a negative size would turn into a huge unsigned number in
    // the sum. Returning here stores nothing, since figures are only gathered in this loop. A size
    // of 0 passes and leaves the empty ring to checkFigure.
    if (size < 0 || start + size_t(size) > points.points().size()) return {MapError::InvalidGeometry, {}};
    Ring ring(points.points().begin() + qsizetype(start), points.points().begin() + qsizetype(start + size_t(size)));
    figures.push_back(Figure::area(std::move(ring)));
    start += size_t(size);
  }
  // Reached when no ring sizes were given, whatever points came with them.
  if (figures.empty()) return {MapError::TooFewPoints, {}};
  return storeFigures(mHandle, mId, figures);
}

AddResult MapLayer::addFigure(const Figure& figure, const QString& text) {
  // Rings are closed on a copy, so the caller's figure stays as it was.
  Figure closed = figure;
  for (Polygon& polygon : closed.polygons) {
    closeRing(polygon.outer);
    for (Ring& hole : polygon.holes) closeRing(hole);
  }
  // One simple area entity holds exactly one polygon, so an area with none or with several is
  // refused. Grouping areas is the job of createCompound().
  if (closed.type == EntityType::Area && closed.polygons.size() != 1) return {MapError::InvalidGeometry, {}};
  return storeFigures(mHandle, mId, {closed}, text);
}

AddResult MapLayer::addPoint(const MapPoint& point, const QString& text) {
  return addFigure(Figure::point(point), text);
}

AddResult MapLayer::addLine(const PointList& points) {
  return addFigure(Figure::line(points.points()));
}

AddResult MapLayer::createCompound(const OidList& members) {
  LibraryState* state = LibraryAccess::writeState(mHandle);
  LayerRecord* layer = record();
  if (!state || !layer) return {MapError::NoSuchLayer, {}};
  if (state->readOnly) return {MapError::ReadOnly, {}};
  // An empty member list shares the error code used for figures with too few points.
  if (members.isEmpty()) return {MapError::TooFewPoints, {}};
  for (qint64 oid : members.values()) {
    const EntityRecord* entity = state->entity(oid);
    if (!entity) return {MapError::NoSuchEntity, {}};
    // A member must be a simple area of this layer, not yet in another compound, and listed once.
    // For members 5, 7, 5 the count of 5 is 2, so the first member is already refused. The count
    // rescans the list for each member, which makes the cost grow with the square of its length.
    if (entity->layerId != layer->id || entity->compound || entity->parent > 0 || entity->type != EntityType::Area ||
        members.values().count(oid) > 1)
      return {MapError::WrongLayer, {}};
  }
  WriteScope scope(*state);
  const qint64 oid = EntityStore::insertCompound(*state, scope, *layer, members.values());
  if (!oid) return {scope.abandon(MapError::StorageFailed), {}};
  const MapOutcome error = scope.commit();
  // The new id is passed on only when the commit succeeded.
  return error == MapError::None ? AddResult{error, {oid}} : AddResult{error, {}};
}

OidList MapLayer::entitiesOfType(EntityType type) {
  LibraryState* state = LibraryAccess::readState(mHandle);
  const LayerRecord* layer = record();
  return state && layer ? LayerQuery::entitiesOfType(*state, *layer, type) : OidList();
}

quint64 MapLayer::changeCount() const {
  const LayerRecord* layer = record();
  return layer ? layer->changes : 0;
}

std::optional<std::vector<qint64>> MapLayer::changedSince(quint64 count) const {
  const LayerRecord* layer = record();
  // The answer is only possible for counts the change log covers. With changedFrom 10 and changes
  // 15, counts 10 to 15 are answered, while 9 and 16 give nullopt. That differs from an empty
  // list, which means nothing changed.
  if (!layer || count < layer->changedFrom || count > layer->changes) return std::nullopt;
  std::vector<qint64> oids;
  // Walks back from the newest entry and stops at the first one not above the count, which relies
  // on the log being in ascending order. For count 12 with changes 13, 14 and 15 logged, those
  // three are collected.
  for (auto it = layer->changed.rbegin(); it != layer->changed.rend() && it->first > count; ++it)
    oids.push_back(it->second);
  // An entity changed several times has several log entries; sorting brings them together so that
  // unique can drop the repeats.
  std::sort(oids.begin(), oids.end());
  oids.erase(std::unique(oids.begin(), oids.end()), oids.end());
  return oids;
}

std::map<qint64, Figure> MapLayer::figuresOf(const std::vector<qint64>& oids) const {
  LibraryState* state = LibraryAccess::state(mHandle);
  const LayerRecord* layer = record();
  std::map<qint64, Figure> figures;
  if (!state || !layer) return figures;
  std::vector<qint64> simple;
  for (qint64 oid : oids) {
    // Ids that are not in this layer are passed over without an error, and so are compounds, which
    // means the result may hold fewer entries than were asked for.
    const EntityRecord* entity = layer->entities.count(oid) ? state->entity(oid) : nullptr;
    if (entity && !entity->compound) simple.push_back(oid);
  }
  if (StoredFigures* stored = state->storedFigures()) {
    // The Read object has to live across the byOid call. If that call gives no map, the figures
    // are fetched one by one below.
    const StoredFigures::Read read(stored);
    if (std::optional<std::map<qint64, Figure>> found = stored->byOid(*layer, simple)) return std::move(*found);
  }
  for (qint64 oid : simple)
    if (Figure figure = EntityStore::figureOf(*state, oid); !figure.isEmpty()) figures.emplace(oid, std::move(figure));
  return figures;
}

std::map<qint64, Figure> MapLayer::figuresIn(const MapRect& rect) {
  LibraryState* state = LibraryAccess::readState(mHandle);
  const LayerRecord* layer = record();
  return state && layer ? LayerQuery::figuresInRect(*state, *layer, rect) : std::map<qint64, Figure>();
}

bool MapLayer::forEachFigure(const std::function<void(qint64 oid, const Figure& figure)>& visit) {
  return forEachFigureRead(
      [&](StoredFigures& stored, const LayerRecord& layer, bool& started) {
        return stored.forEach(layer, [&](qint64 oid, const Figure& figure) {
          // Set before the visitor runs, so that even a pass broken after its first figure counts
          // as started.
          started = true;
          visit(oid, figure);
        });
      },
      visit);
}

bool MapLayer::forEachFlatFigure(const std::function<void(qint64 oid, const FlatFigure& figure)>& visit) {
  // Reused for every figure when they do not come flat from the file, so a visitor must copy what
  // it wants to keep beyond its call.
  FlatFigure flat;
  return forEachFigureRead(
      [&](StoredFigures& stored, const LayerRecord& layer, bool& started) {
        return stored.forEachFlat(layer, [&](qint64 oid, const FlatFigure& figure) {
          started = true;
          visit(oid, figure);
        });
      },
      [&](qint64 oid, const Figure& figure) {
        flat.assign(figure);
        visit(oid, flat);
      });
}

// The file's rows read straight (readStored), else the store's own pass, else every figure of the
// layer's envelope.
bool MapLayer::forEachFigureRead(
    const std::function<bool(StoredFigures& stored, const LayerRecord& layer, bool& started)>& readStored,
    const std::function<void(qint64 oid, const Figure& figure)>& visit) {
  LibraryState* state = LibraryAccess::readState(mHandle);
  const LayerRecord* layer = record();
  // A missing layer counts as a complete pass over nothing, so true does not prove that the layer
  // exists.
  if (!state || !layer) return true;
  if (StoredFigures* stored = state->storedFigures()) {
    // Separates a read that failed before handing out anything, which may fall through to another
    // source, from one that broke midway, where a second pass would visit the same figures twice.
    bool started = false;
    bool whole = false;
    {
      // The inner block ends this read before any fallback below starts.
      const StoredFigures::Read read(stored);
      whole = readStored(*stored, *layer, started);
    }
    // Failed part way: the caller drops what it was handed and asks again (a file found damaged is
    // then no longer read).
    if (whole || started) return whole;
  }
  // While the library still has a reader for stored figures, the store's own pass is skipped and
  // the envelope query does the work.
  if (state->storedFigures()) {
    // The file could not be read this way: the envelope's figures below.
  } else if (const std::optional<bool> whole =
                 state->store ? state->store->forEachFigure(*state, *layer, visit) : std::nullopt) {
    // Any answer from the store is final, even false. Only nullopt, or having no store, leads on
    // to the envelope query.
    return *whole;
  }
  // A quarter of the largest double keeps the width of the rectangle finite: from -big to big is
  // half the maximum, whereas using the full maximum would overflow to infinity.
  constexpr double big = std::numeric_limits<double>::max() / 4;
  // The figures are all gathered in a map before the first visit, so this path needs memory for
  // the whole layer and visits in ascending id order.
  for (const auto& [oid, figure] : LayerQuery::figuresInRect(*state, *layer, {-big, -big, big, big, false}))
    visit(oid, figure);
  return true;
}

qint64 MapLayer::entityAt(const MapPoint& point, double toleranceMetres) {
  LibraryState* state = LibraryAccess::readState(mHandle);
  const LayerRecord* layer = record();
  // 0 is also the answer when the library or the layer is gone.
  return state && layer ? LayerQuery::entityAt(*state, *layer, point, toleranceMetres) : 0;
}

OidList MapLayer::selectInArea(const Figure& area, SelectMode mode, EntityType type) {
  LibraryState* state = LibraryAccess::readState(mHandle);
  const LayerRecord* layer = record();
  return state && layer ? LayerQuery::selectInArea(*state, *layer, area, mode, type) : OidList();
}

OidList MapLayer::selectInRange(const MapPoint& centre, double radiusMetres, EntityType type) {
  LibraryState* state = LibraryAccess::readState(mHandle);
  const LayerRecord* layer = record();
  return state && layer ? LayerQuery::selectInRange(*state, *layer, centre, radiusMetres, type) : OidList();
}

OverlayResult MapLayer::intersectWith(const MapLayer& other) const {
  LibraryState* state = LibraryAccess::state(mHandle);
  // Layer ids are looked up in a single library state, so both layers must come from the same
  // library handle.
  if (!state || !record() || other.mHandle != mHandle || !other.record()) return {MapError::NoSuchLayer, {}, {}};
  if (state->readOnly) return {MapError::ReadOnly, {}, {}};
  return LayerOverlay::intersect(*state, mId, other.mId);
}

AddResult MapLayer::unionWith(const MapLayer& other) {
  LibraryState* state = LibraryAccess::writeState(mHandle);
  if (!state || !record() || other.mHandle != mHandle || !other.record()) return {MapError::NoSuchLayer, {}};
  if (state->readOnly) return {MapError::ReadOnly, {}};
  return LayerOverlay::unite(*state, mId, other.mId);
}

MapLayer MapLayer::buffer(double widthMetres, const QString& resultName, LayerStorage storage) const {
  LibraryState* state = LibraryAccess::state(mHandle);
  // There is no error code here: a missing layer, a read-only library and a failed buffer all come
  // back as an invalid layer.
  if (!state || !record() || state->readOnly) return {};
  const qint64 id = LayerOverlay::buffer(*state, mId, widthMetres, resultName, storage);
  return id ? MapLayer(mHandle, id) : MapLayer();
}

MapLayer MapLayer::copyAs(const QString& newName, LayerStorage storage, OidMapping* mapping) const {
  LibraryState* state = LibraryAccess::state(mHandle);
  // When the copy is refused at this point, the caller's mapping is left untouched.
  if (!state || !record() || state->readOnly) return {};
  const qint64 id = LayerOverlay::copy(*state, mId, newName, storage, mapping);
  return id ? MapLayer(mHandle, id) : MapLayer();
}

}  // namespace mapengine
