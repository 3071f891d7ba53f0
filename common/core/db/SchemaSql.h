#pragma once
// SQL generated from the declared schema: table creation for SQLite and PostgreSQL, the Jet
// functions for PostgreSQL, and the creation of a whole schema on an open connection.

#include "common/core/db/DbError.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SqlDialect.h"

namespace db {

class Connection;

QString createTableSql(const TableDef& table, Dialect dialect);
/// CREATE INDEX statements for the table's unique and indexed columns, then its box index.
QStringList createIndexSql(const TableDef& table, Dialect dialect);
/// The PostgreSQL statement that gives the table the declared columns it lacks ("add column if not
/// exists"), in their declared types but never "not null": the rows already there have no value.
QString addMissingColumnsSql(const TableDef& table);

/// On PostgreSQL the statements that keep a table's rows as the programs alone write them, after
/// its creation (again, replacing what they made before): 序号分配's records are only added and
/// raised, never lowered, renamed or deleted, but by the table's owner. None for the other tables,
/// nor on SQLite.
QStringList tableGuardSql(const TableDef& table, Dialect dialect);

/// The PostgreSQL definitions of the Jet functions (left and right are PostgreSQL's own).
QString postgresJetFunctionsSql();
/// A whole PostgreSQL script: the Jet functions, then every table of the kind with its guards.
QString postgresScript(SchemaKind kind = SchemaKind::Mining);

/// Creates every table of the kind on the connection (with its guards), in one transaction.
DbResult createSchema(Connection& connection, SchemaKind kind = SchemaKind::Mining);

}  // namespace db
