#pragma once
// The attribute database as seen from the library file's own SQLite connection: attached under the
// schema name mrr_attr, so that a write of figures and of their attribute rows is one transaction of
// one connection and commits as one (SQLite's commit over several files). Also the work journal of
// the unit of work, a table of the library file. For the engine's own classes.

#include "mapengine/LibraryState.h"

#include <sqlite3.h>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace mapengine::Attached {

/// The SQLite connection of the library file; nullptr when the library is closed.
sqlite3* handle(const LibraryState& state);
/// Attaches the library's attribute database to the library's connection, when not yet attached.
/// Must run outside a write. False (with state.lastError) when the file is missing or refused.
bool attach(LibraryState& state);
/// True when the attribute database is attached to the current connection.
bool isAttached(const LibraryState& state);

/// A qualified attribute table: mrr_attr."name".
QString table(const QString& name);

/// Runs one statement with bound values (text, integers, doubles, null). False with *error set on failure.
bool execute(const LibraryState& state, const QString& sql, const QVariantList& values, QString* error);
/// The integers of the first column of a query; nullopt with *error set on failure.
std::optional<QList<qint64>> integers(const LibraryState& state, const QString& sql, const QVariantList& values,
                                      QString* error);
/// The rows of a query as text columns; nullopt with *error set on failure.
std::optional<QList<QStringList>> texts(const LibraryState& state, const QString& sql, const QVariantList& values,
                                        QString* error);

/// The journal table of unfinished work (made when missing; outside a write).
QString journalTable();
bool ensureJournal(const LibraryState& state, QString* error);

}  // namespace mapengine::Attached
