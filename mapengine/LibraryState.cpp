#include "mapengine/LibraryState.h"

#include "mapengine/LibraryStore.h"
#include "mapengine/StoredFigures.h"

namespace mapengine {

LibraryState::LibraryState() = default;
LibraryState::~LibraryState() = default;

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

LayerRecord* LibraryState::layerByName(const QString& name) {
  for (auto& [id, layer] : layers)
    if (sameName(layer.name, name)) return &layer;
  return nullptr;
}

LayerRecord* LibraryState::layerById(qint64 id) {
  auto found = layers.find(id);
  return found == layers.end() ? nullptr : &found->second;
}

const EntityRecord* LibraryState::entity(qint64 oid) const {
  auto found = entities.constFind(oid);
  return found == entities.constEnd() ? nullptr : &found.value();
}

MapRecord* LibraryState::mapByName(const QString& name) {
  for (auto& [id, map] : maps)
    if (sameName(map.name, name)) return &map;
  return nullptr;
}

sqlite3* LibraryState::sqlite() const {
  return file ? static_cast<sqlite3*>(file->GetInternalHandle("SQLITE_HANDLE")) : nullptr;
}

void LibraryState::failWrite(const QString& why) {
  scopeFailed = true;
  if (scopeFailure.isEmpty()) scopeFailure = why;
}

OGRLayer* LibraryState::catalogTable(const char* name) const {
  return file ? file->GetLayerByName(name) : nullptr;
}

qint64 LibraryState::topLevel(qint64 oid) const {
  const EntityRecord* record = entity(oid);
  return record && record->parent > 0 ? record->parent : oid;
}

namespace {
// The latest changes a layer lists; a cache further behind reads the layer whole.
constexpr size_t kListedChanges = 4096;
}  // namespace

void LibraryState::noteEntityChange(LayerRecord& layer, qint64 oid) {
  layer.changes = ++changeTick;
  layer.changed.emplace_back(layer.changes, oid);
  while (layer.changed.size() > kListedChanges) {
    layer.changedFrom = layer.changed.front().first;
    layer.changed.pop_front();
  }
}

void LibraryState::startChanges(LayerRecord& layer) {
  layer.changes = ++changeTick;
  layer.changed.clear();
  layer.changedFrom = layer.changes;
}

}  // namespace mapengine

namespace mapengine {

void LibraryState::dropStoredFigures() {
  stored.reset();
}

bool LibraryState::readsUnderWay() const {
  return stored && stored->reading();
}

StoredFigures* LibraryState::storedFigures() const {
  if (!file || scopeDepth > 0) return nullptr;
  sqlite3* db = store ? store->figuresFile(*this) : nullptr;
  if (!db) return nullptr;
  if (!stored || stored->db() != db) stored = std::make_unique<StoredFigures>(db);
  return stored.get();
}

}  // namespace mapengine
