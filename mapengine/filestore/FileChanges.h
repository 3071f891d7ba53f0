#pragma once
// The library file's change counter and its list of changed entities, by which another program on
// the file catches up with only what changed since the count it last saw. For the engine's own classes.
//
// - The counter is a row of mapengine_library ("change_count"); every write of the engine raises it
//   once, under the file's write lock, before it commits (a file without the row counts from 0).
// - mapengine_changes holds one row per entity (OID) whose catalogue row or figure a write added,
//   changed or removed, with the counter that write committed (its stamp): what changed since count N
//   are the rows stamped above N, each read against the entity's row as it now stands (none: gone).
// - The list keeps the changes of the last kept stamps' writes at least (the writing library's
//   setting, LibraryState::keptStamps): a write that raises the counter to a multiple of it drops the older rows and
//   notes the lowest stamp still listed
//   ("changes_listed_from"; none: nothing was dropped). A file made before the list gets it at its
//   first write, noted as listing from that write on. A program whose count lies below the note
//   reads the catalogue whole.
// - Reads here run on the file's own connection: inside a write they see that write.

#include "mapengine/ChangeList.h"

#include <optional>
#include <vector>

struct sqlite3;

namespace mapengine::FileChanges {

/// The counter and what the list can answer; nullopt when the file cannot be read.
std::optional<ChangeCounter::Head> head(sqlite3* db);
/// The entities stamped above since; nullopt when the file cannot be read.
std::optional<std::vector<ChangeCounter::Changed>> since(sqlite3* db, qint64 since);

/// Inside a write: makes the list and the counter's row in a file without them (a file made before
/// the list), noting that the list holds the changes from this write on. False when refused.
bool prepare(sqlite3* db);
/// Inside a write: notes an entity whose row or figure the write adds, changes or removes.
bool note(sqlite3* db, qint64 oid);
/// Inside a write, after its notes: raises the counter and gives its new value; at a multiple of
/// keptStamps the list drops what is older than the last keptStamps stamps. nullopt when refused.
std::optional<qint64> raise(sqlite3* db, qint64 keptStamps);

/// The statements that give a new file its counter and list.
QByteArrayList creationSql();

}  // namespace mapengine::FileChanges
