/*
 * Gives one way of working with attribute tables, whether they lie in a SQLite file or in a schema
 * of a PostgreSQL server. openFile or useServer chooses the side, and mConnection then points to
 * the object's own mFile or to the borrowed server connection. The other methods branch on
 * onServer() where the two differ, and build their statements with names quoted by qualified and
 * columnName.
 */
#include "relmor/copy/AttributeTables.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/LibraryLocation.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"

#include <QRegularExpression>

namespace relmor {

db::DbResult AttributeTables::openFile(const QString& path) {
  // Drops an earlier server side first, so that even after a failed opening the object points to
  // its own file and not to the old schema.
  close();
  return mFile.openFile(path);
}

// The connection is borrowed: it must outlive its use here, and close() only lets go of it.
void AttributeTables::useServer(db::Connection& server, const QString& schema) {
  close();
  mConnection = &server;
  mSchema = schema;
}

void AttributeTables::close() {
  mFile.close();
  mConnection = &mFile;
  mSchema.clear();
}

QString AttributeTables::qualified(const QString& table) const {
  // Schema and table are quoted apart, since quoting them together would make one name with a dot
  // in it. Server names first go through serverAttributeName, as in columnName, so that creating,
  // reading and writing agree on them.
  return onServer() ? db::quoteName(mSchema) + u'.' + db::quoteName(mapengine::serverAttributeName(table))
                    : db::quoteName(table);
}

QString AttributeTables::columnName(const QString& column) const {
  return db::quoteName(onServer() ? mapengine::serverAttributeName(column) : column);
}

db::ReadResult<QStringList> AttributeTables::tables() {
  QStringList names;
  if (!onServer()) {
    names = mFile.tables();
  } else {
    // Views are left out by the table type, and PostgreSQL lists only tables on which the login
    // has some right.
    const db::DbResult read = mConnection->forEachRow(
        QStringLiteral("select table_name from information_schema.tables where table_schema = ? and "
                       "table_type = 'BASE TABLE' order by table_name"),
        {mSchema}, [&](const db::Record& row) {
          names << row.text(0);
          return true;
        });
    if (!read) return read;
  }
  if (isOwnTable) names.removeIf(isOwnTable);
  return names;
}

// Lists the columns in table order with their declared types. On the server a length is put back
// into the type, so character varying of length 20 reads "character varying(20)", while
// numeric(10,2) reads just "numeric". The table name is compared as given, so pass it as tables()
// returns it. An unknown table gives an empty list, not a failure.
db::ReadResult<std::vector<AttributeTables::Column>> AttributeTables::columns(const QString& table) {
  std::vector<Column> list;
  const auto add = [&](const db::Record& row) {
    list.push_back({row.text(0), row.text(1)});
    return true;
  };
  const db::DbResult read =
      onServer()
          ? mConnection->forEachRow(
                QStringLiteral("select column_name, case when character_maximum_length is null then "
                               "data_type else data_type || '(' || character_maximum_length || ')' end "
                               "from information_schema.columns where table_schema = ? and table_name = ? "
                               "order by ordinal_position"),
                {mSchema, table}, add)
          : mFile.forEachRow(QStringLiteral("select name, type from pragma_table_info(?) order by cid"), {table}, add);
  if (!read) return read;
  return list;
}

db::ReadResult<qint64> AttributeTables::rowCount(const QString& table) {
  const db::ScalarResult count = mConnection->scalar(QStringLiteral("select count(*) from ") + qualified(table));
  if (!count.ok()) return count.error();
  return count->toLongLong();
}

// Fits a value to a column type by words found in the type's name: the text "12" becomes the
// number 12 for "integer" and 12.0 for "double precision".
QVariant AttributeTables::valueFor(const QVariant& value, const QString& type) {
  // Null leaves first, so that a missing value does not become a zero or an empty text.
  if (value.isNull() || !value.isValid()) return value;
  // A value that does not convert is handed on as it is: the server then refuses it.
  const QString t = type.toLower();
  bool ok = false;
  if (t.contains(QLatin1String("int"))) {
    const qlonglong number = value.toLongLong(&ok);
    return ok ? QVariant(number) : value;
  }
  if (t.contains(QLatin1String("double")) || t.contains(QLatin1String("real")) ||
      t.contains(QLatin1String("numeric"))) {
    const double number = value.toDouble(&ok);
    return ok ? QVariant(number) : value;
  }
  if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text"))) return value.toString();
  // Other types, such as dates, take the value unchanged.
  return value;
}

// Turns a declared type into one this side can use; "VARCHAR(20)" becomes "varchar(20)" for a
// file. createTable and addColumn write the type into a file's statement as it is and do not call
// this themselves.
QString AttributeTables::typeFor(const QString& declared) const {
  const QString type = declared.trimmed().toLower();
  if (!onServer()) {
    // SQLite takes any type name; one of plain words keeps the column's affinity.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_ (),]*$"));
    // A type with other characters, such as quotes, gives an empty text, and the column is then
    // declared without a type, which SQLite allows.
    return plain.match(type).hasMatch() ? type : QString();
  }
  return mapengine::ServerLibrary::serverColumnType(type);
}

db::DbResult AttributeTables::createTable(const QString& table, const std::vector<Column>& columns) {
  if (onServer()) {
    // Through the library's function: tables of its schema are made with its owner's rights.
    std::vector<mapengine::ServerLibrary::AttributeColumn> definitions;
    for (const Column& column : columns)
      definitions.emplace_back(mapengine::serverAttributeName(column.name), column.type);
    return mapengine::ServerLibrary::makeAttributeTable(*mConnection, mSchema, mapengine::serverAttributeName(table),
                                                        definitions);
  }
  QStringList definitions;
  // The trim removes the space left behind the name when the type is empty.
  for (const Column& column : columns) definitions << (columnName(column.name) + u' ' + column.type).trimmed();
  return mConnection->execute(
      QStringLiteral("create table %1 (%2)").arg(qualified(table), definitions.join(QStringLiteral(", "))));
}

db::DbResult AttributeTables::addColumn(const QString& table, const Column& column) {
  if (onServer())
    return mapengine::ServerLibrary::addColumn(*mConnection, mSchema, mapengine::serverAttributeName(table),
                                               mapengine::serverAttributeName(column.name), column.type);
  return mConnection->execute(QStringLiteral("alter table %1 add column %2")
                                  .arg(qualified(table), (columnName(column.name) + u' ' + column.type).trimmed()));
}

// Visits the rows in whatever order the database gives them; the fields of each record follow the
// order of columns.
db::DbResult AttributeTables::forEachRow(const QString& table, const QStringList& columns,
                                         const std::function<bool(const db::Record&)>& visit) {
  QStringList names;
  for (const QString& column : columns) names << columnName(column);
  return mConnection->forEachRow(
      QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), qualified(table)), visit);
}

// Each row needs one value per column, in the order of columns: two columns give "values (?, ?)",
// and the one statement serves all rows.
db::DbResult AttributeTables::insertRows(const QString& table, const QStringList& columns,
                                         const std::vector<QVariantList>& rows) {
  QStringList names, marks;
  for (const QString& column : columns) {
    names << columnName(column);
    marks << QStringLiteral("?");
  }
  const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(qualified(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  return mConnection->executeMany(insert, rows);
}

}  // namespace relmor
