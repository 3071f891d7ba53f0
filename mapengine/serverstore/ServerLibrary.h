#pragma once
// A map library kept in a schema of the register's server database: its making (from an empty file
// library, so above MapLibrary, with the server store's makeEmpty; the sharing among clerks is
// ServerSharing.h). For the engine's own classes and the office's set-up (the script's statements).
//
// - The schema holds the catalogue tables (as in the file), one feature table per persistent layer
//   (ServerDataset.h) and the attribute tables under their own names, with the file attribute
//   database's columns.
// - A write takes the library's lock (a transaction-level advisory lock named after the schema) and
//   raises the change counter (a row of mapengine_library) before it commits; a program that finds
//   the counter moved merges what other clerks committed.

#include "common/core/db/ReadResults.h"
#include "mapengine/MapTypes.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace mapengine::ServerLibrary {

/// The statements that make an empty library in schema (MapLibrary::createEmpty's contents), its
/// functions that make and drop tables included (ServerLibraryFunctions.h), in order, as plain SQL
/// text for the office set-up script (which an administrator runs with psql as the database owner;
/// it begins with "create extension if not exists postgis"); empty when the empty library could not
/// be made.
QStringList creationSql(const QString& schema);
/// Runs them in one transaction. The verdict: None when made, AlreadyExists when the schema holds a
/// library, InvalidName for a schema that is no plain name; or, when the server refused, its reason
/// (nothing kept; StorageFailed in the engine's flags). Look at ok() before the verdict.
db::ReadResult<MapError> create(db::Connection& server, const QString& schema);

}  // namespace mapengine::ServerLibrary
