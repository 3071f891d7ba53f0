#pragma once
// The password of a database file: kept inside the file as a salted, iterated hash, never in the
// clear. A file without one opens with any password; a file with one only with that password.

#include "common/core/db/DbError.h"

#include <QString>

namespace db {

class Connection;

/// True when the open file carries no password or the password matches.
bool checkFilePassword(Connection& connection, const QString& password);
/// True when the open file carries a password.
bool hasFilePassword(Connection& connection);
/// Sets the password of the open file; an empty password clears it.
DbResult setFilePassword(Connection& connection, const QString& password);

}  // namespace db
