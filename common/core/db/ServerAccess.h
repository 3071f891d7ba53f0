#pragma once
// What a login on a PostgreSQL server lacks to work on the register, found before the login reads
// anything, so that it stops with a message that names the missing right instead of failing later
// at its first read or write.

#include <QString>

namespace db {

class Connection;

/// On a PostgreSQL server: the rights the connection's role lacks on the register's tables (as the
/// search path finds them), in the user's words, "" when nothing is missing, the connection is no
/// PostgreSQL server or the catalogue cannot be read (the login's own reads then report it). Every
/// table must be readable; those the clerks' work writes (officeClerkWrittenTables) need rows added,
/// changed and deleted, and 参数表 its clerks' columns changed. A table the register lacks is no
/// concern here (the structure check's). When the server has the office's clerks' group and the
/// role is not in it, the message says so too. user: the name the message gives the role.
QString registerAccessProblem(Connection& connection, const QString& user);

/// The message for a login the server refused although the password may be right, from the driver's
/// message: by its host-based rules (pg_hba.conf), or for want of the right to connect to the
/// database (an office's database lets in its clerks' group only). "" for any other failure. user
/// and dataSource name the login in the message.
QString loginRefusal(const QString& driverMessage, const QString& user, const QString& dataSource);

}  // namespace db
