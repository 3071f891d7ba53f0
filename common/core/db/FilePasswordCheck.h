#pragma once
// The password of a database file as the file keeps it: a salted, iterated hash in a table of its own,
// never the password itself. Read through a query of whoever holds the open file, so that
// db::Connection checks it as it opens a file and db::DbPassword (which sets and copies it through a
// connection) reads it the same way.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {

/// One query on the open file: the first column of its first row (an invalid value when it has none).
using FileScalar = std::function<ScalarResult(const QString& sql, const QVariantList& params)>;

/// The table of a database file that holds the hash of its password (one row, or none).
inline constexpr char kFilePasswordTable[] = "_dbsecurity";

/// The stored hash of the open file; nullopt when the file carries no password; the read's own failure
/// when it cannot be read (a locked or damaged file).
ReadResult<std::optional<QString>> storedPasswordHash(const FileScalar& scalar);

/// Success when the open file carries no password or the password matches; a failure with
/// kWrongPasswordCode when it does not match; the read's own failure when the file's password cannot
/// be read, which is no wrong password and opens nothing either.
DbResult checkFilePassword(const FileScalar& scalar, const QString& password);

}  // namespace db
