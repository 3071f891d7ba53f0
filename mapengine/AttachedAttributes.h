#pragma once
// The attribute database as seen from the library file's own SQLite connection: attached under the
// schema name mrr_attr, so that a write of figures and of their attribute rows is one transaction of
// one connection and commits as one (SQLite's commit over several files). Also the work journal of
// the unit of work, a table of the library file. For the engine's own classes.

#include "common/core/db/ReadResults.h"
#include "mapengine/LibraryState.h"
#include "mapengine/LibraryStore.h"

#include <sqlite3.h>
#include <QList>
#include <QString>
#include <QVariantList>

namespace mapengine::Attached {

/// The SQLite connection of the library file; nullptr when the library is closed.
sqlite3* handle(const LibraryState& state);
/// Attaches the library's attribute database to the library's connection, when not yet attached.
/// Must run outside a write. Why, when the file is missing or refused.
LibraryStore::Failure attach(LibraryState& state);
/// True when the attribute database is attached to the current connection.
bool isAttached(const LibraryState& state);

/// A qualified attribute table: mrr_attr."name".
QString table(const QString& name);

/// Runs one statement with bound values (text, integers, doubles, null); the store's reason when it failed.
LibraryStore::Failure execute(const LibraryState& state, const QString& sql, const QVariantList& values);
/// The integers of the first column of a query, or the store's reason when it failed.
db::ReadResult<QList<qint64>> integers(const LibraryState& state, const QString& sql, const QVariantList& values);
/// The rows of a query as text columns, or the store's reason when it failed.
db::ReadResult<QList<QStringList>> texts(const LibraryState& state, const QString& sql, const QVariantList& values);

/// The journal table of unfinished work (made when missing; outside a write).
QString journalTable();
/// The store's reason when the journal could not be made.
LibraryStore::Failure ensureJournal(const LibraryState& state);

}  // namespace mapengine::Attached
