#include "mapengine/WriteScope.h"

#include "common/core/db/BusyWait.h"
#include "common/core/helpers/Invariant.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/LibraryStore.h"
#include "mapengine/SharedFile.h"

#include <QElapsedTimer>
#include <QThread>

namespace mapengine {

WriteScope::WriteScope(LibraryState& state, Lock lock) : mState(state) {
  mOutermost = state.write.enter();
  if (!mOutermost) {
    mStarted = lock == Lock::Nothing || !state.write.memoryOnly();
    MRR_INVARIANT(mStarted, "no write of the store opens inside a write of memory state alone");
    if (!mStarted) state.write.fail(QStringLiteral("图库的写入不能在临时图层的写入之内进行"));
    return;
  }
  state.write.setMemoryOnly(lock == Lock::Nothing);
  if (lock == Lock::Nothing) {
    mStarted = true;
    return;
  }
  mStarted = mStoreBegun = state.dataset() && begin(lock);
  if (mStarted) mHeld.take();
  if (!mStarted) state.write.fail();
}

bool WriteScope::begin(Lock lock) {
  mWithAttributes = lock == Lock::FileAndAttributes;
  if (const LibraryStore::Failure failure = mState.store->beginWrite(mState, mWithAttributes)) {
    mState.write.fail(*failure);
    return false;
  }
  if (takeLock() && catchUp()) return true;
  mState.store->endWrite(mState, false);
  return false;
}

// Takes the write lock before anything is read. A read of this program still open makes SQLite refuse
// at once instead of waiting: the reads are ended and the lock asked for again, within the same bound.
bool WriteScope::takeLock() {
  db::BusyWatch watch;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const WriteLock lock = SharedFile::lockForWrite(mState);
    if (lock.taken) return true;
    if (!lock.busy || lock.waitedOut || waited.elapsed() >= mState.busyTimeoutMs) {
      mState.write.fail(lock.failure);
      return false;
    }
    mState.store->endWrite(mState, false);
    SharedFile::endReads(mState);
    QThread::msleep(5);
    if (const LibraryStore::Failure failure = mState.store->beginWrite(mState, mWithAttributes)) {
      mState.write.fail(*failure);
      return false;
    }
  }
}

// Under the lock: what other programs committed since this one last looked comes into memory first.
bool WriteScope::catchUp() {
  const db::ReadResult<bool> moved = ChangeCounter::moved(mState);
  if (moved.ok() && !*moved) return prepareChanges();
  const db::ReadResult<SharedFile::Change> change = moved.ok() ? SharedFile::catchUp(mState) : moved.error();
  if (!change.ok()) {
    mState.write.fail(QStringLiteral("图库无法读取：%1").arg(change.error().message));
    return false;
  }
  if (*change != SharedFile::Change::Layers) return prepareChanges();
  mLayersChanged = true;
  mState.reloadPending = true;
  mState.write.fail(QStringLiteral("图库的图层已被其他程序改变"));
  return false;
}

bool WriteScope::prepareChanges() {
  const std::optional<QString> failure = ChangeCounter::prepare(mState);
  if (failure) mState.write.fail(*failure);
  return !failure;
}

WriteScope::~WriteScope() {
  if (!mDone) {
    mState.write.fail();
    if (mOutermost) rollback();
  }
  mState.write.leave(mOutermost);
}

void WriteScope::onRollback(std::function<void()> undo) {
  mState.write.onRollback(std::move(undo));
}

void WriteScope::onCommit(std::function<void()> step) {
  mState.write.onCommit(std::move(step));
}

void WriteScope::markStructureChanged() {
  mState.write.markStructureChanged();
}

MapOutcome WriteScope::commit() {
  if (!mOutermost) {
    mDone = true;
    return mState.write.failed() ? MapOutcome(MapError::StorageFailed, reason()) : MapOutcome();
  }
  if (mState.write.failed() || !mStarted) return abandon(MapError::StorageFailed);
  if (mState.write.memoryOnly()) {
    mDone = true;
    for (auto& step : mState.write.committed()) step();
    return MapError::None;
  }
  if (!Catalog::saveSequences(mState)) return abandon(MapError::StorageFailed);
  // The write raises the library's change counter, by which other programs see it.
  const db::ReadResult<qint64> counter = ChangeCounter::raise(mState);
  if (!counter.ok()) {
    mState.write.fail(counter.error().message);
    return abandon(MapError::StorageFailed);
  }
  mDone = true;
  db::BusyWatch watch;  // the commit waits for other programs' reads to end
  mState.write.setCommitting(true);
  const LibraryStore::Failure refused = mState.store->endWrite(mState, true);
  mState.write.setCommitting(false);
  if (refused) {
    mState.write.fail(*refused);
    return abandon(MapError::StorageFailed);
  }
  mHeld.release();
  mState.tracking.noteCommitted(*counter);  // under the lock this program has seen every commit before it
  mState.storedNextOid = mState.nextOid;
  mState.storedNextLayerId = mState.nextLayerId;
  for (auto& step : mState.write.committed()) step();
  return MapError::None;
}

MapOutcome WriteScope::abandon(MapError flag) {
  mDone = true;
  if (mOutermost) return {flag, rollback()};
  mState.write.fail();
  return {flag, reason()};
}

QString WriteScope::reason() const {
  const QString message = GdalErrorScope::lastMessage();
  return message.isEmpty() ? mState.write.failure() : message;
}

QString WriteScope::rollback() {
  mDone = true;
  const QString why = reason();
  if (mStoreBegun && mState.dataset()) mState.store->endWrite(mState, false);
  mHeld.release();
  mStarted = mStoreBegun = false;
  const WriteState::Rollback undone = mState.write.rolledBack();
  for (auto it = undone.undo.rbegin(); it != undone.undo.rend(); ++it) (*it)();
  if (undone.structureChanged && mState.reloadFile) mState.reloadFile();
  return why;
}

}  // namespace mapengine
