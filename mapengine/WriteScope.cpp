#include "mapengine/WriteScope.h"

#include "common/core/db/BusyWait.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/SharedFile.h"

#include <sqlite3.h>
#include <QElapsedTimer>
#include <QThread>

namespace mapengine {

WriteScope::WriteScope(LibraryState& state, Lock lock) : mState(state) {
  mOutermost = state.scopeDepth == 0;
  ++state.scopeDepth;
  if (!mOutermost) {
    mStarted = true;
    return;
  }
  state.scopeFailed = false;
  state.structureChanged = false;
  state.undo.clear();
  state.afterCommit.clear();
  mStarted = state.file && begin(lock);
  if (!mStarted) state.scopeFailed = true;
}

bool WriteScope::begin(Lock lock) {
  if (lock == Lock::FileAndAttributes) mAttributeTable = SharedFile::attributeLockTable(mState);
  if (mState.file->StartTransaction() != OGRERR_NONE) {
    mState.lastError = GdalErrorScope::lastMessage();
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
    bool busy = false;
    if (SharedFile::lockForWrite(mState, mAttributeTable, &busy)) return true;
    if (!busy || waited.elapsed() >= mState.busyTimeoutMs) return false;
    mState.file->RollbackTransaction();
    SharedFile::endReads(mState);
    QThread::msleep(5);
    if (mState.file->StartTransaction() != OGRERR_NONE) {
      mState.lastError = GdalErrorScope::lastMessage();
      return false;
    }
  }
}

// Under the lock: what other programs committed since this one last looked comes into memory first.
bool WriteScope::catchUp() {
  switch (SharedFile::detect(mState)) {
    case SharedFile::Change::None:
      return true;
    case SharedFile::Change::Rows:
      if (SharedFile::mergeRows(mState)) return true;
      break;
    case SharedFile::Change::Layers:
      mLayersChanged = true;
      mState.reloadPending = true;
      mState.lastError = QStringLiteral("图库的图层已被其他程序改变");
      return false;
    case SharedFile::Change::Unknown:
      break;
  }
  mState.lastError = QStringLiteral("图库无法读取：%1").arg(QString::fromUtf8(sqlite3_errmsg(mState.sqlite())));
  return false;
}

WriteScope::~WriteScope() {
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

MapError WriteScope::commit() {
  mDone = true;
  if (!mOutermost) return mState.scopeFailed ? MapError::StorageFailed : MapError::None;
  if (mState.scopeFailed || !mStarted || !Catalog::saveSequences(mState)) {
    rollback();
    return MapError::StorageFailed;
  }
  db::BusyWatch watch;  // the commit waits for other programs' reads to end
  if (mState.file->CommitTransaction() != OGRERR_NONE) {
    mState.lastError = GdalErrorScope::lastMessage();
    rollback();
    return MapError::StorageFailed;
  }
  mState.storedNextOid = mState.nextOid;
  mState.storedNextLayerId = mState.nextLayerId;
  mState.undo.clear();
  auto steps = std::move(mState.afterCommit);
  mState.afterCommit.clear();
  for (auto& step : steps) step();
  return MapError::None;
}

void WriteScope::rollback() {
  mDone = true;
  if (const QString message = GdalErrorScope::lastMessage(); !message.isEmpty()) mState.lastError = message;
  if (mStarted && mState.file) mState.file->RollbackTransaction();
  mStarted = false;
  auto undo = std::move(mState.undo);
  mState.undo.clear();
  mState.afterCommit.clear();
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
  if (mState.structureChanged && mState.reloadFile) mState.reloadFile();
  mState.structureChanged = false;
}

}  // namespace mapengine
