#pragma once
// A map library kept in a schema of the register's server database: its making, and the parts of
// sharing it among clerks that differ from the file (the write lock, the change counter), plus the
// unit of work's attribute statements on it. For the engine's own classes.
//
// - The schema holds the catalogue tables (as in the file), one feature table per persistent layer
//   (ServerDataset.h) and the attribute tables under their own names, with the file attribute
//   database's columns.
// - A write takes the library's lock (a transaction-level advisory lock named after the schema) and
//   raises the change counter (a row of mapengine_library) before it commits; a program that finds
//   the counter moved merges what other clerks committed.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryState.h"
#include "mapengine/LibraryStore.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace db {
class Connection;
}

namespace mapengine::ServerLibrary {

/// The statements that make an empty library in schema (see MapLibrary::serverCreationSql), its
/// functions that make and drop tables included (ServerLibraryFunctions.h); empty when the empty
/// library could not be made.
QStringList creationSql(const QString& schema);
/// Runs them in one transaction. The verdict: None when made, AlreadyExists when the schema holds a
/// library, InvalidName for a schema that is no plain name; or, when the server refused, its reason
/// (nothing kept; StorageFailed in the engine's flags). Look at ok() before the verdict.
db::ReadResult<MapError> create(db::Connection& server, const QString& schema);

/// The change counter as the connection sees it now; nullopt when it cannot be read (state.lastError
/// says why).
std::optional<qint64> changeCount(LibraryState& state);
/// The counter with what the stamps can list: the entity index's stamps (a library made before them
/// has none) and the lowest stamp whose deletions are all still listed. nullopt when unreadable
/// (state.lastError says why).
std::optional<ChangeCounter::Head> changeHead(LibraryState& state);
/// The entities of the index stamped, or listed as deleted, above count; nullopt when unreadable.
std::optional<std::vector<ChangeCounter::Changed>> changedEntities(LibraryState& state, qint64 count);
/// Inside a write: raises the change counter and gives its new value (pruning the list of deleted rows
/// when due, ServerMirror::pruneDeleted); nullopt when refused.
std::optional<qint64> raiseChangeCount(LibraryState& state);
/// Inside a write: takes the library's write lock, waiting as long as the register's locks wait. Not
/// taken: busy when another clerk held it throughout, otherwise the server refused (state.lastError
/// says why in either case).
WriteLock lockForWrite(LibraryState& state);

/// A statement of the unit of work on the attribute tables made for the server: tables named as
/// mrr_attr."name" become the schema's (SQLite's CREATE INDEX mrr_attr."index" ON "table" puts
/// the table in the schema instead, mrr_attr.sqlite_master lists the schema's tables), and numbered parameters (?1, ?2,
/// ...) plain ones with the values in their order.
QString attributeSql(const QString& schema, const QString& sql, const QVariantList& values, QVariantList* bound);

}  // namespace mapengine::ServerLibrary
