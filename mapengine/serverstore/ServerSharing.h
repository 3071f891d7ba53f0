#pragma once
// The parts of sharing a server library among clerks that differ from the file (the write lock, the
// change counter), and the unit of work's attribute statements on it (ServerLibrary.h says what the
// schema holds). For the server store (ServerStore.h).

#include "mapengine/ChangeList.h"
#include "mapengine/LibraryStore.h"

#include <QString>
#include <QVariantList>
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
/// Inside a write: takes the library's write lock, waiting as long as the register's locks wait. Not
/// taken: busy when another clerk held it throughout, otherwise the server refused (the lock's
/// failure says why in either case).
WriteLock lockForWrite(LibraryState& state);

/// A statement of the unit of work on the attribute tables made for the server: tables named as
/// mrr_attr."name" become the schema's (SQLite's CREATE INDEX mrr_attr."index" ON "table" puts
/// the table in the schema instead, mrr_attr.sqlite_master lists the schema's tables), and numbered parameters (?1, ?2,
/// ...) plain ones with the values in their order.
QString attributeSql(const QString& schema, const QString& sql, const QVariantList& values, QVariantList* bound);

}  // namespace mapengine::ServerLibrary
