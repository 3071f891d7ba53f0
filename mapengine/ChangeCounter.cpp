#include "mapengine/ChangeCounter.h"

#include "mapengine/LibraryState.h"
#include "mapengine/LibraryStore.h"

namespace mapengine::ChangeCounter {

std::optional<bool> moved(LibraryState& state) {
  return state.store->moved(state);
}

void noteLooked(LibraryState& state) {
  state.store->noteLooked(state);
}

std::optional<Head> head(LibraryState& state) {
  return state.store->head(state);
}

std::optional<std::vector<Changed>> since(LibraryState& state, qint64 count) {
  return state.store->since(state, count);
}

bool prepare(LibraryState& state) {
  return state.store->prepareChanges(state);
}

bool note(LibraryState& state, qint64 oid) {
  return state.store->noteChange(state, oid);
}

std::optional<qint64> raise(LibraryState& state) {
  return state.store->raise(state);
}

}  // namespace mapengine::ChangeCounter
