// The server store's SQL on the attribute tables (PostgreSQL, tables of the library's schema): rows
// read and written with the clerk's rights, tables and indexes made and dropped by the library's
// functions with its owner's (ServerLibraryFunctions.h). Names as the server holds them
// (serverAttributeName), always quoted.
#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerNames.h"
#include "mapengine/serverstore/ServerStore.h"

namespace mapengine {

namespace {

// Success becomes an empty optional. A failed result always gives a filled one, even when its
// message is empty, so callers must test the optional and not the text.
LibraryStore::Failure failureOf(const db::DbResult& r) {
  if (r.ok) return std::nullopt;
  return r.message;
}

// The name is mapped before it is quoted, so the quotes are never part of what serverAttributeName
// sees.
QString quotedColumn(const QString& name) {
  return db::quoteName(serverAttributeName(name));
}

// The order of names is kept, which insertAttributeRows relies on to match its values. An empty
// list gives an empty string.
QString quotedColumns(const QStringList& names) {
  QStringList list;
  for (const QString& name : names) list << quotedColumn(name);
  return list.join(QStringLiteral(", "));
}

// The one refusal shared by addJournalEntry and removeJournalEntry.
QString noJournal() {
  return QStringLiteral("服务器上的图库与登记库一同提交，没有工作日志");
}

}  // namespace

// The result is put into statements as text, because SQL takes no bound parameter for a table's
// name.
QString ServerStore::attributeTable(const QString& table) const {
  return ServerNames::qualified(mSchema, serverAttributeName(table));
}

LibraryStore::Failure ServerStore::makeAttributeTable(const LibraryState&, const QString& table,
                                                      const std::vector<AttributeField>& fields) {
  std::vector<ServerLibrary::AttributeColumn> columns;
  for (const AttributeField& field : fields)
    columns.emplace_back(serverAttributeName(field.name), ServerNames::attributeType(field));
  return failureOf(ServerLibrary::makeAttributeTable(mServer, mSchema, serverAttributeName(table), columns));
}

LibraryStore::Failure ServerStore::addAttributeField(const LibraryState&, const QString& table,
                                                     const AttributeField& field) {
  return failureOf(ServerLibrary::addColumn(mServer, mSchema, serverAttributeName(table),
                                            serverAttributeName(field.name), ServerNames::attributeType(field)));
}

// The index's own name goes through the same mapping as the table's and the column's.
LibraryStore::Failure ServerStore::makeAttributeIndex(const LibraryState&, const QString& index, const QString& table,
                                                      const QString& column, bool unique) {
  return failureOf(ServerLibrary::makeIndex(mServer, mSchema, serverAttributeName(index), serverAttributeName(table),
                                            serverAttributeName(column), unique));
}

LibraryStore::Failure ServerStore::dropAttributeTable(const LibraryState&, const QString& table) {
  return failureOf(ServerLibrary::dropTable(mServer, mSchema, serverAttributeName(table)));
}

// The names come back as the server holds them, not mapped back, and in no set order. PostgreSQL's
// information_schema lists only what the current role has some right to, views included.
db::ReadResult<QStringList> ServerStore::attributeTables(const LibraryState&) {
  QStringList names;
  const db::DbResult read =
      mServer.forEachRow(QStringLiteral("select table_name from information_schema.tables where table_schema = ?"),
                         {mSchema}, [&](const db::Record& row) {
                           names << row.text(0);
                           return true;
                         });
  // The names gathered before a failure are dropped with it.
  if (!read) return read;
  return names;
}

// A length is joined to the type, as in "character varying(50)"; a type without one stands alone.
// An unknown table gives an empty list, not a failure. The table's name is compared here as a
// value, so it is mapped but not quoted.
db::ReadResult<std::vector<AttributeColumn>> ServerStore::attributeColumns(const LibraryState&, const QString& table) {
  std::vector<AttributeColumn> columns;
  const db::DbResult read = mServer.forEachRow(
      QStringLiteral("select column_name, case when character_maximum_length is null then data_type else "
                     "data_type || '(' || character_maximum_length || ')' end from information_schema.columns "
                     "where table_schema = ? and table_name = ? order by ordinal_position"),
      {mSchema, serverAttributeName(table)}, [&](const db::Record& row) {
        columns.push_back({row.text(0), row.text(1)});
        return true;
      });
  if (!read) return read;
  return columns;
}

// Each row must hold its values in the order of columns. Two columns give "(?, ?)" after values.
LibraryStore::Failure ServerStore::insertAttributeRows(const LibraryState&, const QString& table,
                                                       const QStringList& columns,
                                                       const std::vector<QVariantList>& rows) {
  QStringList marks;
  for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  // The three texts go in with one arg call, so a "%1" inside a column's name is not taken for a
  // place to fill.
  const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(attributeTable(table), quotedColumns(columns), marks.join(u", "));
  if (rows.size() == 1) return failureOf(mServer.execute(insert, rows.front()));
  return failureOf(mServer.executeMany(insert, rows));
}

// An empty keyColumn deletes every row of the table. With a column, a key bound as SQL null
// deletes nothing, since "=" is never true for null.
LibraryStore::Failure ServerStore::deleteAttributeRows(const LibraryState&, const QString& table,
                                                       const QString& keyColumn, const QVariant& key) {
  if (keyColumn.isEmpty())
    return failureOf(mServer.execute(QStringLiteral("delete from %1").arg(attributeTable(table))));
  return failureOf(mServer.execute(
      QStringLiteral("delete from %1 where %2 = ?").arg(attributeTable(table), quotedColumn(keyColumn)), {key}));
}

// The statement grows in steps: distinct, key and count over column a give select count(*) from
// (select distinct "a" from the table where the key's column = ?) counted.
LibraryStore::Failure ServerStore::eachAttributeRow(const LibraryState&, const AttributeQuery& query,
                                                    const std::function<void(const QStringList&)>& readRow) {
  QString sql = QStringLiteral("select %1%2 from %3")
                    .arg(query.distinct ? QStringLiteral("distinct ") : QString(),
                         query.columns.isEmpty() ? QStringLiteral("*") : quotedColumns(query.columns),
                         attributeTable(query.table));
  // Holds one value exactly when the where clause adds its mark, otherwise none.
  QVariantList values;
  if (!query.keyColumn.isEmpty()) {
    sql += QStringLiteral(" where %1 = ?").arg(quotedColumn(query.keyColumn));
    values << query.key;
  }
  // With distinct, PostgreSQL demands that the ordering column be among the selected ones.
  if (!query.orderBy.isEmpty()) sql += QStringLiteral(" order by %1").arg(quotedColumn(query.orderBy));
  // The count wraps the finished query, so distinct rows are counted once each, and readRow gets a
  // single row with the number as text.
  if (query.countOnly) sql = QStringLiteral("select count(*) from (%1) counted").arg(sql);
  const db::DbResult read = mServer.forEachRow(sql, values, [&](const db::Record& record) {
    QStringList row;
    // A null is handed on as a null QString, which compares equal to an empty text.
    for (int i = 0; i < record.count(); ++i) row << (record.value(i).isNull() ? QString() : record.text(i));
    // readRow returns nothing and so cannot end the read early.
    readRow(row);
    return true;
  });
  // Rows read before the failure have already gone to readRow.
  if (!read) return read.message;
  return std::nullopt;
}

db::ReadResult<qint64> ServerStore::addJournalEntry(const LibraryState&, const QString&, const QString&) {
  return db::DbResult::failure(noJournal());
}

db::ReadResult<bool> ServerStore::removeJournalEntry(const LibraryState&, qint64) {
  return db::DbResult::failure(noJournal());
}

// Reading succeeds with an empty list, unlike adding or removing, so a caller looking for entries
// simply finds none.
db::ReadResult<QList<QStringList>> ServerStore::journalEntries(const LibraryState&) {
  return QList<QStringList>();
}

}  // namespace mapengine
