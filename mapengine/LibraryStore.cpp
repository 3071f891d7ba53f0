/*
 * Holds what the kinds of store share: their fixed traits and place, the joined connection, which
 * is not owned, and the direct reader, whose absence counts as no read under way.
 */
#include "mapengine/LibraryStore.h"

#include "common/core/db/Connection.h"
#include "mapengine/StoredFigures.h"

namespace mapengine {

LibraryStore::LibraryStore(const Traits& traits, const Place& place, db::Connection* joined)
    : mTraits(traits), mPlace(place), mJoined(joined) {}

LibraryStore::~LibraryStore() = default;

bool LibraryStore::connectionLost() const {
  return mJoined && mJoined->isLost();
}

void LibraryStore::dropStoredFigures() {
  mStored.reset();
}

bool LibraryStore::readsUnderWay() const {
  return mStored && mStored->reading();
}

}  // namespace mapengine
