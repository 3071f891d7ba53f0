#include "mapengine/WriteScope.h"

#include "mapengine/LibraryCatalog.h"

namespace mapengine {

WriteScope::WriteScope(LibraryState& state) : mState(state) {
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
  mStarted = state.file && state.file->StartTransaction() == OGRERR_NONE;
  if (!mStarted) {
    state.scopeFailed = true;
    state.lastError = GdalErrorScope::lastMessage();
  }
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
