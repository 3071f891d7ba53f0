#pragma once
// The library's change counter and what changed since a count, whichever store holds the library:
// the file's list of changed entities (FileChanges.h), or the server's stamps and list of deleted
// rows (ServerLibrary.h, ServerMirror.h). Every write raises the counter once before it commits, and
// each entity it adds, changes or removes is listed with that count, so that another program
// catches up with only what changed since the count it last saw. For the engine's own classes.

#include "mapengine/ChangeList.h"

#include <optional>
#include <vector>

namespace mapengine {
struct LibraryState;
}

namespace mapengine::ChangeCounter {

/// Outside every transaction, without reading the catalogue: whether another program may have
/// committed since the state last caught up (the file's data version, the server's counter).
/// nullopt when the store cannot be read (state.lastError says why).
std::optional<bool> moved(LibraryState& state);
/// Notes, before a catch-up reads the catalogue, what moved() compares with next time.
void noteLooked(LibraryState& state);

/// The counter and what the store lists; nullopt when it cannot be read.
std::optional<Head> head(LibraryState& state);
/// The entities changed since count, each once (members of compound entities as themselves); nullopt
/// when the store cannot be read.
std::optional<std::vector<Changed>> since(LibraryState& state, qint64 count);

/// Inside a write, before it changes anything: makes the file's list where an older file has none.
bool prepare(LibraryState& state);
/// Inside a write: notes an entity of a persistent layer whose row or figure it changes (the server's
/// triggers note them by themselves).
bool note(LibraryState& state, qint64 oid);
/// Inside a write, at its end: raises the counter and gives its new value; nullopt when refused.
std::optional<qint64> raise(LibraryState& state);

}  // namespace mapengine::ChangeCounter
