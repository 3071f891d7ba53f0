#pragma once
// The password of a database file: kept inside the file as a salted, iterated hash, never in the
// clear. A file without one opens with any password; a file with one only with that password.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QString>

namespace db {

class Connection;

/// Success when the open file carries no password or the password matches; a failure with
/// kWrongPasswordCode when it does not match; the read's own failure when the file's password cannot
/// be read (a locked or damaged file), which is no wrong password and opens nothing either.
DbResult checkFilePassword(Connection& connection, const QString& password);
/// True when the open file carries a password; the failure when that cannot be read.
ReadResult<bool> hasFilePassword(Connection& connection);
/// Sets the password of the open file; an empty password clears it.
DbResult setFilePassword(Connection& connection, const QString& password);
/// Gives the open file `to` the password of the open file `from` (its stored hash, as it is): a copy
/// of a database opens with the same password as the original. A source without one clears it.
DbResult copyFilePassword(Connection& from, Connection& to);

}  // namespace db
