#include "veltrane/registration/caselogic/RightLookup.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"

namespace registration {

namespace {

constexpr int kLicenceLength = 13;

FoundRight firstRow(const db::Recordset& rows, FoundRight::Source source) {
  if (rows.isEmpty()) return {};
  FoundRight right{source, rows.at(0), db::FieldText(rows.at(0), schema::kArchiveNo), false};
  return right;
}

}  // namespace

namespace rightlookup {

FoundRight find(db::Connection& connection, const QString& number, db::DbResult* result) {
  db::DbResult ok;
  db::DbResult& status = result ? *result : ok;
  const QString head = number.left(kLicenceLength);
  if (number.size() <= kLicenceLength) {
    FoundRight registered = findRegistered(connection, number, &status);
    if (!status) return {};
    if (registered.found()) return registered;
  }
  const auto archived =
      connection.query(QStringLiteral("select * from %1 where 许可证号 = ?").arg(schema::kArchiveTable), {head});
  status = archived.error();
  if (!status) return {};
  FoundRight right = firstRow(archived, FoundRight::Archive);
  right.splitQuestion = right.found() && number.size() == kLicenceLength;
  return right;
}

FoundRight findRegistered(db::Connection& connection, const QString& number, db::DbResult* result) {
  db::DbResult ok;
  db::DbResult& status = result ? *result : ok;
  const auto rows = connection.query(
      QStringLiteral("select * from %1 where 许可证号 = ? and 项目类型 > 1000").arg(schema::kRegisterTable), {number});
  status = rows.error();
  if (!status) return {};
  return firstRow(rows, FoundRight::Register);
}

RightRow rightOfCase(db::Connection& connection, const QString& caseTable, qint32 caseSerial, bool archiveToo,
                     db::DbResult* result) {
  db::DbResult ok;
  db::DbResult& status = result ? *result : ok;
  const auto stored =
      connection.query(QStringLiteral("select 原许可证号 from %1 where 申请序号 = ?").arg(caseTable), {caseSerial});
  status = stored.error();
  if (!status || stored.isEmpty()) return {};
  const QString number = db::FieldText(stored.at(0), QStringLiteral("原许可证号"));
  if (number.isEmpty()) return {};
  const std::pair<FoundRight::Source, QString> tables[] = {{FoundRight::Register, schema::kRegisterTable},
                                                           {FoundRight::Archive, schema::kArchiveTable}};
  for (const auto& [source, table] : tables) {
    if (source == FoundRight::Archive && !archiveToo) break;
    const auto rows = connection.query(
        QStringLiteral("select 申请序号, 项目类型 from %1 where 许可证号 = ? and 项目类型 > 1000").arg(table),
        {number});
    status = rows.error();
    if (!status) return {};
    if (!rows.isEmpty())
      return {source, qint32(rows.at(0).number(schema::kCaseSerial)), number,
              qint16(rows.at(0).number(schema::kProjectType))};
  }
  return {};
}

RightRow rowOf(const FoundRight& found) {
  if (!found.found()) return {};
  const db::Record& row = found.row;
  const QVariant type = row.value(schema::kProjectType);
  return {found.source, qint32(row.number(schema::kCaseSerial)), db::FieldText(row, schema::kLicenceNo),
          type.isNull() ? std::nullopt : std::optional<qint16>(qint16(type.toInt()))};
}

bool movedSinceOpened(const RightRow& opened, const RightRow& now) {
  if (opened.source != FoundRight::Register) return false;
  return now.source != FoundRight::Register || now.serial != opened.serial;
}

RightRow rightOf(db::Connection& connection, qint32 changeSerial, db::DbResult* result) {
  return rightOfCase(connection, schema::kChangeTable, changeSerial, true, result);
}

qint32 rightSerial(db::Connection& connection, qint32 changeSerial, db::DbResult* result) {
  return rightOf(connection, changeSerial, result).serial;
}

QString splitQuestion(const QString& number) {
  return QStringLiteral("许可证号") + number + QStringLiteral("已在[项目档案]中，确认此次变更为矿权分立吗？");
}

}  // namespace rightlookup

}  // namespace registration
