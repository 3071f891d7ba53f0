#pragma once
// What a login on a PostgreSQL server lacks to work on the register, found before the login reads
// anything, so that it stops with a message that names the missing right instead of failing later
// at its first read or write.

#include "common/core/db/ReadResults.h"

#include <QString>

namespace db {

class Connection;

/// On a PostgreSQL server: the rights the connection's role lacks on the register's tables (as the
/// search path finds them), in the user's words, "" when nothing is missing, the connection is no
/// PostgreSQL server or the catalogue cannot be read (the login's own reads then report it). Every
/// table must be readable; those the clerks' work writes (officeClerkWrittenTables) need rows added,
/// changed and deleted, and 参数表 its clerks' columns changed. A table the register lacks is no
/// concern here (the structure check's). When the database is an office's and the role is not in
/// its clerks' group, the message says so too. user: the name the message gives the role.
QString registerAccessProblem(Connection& connection, const QString& user);

/// The office's groups as its database names them (each office has its own): the clerks' (the group
/// given the right to connect, beside the owner) and the administrators' (the group given the
/// authority of 参数表 to change). "" where the database gives none (no office's).
ReadResult<QString> officeClerksGroup(Connection& connection);
ReadResult<QString> officeAdminGroup(Connection& connection);

/// On a PostgreSQL server: why the connection's role cannot set the authority of 参数表 (a clerk of an
/// office whose register has none): who does it and how, in the user's words; "" when it can, on a
/// database file, or when the rights cannot be read.
QString authorityWriteProblem(Connection& connection);

/// The message for a login the server refused although the password may be right, from the driver's
/// message: by its host-based rules (pg_hba.conf), or for want of the right to connect to the
/// database (an office's database lets in its clerks' group only). "" for any other failure. user
/// and dataSource name the login in the message.
QString loginRefusal(const QString& driverMessage, const QString& user, const QString& dataSource);

}  // namespace db
