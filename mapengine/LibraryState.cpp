/*
 * Looks up records of an open library, passes requests about figures to its store, and keeps the
 * bookkeeping of nested writes and of changes. A write runs from the outermost enter() through
 * setCommitting() on and off to committed() or rolledBack(), and leave() comes last. Undo and
 * after-commit steps are handed back to the caller; nothing here runs them.
 */
#include "mapengine/LibraryState.h"

#include "common/core/helpers/Invariant.h"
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

// The pointer leads into the hash itself, so it must not be kept across an insertion or removal,
// which may move the entries.
const EntityRecord* LibraryState::entity(qint64 oid) const {
  auto found = entities.constFind(oid);
  return found == entities.constEnd() ? nullptr : &found.value();
}

MapRecord* LibraryState::mapByName(const QString& name) {
  for (auto& [id, map] : maps)
    if (sameName(map.name, name)) return &map;
  return nullptr;
}

GDALDataset* LibraryState::dataset() const {
  return store ? store->dataset() : nullptr;
}

OGRLayer* LibraryState::catalogTable(const char* name) const {
  GDALDataset* file = dataset();
  return file ? file->GetLayerByName(name) : nullptr;
}

// Climbs one level only, and gives an OID that is not in the index back unchanged.
qint64 LibraryState::topLevel(qint64 oid) const {
  const EntityRecord* record = entity(oid);
  return record && record->parent > 0 ? record->parent : oid;
}

namespace {
// The latest changes a layer lists; a cache further behind reads the layer whole.
constexpr size_t kListedChanges = 4096;
}  // namespace

// Ticks come from one counter shared by the layers, so a layer's counts rise but may skip numbers.
// The list is complete for a cache whose count is at least changedFrom. Say a layer starts at 10
// and takes ticks 11 to 4107: the 4097th entry pushes out 11 and changedFrom becomes 11, so a
// cache at 11 can still catch up from the list, while one at 10 cannot.
void ChangeTracking::noteEntityChange(LayerRecord& layer, qint64 oid) {
  layer.changes = nextTick();
  layer.changed.emplace_back(layer.changes, oid);
  while (layer.changed.size() > kListedChanges) {
    layer.changedFrom = layer.changed.front().first;
    layer.changed.pop_front();
  }
}

void ChangeTracking::startChanges(LayerRecord& layer) {
  layer.changes = nextTick();
  layer.changed.clear();
  layer.changedFrom = layer.changes;
}

}  // namespace mapengine

namespace mapengine {

void LibraryState::dropStoredFigures() {
  if (store) store->dropStoredFigures();
}

bool LibraryState::readsUnderWay() const {
  return store && store->readsUnderWay();
}

void LibraryState::bringUpFigures() {
  if (!dataset() || write.open() || readsUnderWay()) return;
  store->bringUpFigures(*this);
}

StoredFigures* LibraryState::storedFigures() const {
  if (!dataset() || write.open()) return nullptr;
  return store->storedFigures(*this);
}

// --- write scopes ---

bool WriteState::enter() {
  MRR_INVARIANT(mDepth >= 0, "the depth of write scopes is never negative");
  // The depth rises for nested scopes too, so each enter() needs its leave(), whatever it
  // returned. Only the step from 0 to 1 clears what the last write left; a nested scope joins the
  // failure and steps already noted.
  if (mDepth++ > 0) return false;
  MRR_INVARIANT(!mCommitting, "no commit is under way when a write begins");
  mFailed = false;
  mFailure.clear();
  mStructureChanged = false;
  mUndo.clear();
  mAfterCommit.clear();
  return true;
}

void WriteState::leave(bool outermost) {
  MRR_INVARIANT(outermost == (mDepth == 1), "write scopes end in the reverse order of their beginning");
  MRR_INVARIANT(!mCommitting, "a scope ends after its commit");
  --mDepth;
}

void WriteState::fail(const QString& why) {
  MRR_INVARIANT(open(), "only an open write fails");
  mFailed = true;
  // A failure noted without a reason leaves this empty, so a later call can still supply one.
  if (mFailure.isEmpty()) mFailure = why;
}

void WriteState::onRollback(Step undo) {
  MRR_INVARIANT(open(), "undo steps belong to an open write");
  mUndo.push_back(std::move(undo));
}

void WriteState::onCommit(Step step) {
  MRR_INVARIANT(open(), "steps after the commit belong to an open write");
  mAfterCommit.push_back(std::move(step));
}

void WriteState::markStructureChanged() {
  MRR_INVARIANT(open(), "only an open write changes the structure");
  mStructureChanged = true;
}

void WriteState::setCommitting(bool on) {
  MRR_INVARIANT(mDepth == 1 && mCommitting != on, "only the outermost scope commits, once");
  mCommitting = on;
}

// Must run before leave(), while the depth is still 1, and after setCommitting(false).
std::vector<WriteState::Step> WriteState::committed() {
  MRR_INVARIANT(mDepth == 1 && !mCommitting, "the outermost scope ends its write");
  mUndo.clear();
  std::vector<Step> steps = std::move(mAfterCommit);
  mAfterCommit.clear();
  return steps;
}

// The undo steps come back in the order they were added; the caller has to run them from the last
// to the first.
WriteState::Rollback WriteState::rolledBack() {
  MRR_INVARIANT(mDepth == 1 && !mCommitting, "the outermost scope ends its write");
  Rollback rollback{std::move(mUndo), mStructureChanged};
  mUndo.clear();
  mAfterCommit.clear();
  mStructureChanged = false;
  return rollback;
}

// --- change tracking ---

void ChangeTracking::noteSeen(qint64 count) {
  MRR_INVARIANT(count >= -1, "a change counter is -1 (unknown) or a count");
  mSeenCount = count;
}

void ChangeTracking::noteCommitted(qint64 count) {
  // Strictly greater, unlike noteSeen(), which may also set the count back to -1: after 7 was
  // seen, a commit at 8 passes and one at 7 breaks the invariant.
  MRR_INVARIANT(count > mSeenCount, "a write raises the counter above every count this program saw");
  mSeenCount = count;
}

quint64 ChangeTracking::nextTick() {
  return ++mChangeTick;
}

void ChangeTracking::setLookInterval(int ms) {
  mLookIntervalMs = std::max(0, ms);
}

bool ChangeTracking::lookDue(bool cheap) const {
  // An interval of 0 makes every look due, since the elapsed time is never below it.
  return cheap || !mLastLook.isValid() || mLastLook.elapsed() >= mLookIntervalMs;
}

}  // namespace mapengine
