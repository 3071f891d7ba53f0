#pragma once
// The password of a database file: kept inside the file as a salted, iterated hash, never in the
// clear (FilePasswordCheck.h). A file without one opens with any password; a file with one only with
// that password (db::Connection::openFile checks it).

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QString>

namespace db {

class Connection;

/// True when the open file carries a password; the failure when that cannot be read.
ReadResult<bool> hasFilePassword(Connection& connection);
/// Sets the password of the open file; an empty password clears it.
DbResult setFilePassword(Connection& connection, const QString& password);
/// Gives the open file `to` the password of the open file `from` (its stored hash, as it is): a copy
/// of a database opens with the same password as the original. A source without one clears it.
DbResult copyFilePassword(Connection& from, Connection& to);

}  // namespace db
