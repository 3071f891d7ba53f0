// The file store's SQL on the attribute tables (SQLite, on the attribute database attached to the
// library file's connection as mrr_attr) and on the unit of work's journal (a table of the file).
#include "mapengine/AttributeDatabase.h"
#include "mapengine/LibraryState.h"
#include "mapengine/filestore/FileStore.h"

#include <sqlite3.h>
#include <QRegularExpression>

namespace mapengine {

namespace {

const QLatin1String kAttached("mrr_attr");
// Used without a database name: CREATE TABLE then makes it in the library file itself, where an
// entry can share the transaction of the figures it covers.
const QLatin1String kJournal("mapengine_journal");

QString quoted(const QString& name) {
  return AttributeDatabase::quoteIdentifier(name);
}

// A table of the attached attribute database: mrr_attr."name".
QString attached(const QString& table) {
  // The prefix matters because SQLite looks up a bare table name in the library file before the
  // attached database, so a table of the same name there would be taken instead.
  return kAttached + u'.' + quoted(table);
}

// A declared type wins over the field's own type. An empty result means a column declared by name
// alone, to which SQLite applies no type conversion.
QString typeName(const AttributeField& field) {
  if (field.declaredType) {
    // SQLite takes any type name; one of plain words keeps the column's affinity.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_ (),]*$"));
    // The type becomes part of the SQL text, since a type cannot be bound as a value. For example,
    // "numeric(10, 2)" is kept whole, while text with a quote or a semicolon is dropped entirely,
    // not trimmed to its valid part.
    return plain.match(*field.declaredType).hasMatch() ? *field.declaredType : QString();
  }
  switch (field.type) {
    case AttributeType::Integer:
      return QStringLiteral("INTEGER");
    case AttributeType::Real:
      return QStringLiteral("REAL");
    case AttributeType::Numeric:
      return QStringLiteral("NUMERIC");
    case AttributeType::VarChar:
      // A length of 20 gives VARCHAR(20). SQLite gives such a column text affinity but does not
      // enforce the length.
      return QStringLiteral("VARCHAR(%1)").arg(field.length);
    case AttributeType::Text:
      break;
  }
  return QStringLiteral("TEXT");
}

QString definition(const AttributeField& field) {
  // Trimming removes the space left after the name when there is no type.
  return (quoted(field.name) + u' ' + typeName(field)).trimmed();
}

QString quotedList(const QStringList& names) {
  QStringList list;
  for (const QString& name : names) list << quoted(name);
  return list.join(QStringLiteral(", "));
}

}  // namespace

LibraryStore::Failure FileStore::attachAttributes(const LibraryState&) {
  return run(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(kAttached), {place().attributeDatabase});
}

LibraryStore::Failure FileStore::makeAttributeTable(const LibraryState&, const QString& table,
                                                    const std::vector<AttributeField>& fields) {
  QStringList definitions;
  for (const AttributeField& field : fields) definitions << definition(field);
  // There is no IF NOT EXISTS, so a table that already exists is reported as a failure, and an
  // empty field list gives SQL that SQLite refuses.
  return run(QStringLiteral("CREATE TABLE %1 (%2)").arg(attached(table), definitions.join(QStringLiteral(", "))));
}

LibraryStore::Failure FileStore::addAttributeField(const LibraryState&, const QString& table,
                                                   const AttributeField& field) {
  // The definition carries no default, so rows already in the table read as null in the new
  // column.
  return run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(attached(table), definition(field)));
}

LibraryStore::Failure FileStore::makeAttributeIndex(const LibraryState&, const QString& index, const QString& table,
                                                    const QString& column, bool unique) {
  // SQLite names the index's database, and the table without it.
  return run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                 .arg(unique ? QStringLiteral("UNIQUE ") : QString(), attached(index), quoted(table), quoted(column)));
}

LibraryStore::Failure FileStore::dropAttributeTable(const LibraryState&, const QString& table) {
  return run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(attached(table)));
}

db::ReadResult<QStringList> FileStore::attributeTables(const LibraryState&) {
  QStringList names;
  if (const Failure failure =
          eachRow(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(kAttached), {},
                  [&](const QStringList& row) { names << row.value(0); }))
    return db::DbResult::failure(*failure);
  return names;
}

