#pragma once
// What a store gives of its change counter and of the entities changed since a count
// (ChangeCounter.h, LibraryStore.h). For the engine's own classes.

#include "mapengine/LibraryRecords.h"

#include <QtGlobal>
#include <optional>

namespace mapengine::ChangeCounter {

/// The writes (stamps) whose changes and deletions the stores' lists keep at least, unless the
/// library is told otherwise (LibraryState::keptStamps): a write that raises the counter to a
/// multiple of it prunes the older ones.
inline constexpr qint64 kKeptStamps = 10000;

/// The counter and what the store can list.
struct Head {
  qint64 counter = 0;
  bool listed = false;    // the store lists changed entities (a library made before the lists does not)
  qint64 listedFrom = 0;  // the lowest stamp whose changes are all listed (0: every one)

  /// True when the changes since count are all listed.
  bool lists(qint64 count) const { return listed && count >= 0 && count <= counter && count + 1 >= listedFrom; }
};

/// An entity a write added, changed or removed, with its row in the entity index as it stands now
/// (nullopt: removed).
struct Changed {
  qint64 oid = 0;
  std::optional<EntityRecord> row;
};

}  // namespace mapengine::ChangeCounter
