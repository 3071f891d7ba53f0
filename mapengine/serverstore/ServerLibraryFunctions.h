#pragma once
// The functions of a server library that make, change and drop its tables, so that its users need no
// right on the schema's structure. For the engine's own classes (and the library copy).
//
// The library's schema holds them beside its tables, owned by the schema's owner and run with the
// owner's rights (security definer), each doing one step and nothing else:
//   mapengine_make_layer_table(table)                   a layer's feature table (with its GiST index
//                                                       and, in a library that keeps them, its stamps),
//                                                       named as ServerNames::featureTable
//   mapengine_make_attribute_table(table, columns)      an attribute table; columns a JSON array of
//                                                       [name, type] pairs
//   mapengine_add_column(table, column, type)           a column of a feature or an attribute table
//   mapengine_make_index(index, table, column, unique)  an index of an attribute table
//   mapengine_drop_table(table)                         an attribute table no layer of the catalogue names
//                                                       (none there: nothing)
//   mapengine_drop_layer(table)                         a layer's feature table with the layer's rows in the
//                                                       catalogue (its row, its entities'), in one step
//                                                       (none there: nothing)
//   mapengine_lock_write(wait_ms)                       the library's write lock (writeLockKey), held to the
//                                                       end of the transaction, waited for at most wait_ms
//                                                       or the session's lock_timeout, the lesser; the only
//                                                       way to it in an office, whose clerks may not take
//                                                       advisory locks themselves
// No function drops a table the catalogue lists on its own: a layer's table goes only with the layer.
// Inside each one the names are checked and quoted: a feature table has the form of featureTable, an
// attribute table may neither take the library's own prefix ("mapengine_") or the server's ("pg_")
// nor the name of a register's table (the attribute connection, whose search path puts the library's
// schema before public, would find it in the register table's place), unless it is one of the
// library's standard attribute tables; a column's type is one of the server's built-in types, with a
// length or precision at most. Their search path is fixed (pg_catalog, then pg_temp); every other name
// they use is qualified. Nobody may run them but the schema's owner and the roles granted them
// (userRightsSql).

#include "common/core/db/DbError.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace mapengine::ServerLibrary {

/// A column of an attribute table: name and the server's type (serverColumnType).
using AttributeColumn = std::pair<QString, QString>;

/// The statements that make the functions in schema (a plain name), each with its "revoke execute
/// ... from public"; part of creationSql.
QStringList functionSql(const QString& schema);
/// The statements that let role (the clerks of an office) use the library in schema, whose owner is
/// owner: usage of the schema, the rows of every table (those the owner makes later included; of
/// mapengine_library only rows added and values rewritten) and the functions. No right on the
/// structure.
QStringList userRightsSql(const QString& schema, const QString& role, const QString& owner);

/// The server's type for a column declared as declared in a file's attribute table (SQLite's type
/// names): bigint, varchar(n), double precision, numeric or text (AttributeField::declared).
QString serverColumnType(const QString& declared);
/// The GiST index of a feature table's geometry.
QString spatialIndexSql(const QString& schema, const QString& table);

/// What the connection's role lacks to use the library in schema, in the user's words (user names
/// the role): PostGIS in the database, the rows of one of its tables, one of its functions. "" when
/// nothing is missing, the schema is none of the database's (opening it then says so) or the
/// catalogue cannot be read.
QString accessProblem(db::Connection& server, const QString& schema, const QString& user);

/// The key of the library's write lock (hashed by the server).
QString writeLockKey(const QString& schema);

/// The calls of the functions on the connection; a failure carries the server's message.
db::DbResult makeLayerTable(db::Connection& server, const QString& schema, const QString& table);
db::DbResult makeAttributeTable(db::Connection& server, const QString& schema, const QString& table,
                                const std::vector<AttributeColumn>& columns);
db::DbResult addColumn(db::Connection& server, const QString& schema, const QString& table, const QString& column,
                       const QString& type);
db::DbResult makeIndex(db::Connection& server, const QString& schema, const QString& index, const QString& table,
                       const QString& column, bool unique);
db::DbResult dropTable(db::Connection& server, const QString& schema, const QString& table);
db::DbResult dropLayer(db::Connection& server, const QString& schema, const QString& table);

}  // namespace mapengine::ServerLibrary
