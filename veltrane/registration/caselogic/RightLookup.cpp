/*
 * Locates a right by licence number, looking in the register before the archive. A screen starts
 * from a typed number through find or findRegistered and can reduce the result to a RightRow with
 * rowOf. A stored case goes through rightOfCase, which reads the number from the case row.
 * movedSinceOpened then compares two such rows to detect a change made in between. A failed query
 * is returned as an error, distinct from finding nothing.
 */
#include "veltrane/registration/caselogic/RightLookup.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"

namespace registration {

namespace {

constexpr int kLicenceLength = 13;

// The emptiness test must precede at(0). The queries set no order, so among several matches the
// database decides which row is used.
FoundRight firstRow(const db::Recordset& rows, FoundRight::Source source) {
  if (rows.isEmpty()) return {};
  FoundRight right{source, rows.at(0), db::FieldText(rows.at(0), schema::kArchiveNo), false};
  return right;
}

}  // namespace

namespace rightlookup {

db::ReadResult<FoundRight> find(db::Connection& connection, const QString& number) {
  const QString head = number.left(kLicenceLength);
  // A number with a suffix, such as 13 digits plus "(分立)", is 17 characters long: it skips the
  // register and is searched in the archive by its first 13.
  if (number.size() <= kLicenceLength) {
    const db::ReadResult<FoundRight> registered = findRegistered(connection, number);
    if (!registered.ok() || registered->found()) return registered;
  }
  const auto archived =
      connection.query(QStringLiteral("select * from %1 where 许可证号 = ?").arg(schema::kArchiveTable), {head});
  if (!archived) return archived.error();
  FoundRight right = firstRow(archived, FoundRight::Archive);
  // A suffixed number has already been picked as a split, so the question is left to a bare
  // 13-character number.
  right.splitQuestion = right.found() && number.size() == kLicenceLength;
  return right;
}

db::ReadResult<FoundRight> findRegistered(db::Connection& connection, const QString& number) {
  const auto rows = connection.query(
      QStringLiteral("select * from %1 where 许可证号 = ? and 项目类型 > 1000").arg(schema::kRegisterTable), {number});
  if (!rows) return rows.error();
  return firstRow(rows, FoundRight::Register);
}

db::ReadResult<RightRow> rightOfCase(db::Connection& connection, const QString& caseTable, qint32 caseSerial,
                                     bool archiveToo) {
  const auto stored =
      connection.query(QStringLiteral("select 原许可证号 from %1 where 申请序号 = ?").arg(caseTable), {caseSerial});
  if (!stored) return stored.error();
  if (stored.isEmpty()) return RightRow();
  const QString number = db::FieldText(stored.at(0), QStringLiteral("原许可证号"));
  if (number.isEmpty()) return RightRow();
  const std::pair<FoundRight::Source, QString> tables[] = {{FoundRight::Register, schema::kRegisterTable},
                                                           {FoundRight::Archive, schema::kArchiveTable}};
  // The register comes first, so an archived row with the same number is used only when no
  // registered one matches.
  for (const auto& [source, table] : tables) {
    if (source == FoundRight::Archive && !archiveToo) break;
    const auto rows = connection.query(
        QStringLiteral("select 申请序号, 项目类型 from %1 where 许可证号 = ? and 项目类型 > 1000").arg(table),
        {number});
    if (!rows) return rows.error();
    // The query's condition already excludes a Null 项目类型, so this needs no Null test, unlike
    // rowOf.
    if (!rows.isEmpty())
      return RightRow{source, qint32(rows.at(0).number(schema::kCaseSerial)), number,
                      qint16(rows.at(0).number(schema::kProjectType))};
  }
  return RightRow();
}

RightRow rowOf(const FoundRight& found) {
  if (!found.found()) return {};
  const db::Record& row = found.row;
  const QVariant type = row.value(schema::kProjectType);
  return {found.source, qint32(row.number(schema::kCaseSerial)), db::FieldText(row, schema::kLicenceNo),
          type.isNull() ? std::nullopt : std::optional<qint16>(qint16(type.toInt()))};
}

// Opened in the register as serial 12, a right counts as moved when it is now serial 15, archived
// or not found.
bool movedSinceOpened(const RightRow& opened, const RightRow& now) {
  if (opened.source != FoundRight::Register) return false;
  return now.source != FoundRight::Register || now.serial != opened.serial;
}

db::ReadResult<RightRow> rightOf(db::Connection& connection, qint32 changeSerial) {
  return rightOfCase(connection, schema::kChangeTable, changeSerial, true);
}

// Serial 0 means no right was found; callers must check for an error before reading it.
db::ReadResult<qint32> rightSerial(db::Connection& connection, qint32 changeSerial) {
  const db::ReadResult<RightRow> right = rightOf(connection, changeSerial);
  if (!right.ok()) return right.error();
  return right->serial;
}

QString splitQuestion(const QString& number) {
  return QStringLiteral("许可证号") + number + QStringLiteral("已在[项目档案]中，确认此次变更为矿权分立吗？");
}

}  // namespace rightlookup

}  // namespace registration
