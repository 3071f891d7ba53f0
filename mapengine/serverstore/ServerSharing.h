#pragma once
// The parts of sharing a server library among clerks that differ from the file (the write lock, the
// change counter); ServerLibrary.h says what the schema holds. For the server store (ServerStore.h).

#include "mapengine/ChangeList.h"
#include "mapengine/LibraryStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace mapengine {
struct LibraryState;
}

namespace mapengine::ServerLibrary {

/// The change counter as the connection sees it now, or why it cannot be read.
db::ReadResult<qint64> changeCount(LibraryState& state);
/// The counter with what the stamps can list: the entity index's stamps (a library made before them
/// has none) and the lowest stamp whose deletions are all still listed; or why it cannot be read.
db::ReadResult<ChangeCounter::Head> changeHead(LibraryState& state);
/// The entities of the index stamped, or listed as deleted, above count; or why they cannot be read.
db::ReadResult<std::vector<ChangeCounter::Changed>> changedEntities(LibraryState& state, qint64 count);
/// Inside a write: raises the change counter and gives its new value (pruning the list of deleted rows
/// when due, ServerMirror::pruneDeleted); or the server's reason when refused.
db::ReadResult<qint64> raiseChangeCount(LibraryState& state);
/// Inside a write: takes the library's write lock (through the library's function), waiting as long as
/// the register's locks wait. Not taken: busy (and waited out) when another clerk held it throughout,
/// otherwise the server refused (the lock's failure says why in either case).
WriteLock lockForWrite(LibraryState& state);

}  // namespace mapengine::ServerLibrary
