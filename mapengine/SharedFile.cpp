#include "mapengine/SharedFile.h"

#include "common/core/db/Connection.h"
#include "mapengine/AttachedAttributes.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/LibraryStore.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/StoredFigures.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace mapengine::SharedFile {

namespace {

// The file's change counter as the connection sees it, or -1; stepResult, when given, gets the
// result of the read (SQLITE_BUSY while another program commits, say).
qint64 dataVersion(sqlite3* db, int* stepResult = nullptr) {
  sqlite3_stmt* raw = nullptr;
  if (!db || sqlite3_prepare_v2(db, "PRAGMA main.data_version", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return -1;
  }
  const SqliteStatementPtr statement(raw);
  const int rc = sqlite3_step(raw);
  if (stepResult) *stepResult = rc;
  return rc == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

void mergeLayerSettings(LibraryState& state, const std::vector<LayerRecord>& rows) {
  for (const LayerRecord& row : rows) {
    LayerRecord* layer = state.layerById(row.id);
    if (!layer) continue;  // a new layer comes with a reopen of the file
    layer->kind = row.kind;
    layer->projType = row.projType;
    layer->mapScale = row.mapScale;
    layer->templateId = row.templateId;
    layer->title = row.title;
    layer->legendHidden = row.legendHidden;
    layer->bindings = row.bindings;
    state.nextLayerId = std::max(state.nextLayerId, row.id + 1);
  }
}

// A persistent layer's entities replaced by another set: each one added or removed is noted, or,
// when they are too many to list, the layer starts its changes anew (drawing caches read it whole).
void replaceLayerEntities(LibraryState& state, LayerRecord& layer, std::set<qint64> now) {
  std::vector<qint64> differ;
  std::set_symmetric_difference(layer.entities.begin(), layer.entities.end(), now.begin(), now.end(),
                                std::back_inserter(differ));
  layer.entities = std::move(now);
  if (differ.size() > 1024) {
    state.tracking.startChanges(layer);
    return;
  }
  for (qint64 oid : differ) state.tracking.noteEntityChange(layer, oid);
}

// The persistent part of the entity index is replaced whole; the memory layers' part stays.
void mergeEntities(LibraryState& state, QHash<qint64, EntityRecord> fromFile) {
  std::map<qint64, std::set<qint64>> byLayer;
  for (auto it = fromFile.cbegin(); it != fromFile.cend(); ++it) {
    byLayer[it->layerId].insert(it.key());
    state.nextOid = std::max(state.nextOid, it.key() + 1);
  }
  for (auto it = state.entities.cbegin(); it != state.entities.cend(); ++it) {
    const LayerRecord* layer = state.layerById(it->layerId);
    if (layer && layer->storage == LayerStorage::Memory) fromFile.insert(it.key(), it.value());
  }
  for (auto& [id, layer] : state.layers)
    if (layer.storage == LayerStorage::Persistent) replaceLayerEntities(state, layer, std::move(byLayer[id]));
  state.entities = std::move(fromFile);
}

// The entities other programs changed, brought into the index: each taken out of where the index
// had it (its layer, its compound entity's members), then put where its row now says. A compound
// entity that stays keeps its members; members that came in take their places by their ordinal.
void applyEntities(LibraryState& state, const std::vector<ChangeCounter::Changed>& changed) {
  QHash<qint64, QVector<qint64>> keptMembers;
  for (const ChangeCounter::Changed& change : changed) {
    const EntityRecord* old = state.entity(change.oid);
    if (!old) continue;
    LayerRecord* layer = state.layerById(old->layerId);
    if (layer && layer->storage == LayerStorage::Memory) continue;  // never a store's (OIDs are unique)
    if (old->parent > 0)
      if (auto parent = state.entities.find(old->parent); parent != state.entities.end())
        parent->members.removeAll(change.oid);
    if (old->compound && change.row && change.row->compound) keptMembers.insert(change.oid, old->members);
    if (layer && !(change.row && change.row->layerId == old->layerId)) {
      layer->entities.erase(change.oid);
      state.tracking.noteEntityChange(*layer, change.oid);
    }
    state.entities.remove(change.oid);
  }
  std::set<qint64> parents;  // compound entities that took members in
  for (const ChangeCounter::Changed& change : changed) {
    if (!change.row || state.entity(change.oid)) continue;
    LayerRecord* layer = state.layerById(change.row->layerId);
    if (!layer || layer->storage != LayerStorage::Persistent) continue;  // a layer that comes with a reopen
    EntityRecord record = *change.row;
    record.members = keptMembers.value(change.oid);
    state.entities.insert(change.oid, record);
    if (layer->entities.insert(change.oid).second) state.tracking.noteEntityChange(*layer, change.oid);
    state.nextOid = std::max(state.nextOid, change.oid + 1);
    if (record.parent > 0) parents.insert(record.parent);
  }
  for (const ChangeCounter::Changed& change : changed) {
    const EntityRecord* member = change.row ? state.entity(change.oid) : nullptr;
    auto parent = member && member->parent > 0 ? state.entities.find(member->parent) : state.entities.end();
    if (parent != state.entities.end() && !parent->members.contains(change.oid)) parent->members.append(change.oid);
  }
  for (qint64 id : parents) {
    auto parent = state.entities.find(id);
    if (parent == state.entities.end()) continue;
    std::sort(parent->members.begin(), parent->members.end(), [&](qint64 a, qint64 b) {
      const EntityRecord* x = state.entity(a);
      const EntityRecord* y = state.entity(b);
      return std::pair(x ? x->ordinal : 0, a) < std::pair(y ? y->ordinal : 0, b);
    });
  }
}

// A catalogue table that could not be read to its end (the store gives no words of its own).
db::DbResult unreadable() {
  return db::DbResult::failure(QString());
}

bool sameLayers(const LibraryState& state, const std::vector<LayerRecord>& rows) {
  std::vector<std::pair<qint64, QString>> inFile;
  for (const LayerRecord& row : rows) inFile.emplace_back(row.id, row.name);
  std::vector<std::pair<qint64, QString>> known;
  for (const auto& [id, layer] : state.layers)
    if (layer.storage == LayerStorage::Persistent) known.emplace_back(id, layer.name);
  return inFile == known;
}

// The entity index brought up to the store: from the list of changed entities when the store lists
// every change since the count this program last saw, else read whole. The store's reason when a
// read fails.
db::DbResult catchUpEntities(LibraryState& state, const ChangeCounter::Head& head) {
  // A file whose data version moved without its counter was written by a program that keeps no list.
  const bool unlisted = !state.store->traits().countsEveryWrite && head.counter == state.tracking.seenCount();
  if (!unlisted && head.lists(state.tracking.seenCount())) {
    const db::ReadResult<std::vector<ChangeCounter::Changed>> changed =
        ChangeCounter::since(state, state.tracking.seenCount());
    if (!changed.ok()) return changed.error();
    applyEntities(state, *changed);
    return db::DbResult::success();
  }
  std::optional<QHash<qint64, EntityRecord>> entities = Catalog::readEntities(state);
  if (!entities) return unreadable();
  mergeEntities(state, std::move(*entities));
  return db::DbResult::success();
}

}  // namespace

WriteLock lockForWrite(LibraryState& state) {
  return state.store->lockForWrite(state);
}

db::ReadResult<Change> catchUp(LibraryState& state) {
  // The data version before the reads: a commit of another program during them is seen next time.
  ChangeCounter::noteLooked(state);
  const db::ReadResult<ChangeCounter::Head> head = ChangeCounter::head(state);
  if (!head.ok()) return head.error();
  if (state.store->traits().countsEveryWrite && head->counter == state.tracking.seenCount()) return Change::None;
  const std::optional<std::vector<LayerRecord>> layers = Catalog::readLayerRows(state);
  if (!layers) return unreadable();
  if (!sameLayers(state, *layers)) return Change::Layers;
  const std::optional<Catalog::LibraryRows> library = Catalog::readLibraryRows(state);
  std::optional<std::map<qint64, MapTemplate>> templates = Catalog::readTemplates(state);
  if (!library || !templates) return unreadable();
  if (const db::DbResult entities = catchUpEntities(state, *head); !entities) return entities;
  state.storedNextOid = library->nextOid;
  state.storedNextLayerId = library->nextLayerId;
  state.nextOid = std::max(state.nextOid, library->nextOid);
  state.nextLayerId = std::max(state.nextLayerId, library->nextLayerId);
  mergeLayerSettings(state, *layers);
  state.templates = std::move(*templates);
  state.tracking.noteSeen(head->counter);
  state.store->forgetReads(state);
  return Change::Rows;
}

db::ReadResult<Change> catchUpOutside(LibraryState& state) {
  if (!state.store->outsideWrites(state)) return Change::None;
  const db::ReadResult<bool> moved = ChangeCounter::moved(state);
  if (!moved.ok()) return moved.error();
  if (!*moved) return Change::None;
  const OneRead reading(state);
  return catchUp(state);
}

OneRead::OneRead(LibraryState& state) : mRead(state.store->oneRead(state)) {}

VersionWatch::VersionWatch(const QString& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  mDb.reset(raw);
  if (rc == SQLITE_OK) mVersion = look();
}

qint64 VersionWatch::look() const {
  int rc = SQLITE_ERROR;
  const qint64 version = dataVersion(mDb.get(), &rc);
  if (version >= 0) return version;
  return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED ? kBusy : kUnreadable;
}

bool VersionWatch::changed() {
  const qint64 before = mVersion;
  mVersion = look();
  if (before == kUnreadable || mVersion == kUnreadable) return false;
  return before == kBusy || mVersion != before;  // a busy file: another program was committing
}

void noteSeen(LibraryState& state) {
  ChangeCounter::noteLooked(state);
  const db::ReadResult<ChangeCounter::Head> head = ChangeCounter::head(state);
  state.tracking.noteSeen(head.ok() ? head->counter : -1);
}

void endReads(LibraryState& state) {
  state.dropStoredFigures();
  GDALDataset* file = state.dataset();
  if (!file) return;
  for (int i = 0; i < file->GetLayerCount(); ++i) file->GetLayer(i)->ResetReading();
}

}  // namespace mapengine::SharedFile
