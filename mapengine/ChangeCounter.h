#pragma once
// The library's change counter and what changed since a count, whichever store holds the library:
// the file's list of changed entities (FileChanges.h), or the server's stamps and list of deleted
// rows (ServerLibrary.h, ServerMirror.h). Every write raises the counter once before it commits, and
// each entity it adds, changes or removes is listed with that count, so that another program
// catches up with only what changed since the count it last saw. For the engine's own classes.

#include "common/core/db/ReadResults.h"
#include "mapengine/ChangeList.h"

#include <QString>

#include <optional>
#include <vector>

namespace mapengine {
struct LibraryState;
}

namespace mapengine::ChangeCounter {

/// Outside every transaction, without reading the catalogue: whether another program may have
/// committed since the state last caught up (the file's data version, the server's counter).
/// The store's reason when it cannot be read.
db::ReadResult<bool> moved(LibraryState& state);
/// Notes, before a catch-up reads the catalogue, what moved() compares with next time.
void noteLooked(LibraryState& state);

/// The counter and what the store lists; the store's reason when it cannot be read.
db::ReadResult<Head> head(LibraryState& state);
/// The entities changed since count, each once (members of compound entities as themselves); the
/// store's reason when it cannot be read.
db::ReadResult<std::vector<Changed>> since(LibraryState& state, qint64 count);

/// Inside a write, before it changes anything: makes the file's list where an older file has none.
/// The store's reason when it refused.
std::optional<QString> prepare(LibraryState& state);
/// Inside a write: notes an entity of a persistent layer whose row or figure it changes (the server's
/// triggers note them by themselves). False when refused: the write then fails with the store's
/// reason (WriteState::fail).
bool note(LibraryState& state, qint64 oid);
/// Inside a write, at its end: raises the counter and gives its new value, or the store's reason
/// when refused.
db::ReadResult<qint64> raise(LibraryState& state);

}  // namespace mapengine::ChangeCounter
