/*
 * Builds the text that lists a project's duplicates by licence, name or serial. The three lookups
 * share one line format and stop at the first failed query, returning its error and dropping lines
 * already gathered. The table name is written into the SQL itself, so it must be a real table
 * name; only the values are bound.
 */
#include "veridane/editing/DuplicateLookups.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Recordset.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"

namespace veridane::editing {

namespace {

QString line(const QString& table, const db::Record& row) {
  return u'[' + table + QStringLiteral("],") + row.text(schema::kLicenceNo) + QStringLiteral("\r\n");
}

// Any table but the register is paired with the register, not just the archive.
QString otherTable(const QString& table) {
  return table == schema::kRegisterTable ? schema::kArchiveTable : schema::kRegisterTable;
}

// The characters between the two ends are ignored: 1234567890123 also matches 1234567800123.
db::QueryResult sameLicence(db::Connection& connection, const QString& table, const QString& licence) {
  return connection.query(
      QStringLiteral("select * from %1 where left(许可证号,8)=? and right(许可证号,4)=?").arg(table),
      {licence.left(8), licence.right(4)});
}

}  // namespace

db::ReadResult<QString> Find_Dup_Licence(db::Connection& connection, const QString& table, const QString& licence) {
  QString found;
  const auto own = sameLicence(connection, table, licence);
  if (!own) return own.error();
  // A single row is taken to be the project's own and gives no line.
  if (own.rowCount() > 1) {
    bool selfSkipped = false;
    for (const db::Record& row : own) {
      // Only the first exact match is skipped, so a second row with the identical licence is still
      // listed.
      if (!selfSkipped && row.text(schema::kLicenceNo) == licence) {
        selfSkipped = true;
        continue;
      }
      found += line(table, row);
    }
  }
  const QString other = otherTable(table);
  const auto others = sameLicence(connection, other, licence);
  if (!others) return others.error();
  for (const db::Record& row : others) found += line(other, row);
  return found;
}

db::ReadResult<QString> Find_Dup_Name(db::Connection& connection, const QString& table, const QString& name,
                                      const QString& licence) {
  QString found;
  const auto rows =
      connection.query(QStringLiteral("select * from %1 where 矿山名称=? and 许可证号<>?").arg(table), {name, licence});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) found += line(table, row);
  return found;
}

db::ReadResult<QString> Find_Dup_Serial(db::Connection& connection, const QString& table, const QString& serial,
                                        const QString& licence) {
  QString found;
  // The serial is bound as a number, not as the typed text.
  const auto rows = connection.query(QStringLiteral("select * from %1 where 申请序号=? and 许可证号<>?").arg(table),
                                     {vb::val(serial), licence});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) found += line(table, row);
  return found;
}

}  // namespace veridane::editing
