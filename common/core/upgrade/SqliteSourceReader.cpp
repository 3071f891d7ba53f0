/*
 * Presents a SQLite database file as a conversion source. open() connects and then reads the
 * catalogue once, filling mTables and mColumns; tables(), columns() and the search for date
 * columns answer from these lists, while rows and row counts come from the file on each call.
 * Declared SQL types are turned into ADO type numbers on the way in, and date texts into QDateTime
 * values on the way out.
 */
#include "common/core/upgrade/SqliteSourceReader.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/runtime/VbDates.h"

namespace upgrade {

namespace {

// The column's type in the current schema of any kind; std::nullopt when no kind declares it.
std::optional<db::ColumnType> schemaType(const QString& table, const QString& column) {
  // The first kind that declares the column decides. A kind whose table lacks the column does not
  // end the search.
  for (db::SchemaKind kind : {db::SchemaKind::Mining, db::SchemaKind::Exploration, db::SchemaKind::OilGas}) {
    for (const db::TableDef& def : db::schemaTables(kind)) {
      if (def.name != table) continue;
      if (const db::ColumnDef* c = def.column(column)) return c->type;
    }
  }
  return std::nullopt;
}

db::ColumnType declaredColumnType(const QString& declared) {
  // Exact names and partial matches are mixed on purpose of the spelling: "text" is Memo, but
  // "text(50)" matches no test and falls through to Text, while "VARCHAR(50)" and "bigint" are
  // caught by their parts as Text and Long.
  const QString t = declared.trimmed().toLower();
  if (t == u"text" || t == u"memo" || t == u"clob" || t == u"longtext") return db::ColumnType::Memo;
  if (t.contains(u"char")) return db::ColumnType::Text;
  if (t.startsWith(u"date") || t.contains(u"time")) return db::ColumnType::Date;
  if (t.startsWith(u"bool") || t == u"bit") return db::ColumnType::Boolean;
  if (t.contains(u"int")) return db::ColumnType::Long;
  if (t == u"float" || t == u"real" || t == u"single") return db::ColumnType::Single;
  if (t.contains(u"doub")) return db::ColumnType::Double;
  if (t == u"currency" || t == u"money") return db::ColumnType::Currency;
  return db::ColumnType::Text;
}

}  // namespace

OpenedReader SqliteSourceReader::open(const QString& path, const QString& password) {
  auto reader = std::unique_ptr<SqliteSourceReader>(new SqliteSourceReader);
  db::DbResult r = reader->mConnection.openFile(path, password);
  // The catalogue is read only after a successful open. A failure of either is returned in place
  // of the reader, which is destroyed with its connection.
  if (r) r = reader->readCatalogue();
  if (!r) return r;
  return std::unique_ptr<SourceReader>(std::move(reader));
}

db::DbResult SqliteSourceReader::readCatalogue() {
  // Catalogue order: the order in which the file's tables and views were made.
  const QStringList user = mConnection.tables();
  const db::DbResult r = mConnection.forEachRow(
      QStringLiteral("select name from sqlite_master where type in ('table','view') order by rowid"),
      [&](const db::Record& row) {
        const QString name = row.text(QStringLiteral("name"));
        // user serves only as a filter; the order of mTables comes from the query's rowid.
        if (user.contains(name, Qt::CaseSensitive)) mTables << name;
        return true;
      });
  if (!r) return r;
  for (const QString& table : std::as_const(mTables))
    if (const db::DbResult read = readColumns(table); !read) return read;
  return db::DbResult::success();
}

QStringList SqliteSourceReader::tables() {
  return mTables;
}

int SqliteSourceReader::adoTypeOfDeclared(const QString& declaredType, const QString& table, const QString& column) {
  db::ColumnType type = declaredColumnType(declaredType);
  // "integer" and "double" stand for more than one column type: the schema's declaration decides.
  if (const auto known = schemaType(table, column)) {
    // The schema only refines a type within its family. A column declared "integer" that the
    // schema knows as Byte becomes Byte, but one declared "varchar" stays Text whatever the schema
    // says.
    const bool integerFamily =
        type == db::ColumnType::Long &&
        (*known == db::ColumnType::Byte || *known == db::ColumnType::Integer || *known == db::ColumnType::AutoNumber);
    const bool doubleFamily = type == db::ColumnType::Double && *known == db::ColumnType::Currency;
    if (integerFamily || doubleFamily) type = *known;
  }
  return db::adoTypeOf(type);
}

db::DbResult SqliteSourceReader::readColumns(const QString& table) {
  // out refers into the hash, so nothing may be inserted into mColumns while this read runs.
  std::vector<SourceColumn>& out = mColumns[table];
  return mConnection.forEachRow(
      QStringLiteral("select name, type from pragma_table_info(?)"), {table}, [&](const db::Record& row) {
        const QString name = row.text(QStringLiteral("name"));
        out.push_back({name, adoTypeOfDeclared(row.text(QStringLiteral("type")), table, name)});
        return true;
      });
}

std::vector<SourceColumn> SqliteSourceReader::columns(const QString& table) {
  return mColumns.value(table);
}

qint64 SqliteSourceReader::rowCount(const QString& table) {
  const auto n = mConnection.scalar(QStringLiteral("select count(*) from ") + db::quoteName(table));
  return n && n->isValid() ? n->toLongLong() : -1;
}

// Positions follow the stored column order, which is also the field order of "select *", so they
// index a record's fields directly.
std::vector<int> SqliteSourceReader::dateColumns(const QString& table) {
  std::vector<int> out;
  const std::vector<SourceColumn> cols = columns(table);
  for (int i = 0; i < int(cols.size()); ++i)
    if (db::FieldTypeClass(cols[size_t(i)].adoType) == 2) out.push_back(i);
  return out;
}

db::Record SqliteSourceReader::withDates(const db::Record& row, const std::vector<int>& dateColumns) {
  db::Record converted = row;
  for (int i : dateColumns) {
    const QVariant v = row.value(i);
    // Only texts are converted, and a text that is no date stays as it was, so the caller still
    // sees the stored value.
    if (v.isNull() || v.typeId() != QMetaType::QString) continue;
    if (const auto dt = vb::cDateTime(v.toString())) converted.setValue(i, *dt);
  }
  return converted;
}

db::DbResult SqliteSourceReader::forEachRow(const QString& table, const std::function<bool(const db::Record&)>& visit) {
  const std::vector<int> dates = dateColumns(table);
  return mConnection.forEachRow(QStringLiteral("select * from ") + db::quoteName(table), [&](const db::Record& row) {
    // Without date columns the row is passed on uncopied. The visitor's answer is returned as it
    // is, so its false reaches the connection and ends the read.
    return dates.empty() ? visit(row) : visit(withDates(row, dates));
  });
}

}  // namespace upgrade
