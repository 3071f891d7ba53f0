#pragma once
// The form of a library kept in a schema of the register's server database, as rud.ini's GDSN names
// it: "odbc:<schema>". The server store reads it (ServerStore::at); the connection settings window,
// where a clerk chooses a file or the server, writes it.

#include "mapengine/LibraryLocation.h"

#include <QString>
#include <optional>

namespace mapengine::ServerLocation {

/// The location of the library in schema: "odbc:<schema>".
QString of(const QString& schema);
/// The same, reached through server (the tools' and the tests' way to a library on the server).
LibraryLocation at(const QString& schema, db::Connection& server);
/// The schema a location of that form names (the prefix in any case, the name trimmed); nullopt for
/// a text of another form (a file's path).
std::optional<QString> schemaOf(const QString& text);
/// True for a plain schema name: ASCII letters, digits and '_', not starting with a digit, at most
/// 63 characters (the server's limit for a name).
bool isPlainSchemaName(const QString& schema);

}  // namespace mapengine::ServerLocation
