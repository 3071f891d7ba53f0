/*
 * Creates, drops, saves and orders the layers in state.layers, both those kept in the file and
 * those kept only in memory. A change touches the table behind the layer as well as the records in
 * LibraryState, so create, drop and save give WriteScope callbacks that put the records back on a
 * rollback. File tables and catalogue rows go through Catalog, memory tables through EntityStore.
 * inOrder works from the ids alone, so memoryLayerId, which builds an id, and placeOf, which takes
 * it apart, must change together.
 */
#include "mapengine/LayerStore.h"

#include "mapengine/EntityStore.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/LibraryStore.h"

#include <algorithm>
#include <utility>

namespace mapengine::LayerStore {

namespace {

// Memory layers' ids: kMemoryIds + (the sequence's next id when it was made) * kMemoryPerPlace + the
// number of memory layers made before it in the session.
constexpr qint64 kMemoryIds = qint64(1) << 62;
// The sum in memoryLayerId fits a qint64 while nextLayerId is below 2^38, because 2^38 * 2^24 uses
// up the 2^62 left above kMemoryIds.
constexpr qint64 kMemoryPerPlace = qint64(1) << 24;

qint64 memoryLayerId(LibraryState& state) {
  for (;;) {
    const qint64 id = kMemoryIds + state.nextLayerId * kMemoryPerPlace + state.memoryLayersMade++ % kMemoryPerPlace;
    // The counter moves on at each try and its remainder wraps after 2^24, so an id that a layer
    // still holds is passed over here.
    if (!state.layerById(id)) return id;
  }
}

// Where a layer stands in the library's order: a persistent layer by its id, a memory layer just
// before the persistent id the sequence would have given next when it was made.
std::pair<qint64, qint64> placeOf(const LayerRecord& layer) {
  // The second number is larger than any remainder a memory layer can have. A memory layer made
  // with nextLayerId 5 and counter 2 gets {5, 2}: after persistent layer 4, before persistent
  // layer 5 with {5, 16777216}.
  if (layer.storage == LayerStorage::Persistent || layer.id < kMemoryIds) return {layer.id, kMemoryPerPlace};
  const qint64 made = layer.id - kMemoryIds;
  return {made / kMemoryPerPlace, made % kMemoryPerPlace};
}

bool deleteEntityRows(LibraryState& state, qint64 layerId) {
  const LibraryStore::Failure failure = state.store->deleteEntityRows(state, layerId);
  if (failure) state.write.fail(*failure);
  return !failure;
}

}  // namespace

MapError checkName(const QString& name) {
  if (name.trimmed().isEmpty()) return MapError::InvalidName;
  for (const char* reserved : {"gpkg_", "rtree_", "sqlite_", "mapengine_"})
    if (name.startsWith(QLatin1String(reserved), Qt::CaseInsensitive)) return MapError::InvalidName;
  return MapError::None;
}

LayerRecord* create(LibraryState& state, WriteScope& scope, const QString& name, EntityType kind, double mapScale,
                    LayerStorage storage) {
  if (checkName(name) != MapError::None || state.layerByName(name)) return nullptr;
  LayerRecord record;
  record.id = storage == LayerStorage::Persistent ? state.nextLayerId++ : memoryLayerId(state);
  record.name = name;
  record.storage = storage;
  record.kind = kind;
  record.mapScale = mapScale;
  state.tracking.startChanges(record);
  if (storage == LayerStorage::Persistent) {
    scope.markStructureChanged();
    record.ogr = Catalog::createFeatureTable(state, name);
    // A table without its catalogue row counts as a failure too; clearing ogr sends both cases
    // through the one exit below.
    if (!record.ogr || !Catalog::saveLayer(state, record, true)) record.ogr = nullptr;
  } else {
    record.ogr = EntityStore::createMemoryTable(state, record.id);
    if (record.ogr) scope.onRollback([&state, id = record.id] { EntityStore::dropMemoryTable(state, id); });
  }
  if (!record.ogr) return nullptr;  // the driver's message says why (WriteScope::abandon)
  const qint64 id = record.id;
  auto [it, inserted] = state.layers.emplace(id, std::move(record));
  scope.onRollback([&state, id] { state.layers.erase(id); });
  return &it->second;
}

bool drop(LibraryState& state, WriteScope& scope, qint64 layerId) {
  LayerRecord* layer = state.layerById(layerId);
  if (!layer) return true;
  std::vector<std::pair<qint64, EntityRecord>> removed;
  // Copied now, while the layer still lists its OIDs, because the rollback needs the full records
  // after they have left state.entities.
  for (qint64 oid : layer->entities)
    if (const EntityRecord* entity = state.entity(oid)) removed.emplace_back(oid, *entity);
  if (layer->storage == LayerStorage::Persistent) {
    scope.markStructureChanged();
    state.dropStoredFigures();
    if (!deleteEntityRows(state, layerId) || !Catalog::removeLayer(state, layerId) ||
        !Catalog::dropFeatureTable(state, layer->name))
      return false;
  } else {
    // The memory table goes only on commit, so a record put back by a rollback still has its
    // table. The records themselves are removed below, after the file calls, so a refusal by the
    // file leaves them in place.
    scope.onCommit([&state, layerId] { EntityStore::dropMemoryTable(state, layerId); });
  }
  for (const auto& [oid, entity] : removed) state.entities.remove(oid);
  LayerRecord saved = std::move(*layer);
  state.layers.erase(layerId);
  scope.onRollback([&state, removed, saved]() mutable {
    for (const auto& [oid, entity] : removed) state.entities.insert(oid, entity);
    state.layers.emplace(saved.id, saved);
  });
  return true;
}

bool save(LibraryState& state, WriteScope& scope, const LayerRecord& before, const LayerRecord& after) {
  // Registered before the row is written, so a failed saveLayer is covered too. The layer is
  // looked up again by id because it may have been erased by then.
  scope.onRollback([&state, before] {
    if (LayerRecord* layer = state.layerById(before.id)) *layer = before;
  });
  return after.storage == LayerStorage::Memory || Catalog::saveLayer(state, after, false);
}

std::vector<const LayerRecord*> inOrder(const LibraryState& state) {
  std::vector<const LayerRecord*> ordered;
  ordered.reserve(state.layers.size());
  for (const auto& [id, layer] : state.layers) ordered.push_back(&layer);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const LayerRecord* a, const LayerRecord* b) { return placeOf(*a) < placeOf(*b); });
  return ordered;
}

WriteScope::Lock lockFor(const LayerRecord& layer) {
  return layer.storage == LayerStorage::Memory ? WriteScope::Lock::Nothing : WriteScope::Lock::File;
}

}  // namespace mapengine::LayerStore
