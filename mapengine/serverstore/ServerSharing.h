#pragma once
// The parts of sharing a server library among clerks that differ from the file (the write lock, the
// change counter); ServerLibrary.h says what the schema holds. For the server store (ServerStore.h).

#include "mapengine/ChangeList.h"
#include "mapengine/LibraryStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace mapengine::ServerLibrary {

// Each of a library in schema, through the store's connection server.

/// The change counter as the connection sees it now, or why it cannot be read.
db::ReadResult<qint64> changeCount(db::Connection& server, const QString& schema);
/// The counter with what the stamps can list: the entity index's stamps (a library made before them
/// has none) and the lowest stamp whose deletions are all still listed; or why it cannot be read.
db::ReadResult<ChangeCounter::Head> changeHead(db::Connection& server, const QString& schema);
/// The entities of the index stamped, or listed as deleted, above count; or why they cannot be read.
db::ReadResult<std::vector<ChangeCounter::Changed>> changedEntities(db::Connection& server, const QString& schema,
                                                                    qint64 count);
/// Inside a write: raises the change counter and gives its new value (pruning the list of deleted rows
/// when due: what is older than the last keptStamps stamps, ServerMirror::pruneDeleted); or the
/// server's reason when refused.
db::ReadResult<qint64> raiseChangeCount(db::Connection& server, const QString& schema, qint64 keptStamps);
/// Inside a write: takes the library's write lock (through the library's function), waiting up to
/// busyTimeoutMs as the register's locks wait. Not taken: busy (and waited out) when another clerk
/// held it throughout, otherwise the server refused (the lock's failure says why in either case).
WriteLock lockForWrite(db::Connection& server, const QString& schema, int busyTimeoutMs);

}  // namespace mapengine::ServerLibrary
