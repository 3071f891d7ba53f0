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
  if (state->committing) return 0;
  state->failWrite(transactionEnded());
  return 1;
}

void guardCommits(LibraryState& state, bool on) {
  if (sqlite3* db = state.sqlite()) sqlite3_commit_hook(db, on ? refuseCommitOutsideScope : nullptr, &state);
}

}  // namespace

WriteScope::WriteScope(LibraryState& state, Lock lock) : mState(state) {
  MRR_INVARIANT(state.scopeDepth >= 0, "the depth of write scopes is never negative");
  mOutermost = state.scopeDepth == 0;
  ++state.scopeDepth;
  if (!mOutermost) {
    mStarted = true;
    return;
  }
  state.scopeFailed = false;
  state.scopeFailure.clear();
  state.structureChanged = false;
  state.undo.clear();
  state.afterCommit.clear();
  mStarted = state.file && begin(lock);
  if (mStarted) mHeld.take();
  if (!mStarted) state.scopeFailed = true;
}

bool WriteScope::begin(Lock lock) {
  if (lock == Lock::FileAndAttributes) mAttributeTable = SharedFile::attributeLockTable(mState);
  guardCommits(mState, true);
  if (mState.file->StartTransaction() != OGRERR_NONE) {
    mState.failWrite(GdalErrorScope::lastMessage());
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
    if (!lock.busy || waited.elapsed() >= mState.busyTimeoutMs) {
      mState.failWrite(lock.failure);
      return false;
    }
    mState.file->RollbackTransaction();
    SharedFile::endReads(mState);
    QThread::msleep(5);
    if (mState.file->StartTransaction() != OGRERR_NONE) {
      mState.failWrite(GdalErrorScope::lastMessage());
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
    mState.failWrite(QStringLiteral("图库无法读取：%1").arg(change.error().message));
    return false;
  }
  if (*change != SharedFile::Change::Layers) return prepareChanges();
  mLayersChanged = true;
  mState.reloadPending = true;
  mState.failWrite(QStringLiteral("图库的图层已被其他程序改变"));
  return false;
}

bool WriteScope::prepareChanges() {
  const std::optional<QString> failure = ChangeCounter::prepare(mState);
  if (failure) mState.failWrite(*failure);
  return !failure;
}

WriteScope::~WriteScope() {
  MRR_INVARIANT(mOutermost == (mState.scopeDepth == 1), "write scopes end in the reverse order of their beginning");
  if (!mDone) {
    mState.scopeFailed = true;
    if (mOutermost) rollback();
  }
  --mState.scopeDepth;
}

void WriteScope::onRollback(std::function<void()> undo) {
  mState.undo.push_back(std::move(undo));
}

void WriteScope::onCommit(std::function<void()> step) {
  mState.afterCommit.push_back(std::move(step));
}

void WriteScope::markStructureChanged() {
  mState.structureChanged = true;
}

MapOutcome WriteScope::commit() {
  if (!mOutermost) {
    mDone = true;
    return mState.scopeFailed ? MapOutcome(MapError::StorageFailed, reason()) : MapOutcome();
  }
  if (mState.scopeFailed || !mStarted || !Catalog::saveSequences(mState)) return abandon(MapError::StorageFailed);
  // The write raises the library's change counter, by which other programs see it.
  const db::ReadResult<qint64> counter = ChangeCounter::raise(mState);
  if (!counter.ok()) {
    mState.failWrite(counter.error().message);
    return abandon(MapError::StorageFailed);
  }
  if (!transactionOpen()) return abandon(MapError::StorageFailed);
  mDone = true;
  db::BusyWatch watch;  // the commit waits for other programs' reads to end
  mState.committing = true;
  const OGRErr committed = mState.file->CommitTransaction();
  mState.committing = false;
  if (committed != OGRERR_NONE) {
    mState.failWrite(GdalErrorScope::lastMessage());
    return abandon(MapError::StorageFailed);
  }
  guardCommits(mState, false);
  mHeld.release();
  MRR_INVARIANT(*counter > mState.seenCount, "a write raises the counter above every count this program saw");
  mState.seenCount = *counter;  // under the lock this program has seen every commit before it
  mState.storedNextOid = mState.nextOid;
  mState.storedNextLayerId = mState.nextLayerId;
  mState.undo.clear();
  auto steps = std::move(mState.afterCommit);
  mState.afterCommit.clear();
  for (auto& step : steps) step();
  return MapError::None;
}

MapOutcome WriteScope::abandon(MapError flag) {
  mDone = true;
  if (mOutermost) return {flag, rollback()};
  mState.scopeFailed = true;
  return {flag, reason()};
}

QString WriteScope::reason() const {
  const QString message = GdalErrorScope::lastMessage();
  return message.isEmpty() ? mState.scopeFailure : message;
}

// SQLite may have ended the transaction by itself after a failed write: nothing of it is kept then.
bool WriteScope::transactionOpen() {
  sqlite3* db = mState.sqlite();
  if (!db || !sqlite3_get_autocommit(db)) return true;
  mState.failWrite(transactionEnded());
  return false;
}

QString WriteScope::rollback() {
  mDone = true;
  guardCommits(mState, false);
  const QString why = reason();
  if (mStarted && mState.file) mState.file->RollbackTransaction();
  mHeld.release();
  mStarted = false;
  mState.changeListReady = false;  // a list the write made is gone with it
  auto undo = std::move(mState.undo);
  mState.undo.clear();
  mState.afterCommit.clear();
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
  if (mState.structureChanged && mState.reloadFile) mState.reloadFile();
  mState.structureChanged = false;
  return why;
}

}  // namespace mapengine
