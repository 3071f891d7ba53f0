/*
 * Passes each call to the store in state.store, which must be set, so callers need not know which
 * kind of store holds the library.
 */
#include "mapengine/ChangeCounter.h"

#include "mapengine/LibraryState.h"
#include "mapengine/LibraryStore.h"

namespace mapengine::ChangeCounter {

db::ReadResult<bool> moved(LibraryState& state) {
  return state.store->moved(state);
}

void noteLooked(LibraryState& state) {
  state.store->noteLooked(state);
}

db::ReadResult<Head> head(LibraryState& state) {
  return state.store->head(state);
}

db::ReadResult<std::vector<Changed>> since(LibraryState& state, qint64 count) {
  return state.store->since(state, count);
}

std::optional<QString> prepare(LibraryState& state) {
  return state.store->prepareChanges(state);
}

bool note(LibraryState& state, qint64 oid) {
  const LibraryStore::Failure failure = state.store->noteChange(state, oid);
  // The write is marked failed here with the store's reason, so a caller that gets false has only
  // to stop.
  if (failure) state.write.fail(*failure);
  return !failure;
}

db::ReadResult<qint64> raise(LibraryState& state) {
  return state.store->raise(state);
}

}  // namespace mapengine::ChangeCounter
