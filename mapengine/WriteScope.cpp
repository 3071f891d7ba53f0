#include "mapengine/WriteScope.h"

#include "common/core/db/BusyWait.h"
#include "common/core/helpers/Invariant.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/SharedFile.h"

#include <sqlite3.h>
#include <QElapsedTimer>
#include <QThread>

namespace mapengine {

namespace {

QString transactionEnded() {
  return QStringLiteral("图库的写入事务已中断");
}

// While a write scope is open every change of the file belongs to its transaction. A failed write
// (a full disk, say) can make SQLite end that transaction by itself; each statement that follows
// would then commit on its own and leave part of the write in the file. The hook turns every
// commit but the scope's own into a rollback of that statement, and the scope fails.
int refuseCommitOutsideScope(void* data) {
  auto* state = static_cast<LibraryState*>(data);
  if (state->write.committing()) return 0;
  state->write.fail(transactionEnded());
  return 1;
}

void guardCommits(LibraryState& state, bool on) {
  if (sqlite3* db = state.sqlite()) sqlite3_commit_hook(db, on ? refuseCommitOutsideScope : nullptr, &state);
}

}  // namespace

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
  mStarted = mStoreBegun = state.file && begin(lock);
  if (mStarted) mHeld.take();
  if (!mStarted) state.write.fail();
}

bool WriteScope::begin(Lock lock) {
  if (lock == Lock::FileAndAttributes) mAttributeTable = SharedFile::attributeLockTable(mState);
  guardCommits(mState, true);
  if (mState.file->StartTransaction() != OGRERR_NONE) {
    mState.write.fail(GdalErrorScope::lastMessage());
    return false;
  }
  if (takeLock() && catchUp()) return true;
  mState.file->RollbackTransaction();
  return false;
}

// Takes the write lock before anything is read. A read of this program still open makes SQLite refuse
// at once instead of waiting: the reads are ended and the lock asked for again, within the same bound.
bool WriteScope::takeLock() {
  db::BusyWatch watch;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const WriteLock lock = SharedFile::lockForWrite(mState, mAttributeTable);
    if (lock.taken) return true;
    if (!lock.busy || lock.waitedOut || waited.elapsed() >= mState.busyTimeoutMs) {
      mState.write.fail(lock.failure);
      return false;
    }
    mState.file->RollbackTransaction();
    SharedFile::endReads(mState);
    QThread::msleep(5);
    if (mState.file->StartTransaction() != OGRERR_NONE) {
      mState.write.fail(GdalErrorScope::lastMessage());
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
  if (!transactionOpen()) return abandon(MapError::StorageFailed);
  mDone = true;
  db::BusyWatch watch;  // the commit waits for other programs' reads to end
  mState.write.setCommitting(true);
  const OGRErr committed = mState.file->CommitTransaction();
  mState.write.setCommitting(false);
  if (committed != OGRERR_NONE) {
    mState.write.fail(GdalErrorScope::lastMessage());
    return abandon(MapError::StorageFailed);
  }
  guardCommits(mState, false);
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

// SQLite may have ended the transaction by itself after a failed write: nothing of it is kept then.
bool WriteScope::transactionOpen() {
  sqlite3* db = mState.sqlite();
  if (!db || !sqlite3_get_autocommit(db)) return true;
  mState.write.fail(transactionEnded());
  return false;
}

QString WriteScope::rollback() {
  mDone = true;
  guardCommits(mState, false);
  const QString why = reason();
  if (mStoreBegun && mState.file) mState.file->RollbackTransaction();
  mHeld.release();
  if (mStoreBegun) mState.tracking.setChangeListReady(false);  // a list the write made is gone with it
  mStarted = mStoreBegun = false;
  const WriteState::Rollback undone = mState.write.rolledBack();
  for (auto it = undone.undo.rbegin(); it != undone.undo.rend(); ++it) (*it)();
  if (undone.structureChanged && mState.reloadFile) mState.reloadFile();
  return why;
}

}  // namespace mapengine