db::ReadResult<std::vector<AttributeColumn>> FileStore::attributeColumns(const LibraryState&, const QString& table) {
  std::vector<AttributeColumn> columns;
  if (const Failure failure = eachRow(QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2) ORDER BY cid"),
                                      {table, QString(kAttached)}, [&](const QStringList& row) {
                                        columns.push_back({row.value(0), row.value(1)});
                                      }))
    return db::DbResult::failure(*failure);
  return columns;
}

LibraryStore::Failure FileStore::insertAttributeRows(const LibraryState&, const QString& table,
                                                     const QStringList& columns,
                                                     const std::vector<QVariantList>& rows) {
  QStringList marks;
  // SQLite numbers parameters from 1: two columns give "?1, ?2", so each row must hold its values
  // in the order of the columns.
  for (qsizetype i = 1; i <= columns.size(); ++i) marks << QStringLiteral("?%1").arg(i);
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(attached(table), quotedList(columns), marks.join(QStringLiteral(", ")));
  return runEach(sql, rows);
}

LibraryStore::Failure FileStore::deleteAttributeRows(const LibraryState&, const QString& table,
                                                     const QString& keyColumn, const QVariant& key) {
  // An empty key column clears the whole table and ignores the key, so a caller that means one key
  // must name its column.
  if (keyColumn.isEmpty()) return run(QStringLiteral("DELETE FROM %1").arg(attached(table)));
  return run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(attached(table), quoted(keyColumn)), {key});
}

LibraryStore::Failure FileStore::eachAttributeRow(const LibraryState&, const AttributeQuery& query,
                                                  const std::function<void(const QStringList&)>& readRow) {
  QString sql =
      QStringLiteral("SELECT %1%2 FROM %3")
          .arg(query.distinct ? QStringLiteral("DISTINCT ") : QString(),
               query.columns.isEmpty() ? QStringLiteral("*") : quotedList(query.columns), attached(query.table));
  QVariantList values;
  if (!query.keyColumn.isEmpty()) {
    sql += QStringLiteral(" WHERE %1 = ?1").arg(quoted(query.keyColumn));
    values << query.key;
  }
  if (!query.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY %1").arg(quoted(query.orderBy));
  // The count wraps the finished query, so it respects DISTINCT and the key: with DISTINCT on one
  // column, rows 1, 1, 2 count as 2. The reader then gets a single row with that number.
  if (query.countOnly) sql = QStringLiteral("SELECT count(*) FROM (%1)").arg(sql);
  return eachRow(sql, values, readRow);
}

// --- the journal ---

db::ReadResult<qint64> FileStore::addJournalEntry(const LibraryState&, const QString& label, const QString& cases) {
  // The table is made on first use. AUTOINCREMENT keeps the id of a removed entry from being given
  // to a later one, so a unit that looks for its own entry by id cannot remove another unit's.
  Failure failure = run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                       "label TEXT NOT NULL, cases TEXT NOT NULL)")
                            .arg(kJournal));
  if (!failure)
    failure = run(QStringLiteral("INSERT INTO %1 (label, cases) VALUES (?1, ?2)").arg(kJournal), {label, cases});
  if (failure) return db::DbResult::failure(*failure);
  // The id column is an alias of the rowid, so this is the new entry's id, provided no other
  // insert runs on the connection first.
  return qint64(sqlite3_last_insert_rowid(db()));
}

db::ReadResult<bool> FileStore::removeJournalEntry(const LibraryState&, qint64 id) {
  if (const Failure failure = run(QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(kJournal), {id}))
    return db::DbResult::failure(*failure);
  // False means the entry was already gone, which is a result and not a failure. The count belongs
  // to the latest statement that changed rows, so it is read straight after the delete.
  return sqlite3_changes(db()) > 0;
}

db::ReadResult<QList<QStringList>> FileStore::journalEntries(const LibraryState&) {
  // A library that never journaled a unit has no such table, and selecting from it would fail. The
  // catalogue is asked first, so that case returns an empty list.
  bool kept = false;
  Failure failure =
      eachRow(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?1"),
              {QString(kJournal)}, [&](const QStringList& row) { kept = row.value(0).toInt() > 0; });
  QList<QStringList> rows;
  if (!failure && kept)
    failure = eachRow(QStringLiteral("SELECT id, label, cases FROM %1 ORDER BY id").arg(kJournal), {},
                      [&](const QStringList& row) { rows << row; });
  if (failure) return db::DbResult::failure(*failure);
  return rows;
}

}  // namespace mapengine
