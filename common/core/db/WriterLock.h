#pragma once
// Writers that take a number from what is stored (the highest serial plus one, the next free licence
// number) must not take it at the same moment. On a database file the transaction's write lock
// already lets one writer at a time; on PostgreSQL a table lock does the same for the writers of one
// table, so that a number read free inside the transaction is still free when it is written.

#include "common/core/db/Connection.h"

namespace db {

/// True for a data source on a PostgreSQL server, as the server's driver reports its product.
bool isPostgres(Connection& connection);

/// Takes the table's lock against other writers (not readers) until the outermost transaction ends:
/// on PostgreSQL "LOCK TABLE ... IN SHARE ROW EXCLUSIVE MODE", waiting for the writers before (at
/// most as long as a database file waits for its lock, defaultBusyTimeoutMs, or the session's
/// lock_timeout where that is shorter; the failure then has lockTimedOut set); on a
/// database file and on other servers nothing. Call it first in the outermost transaction (taken
/// after a write of the same table, two such transactions could deadlock). table is a name of the
/// program's own, never user input.
DbResult lockAgainstWriters(Connection& connection, const QString& table);

/// The clause that makes a select inside a transaction lock the rows it reads against other writers
/// until the outermost transaction ends: " for update" on PostgreSQL. Empty on a database file, whose
/// write transaction holds the lock already, and on other servers, where the writes that follow must
/// check the rows they touch.
QString lockingReadSuffix(Connection& connection);

/// True when lockAgainstWriters serialises the table's writers on this connection (a database file
/// or PostgreSQL); elsewhere the caller must let the server detect the race.
bool writersSerialised(Connection& connection);

}  // namespace db
