/*
 * Looks up licences for the query window and the picker, in the register or in the archive. The
 * picker's lines are built here and taken apart here again: pickerLines puts the number first,
 * firstLineWithPrefix searches from that start, and lineNumber cuts the number off at the first
 * blank. A change to the line layout therefore touches all three.
 */
#include "veltrane/registration/licence/LicenceLookup.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"

namespace registration {

namespace licenceno {

db::ReadResult<bool> registeredExists(db::Connection& connection, const QString& number) {
  const auto rows = connection.query(
      QStringLiteral("select 申请序号 from %1 where 许可证号 = ? and 项目类型 > 1000").arg(schema::kRegisterTable),
      {number});
  if (!rows) return rows.error();
  return !rows.isEmpty();
}

db::ReadResult<bool> pickerExists(db::Connection& connection, const QString& number, bool archive) {
  if (!archive) return registeredExists(connection, number);
  const auto rows = connection.query(
      QStringLiteral("select 许可证号 from %1 where 许可证号 = ?").arg(schema::kArchiveTable), {number});
  if (!rows) return rows.error();
  return !rows.isEmpty();
}

db::ReadResult<QStringList> pickerLines(db::Connection& connection, bool archive) {
  const QString sql =
      (archive ? QStringLiteral("select 许可证号,矿山名称 from %1 ").arg(schema::kArchiveTable)
               : QStringLiteral("select 许可证号,矿山名称 from %1 where 项目类型>1000 ").arg(schema::kRegisterTable)) +
      QStringLiteral("order by left(right(许可证号,7),2),right(许可证号,4) desc");
  const auto rows = connection.query(sql);
  if (!rows) return rows.error();
  QStringList lines;
  for (const db::Record& row : rows) {
    if (row.isNull(schema::kMineName)) continue;
    // Thirteen blanks keep the mine names aligned and make lineNumber return "" for such a row.
    const QString number = row.isNull(schema::kLicenceNo) ? QString(13, u' ') : db::FieldText(row, schema::kLicenceNo);
    lines << number + QStringLiteral("   ") + strings::TrimBlanks(db::FieldText(row, schema::kMineName));
  }
  return lines;
}

int firstLineWithPrefix(const QStringList& lines, const QString& prefix) {
  const QString t = strings::TrimBlanks(prefix);
  // Without this test an empty prefix would match the first line, since every text starts with "".
  if (t.isEmpty()) return -1;
  for (int i = 0; i < lines.size(); ++i)
    if (lines.at(i).startsWith(t)) return i;
  return -1;
}

// "1000002410012   " followed by a mine name gives "1000002410012".
QString lineNumber(const QString& line) {
  const qsizetype blank = line.indexOf(u' ');
  return blank < 0 ? QString() : line.left(blank);
}

}  // namespace licenceno

}  // namespace registration
