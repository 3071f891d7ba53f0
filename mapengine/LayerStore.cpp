#include "mapengine/LayerStore.h"

#include "mapengine/EntityStore.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/LibraryStore.h"

namespace mapengine::LayerStore {

namespace {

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
  record.id = state.nextLayerId++;
  record.name = name;
  record.storage = storage;
  record.kind = kind;
  record.mapScale = mapScale;
  state.tracking.startChanges(record);
  if (storage == LayerStorage::Persistent) {
    scope.markStructureChanged();
    record.ogr = Catalog::createFeatureTable(state, name);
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
  for (qint64 oid : layer->entities)
    if (const EntityRecord* entity = state.entity(oid)) removed.emplace_back(oid, *entity);
  if (layer->storage == LayerStorage::Persistent) {
    scope.markStructureChanged();
    state.dropStoredFigures();
    if (!deleteEntityRows(state, layerId) || !Catalog::removeLayer(state, layerId) ||
        !Catalog::dropFeatureTable(state, layer->name))
      return false;
  } else {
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
  scope.onRollback([&state, before] {
    if (LayerRecord* layer = state.layerById(before.id)) *layer = before;
  });
  return after.storage == LayerStorage::Memory || Catalog::saveLayer(state, after, false);
}

}  // namespace mapengine::LayerStore
