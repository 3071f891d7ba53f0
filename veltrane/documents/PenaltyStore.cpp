/*
 * Reads, checks, adds and deletes rows of the penalty table, and looks licences up in the register
 * on the way. A new penalty takes its type from an entry of penaltyTypes; checkPenalty tests it,
 * with loadLicenceInfo for the licence, and savePenalty inserts it. savePenalty does not repeat
 * those checks, so checkPenalty has to pass first. No state is kept between calls, and failures go
 * back to the caller in the result.
 */
#include "veltrane/documents/PenaltyStore.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbFormat.h"

namespace documents {

namespace {

const QString& kPenaltyTable = schema::kPenaltyTable;

Penalty penaltyOf(const db::Record& row) {
  Penalty p;
  p.serial = qint32(row.number(QStringLiteral("序号")));
  p.licence = db::FieldText(row, schema::kLicenceNo);
  const QDate date = row.date(QStringLiteral("项目处罚日期"));
  p.date = date.isValid() ? vb::format(date, u"yyyy/mm/dd") : QString();
  // Null and zero stay apart: a Null type or amount gives an empty text, a stored 0 gives "0".
  p.type =
      row.isNull(QStringLiteral("处罚类型")) ? QString() : QString::number(int(row.number(QStringLiteral("处罚类型"))));
  p.amount =
      row.isNull(QStringLiteral("处罚金额")) ? QString() : QString::number(row.number(QStringLiteral("处罚金额")));
  p.reason = db::FieldText(row, QStringLiteral("处罚原因")).trimmed();
  p.archiveNo = db::FieldText(row, schema::kArchiveNo).trimmed();
  return p;
}

std::optional<double> amountOf(const QString& text) {
  bool number = false;
  const double value = text.trimmed().toDouble(&number);
  return number ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

db::ReadResult<QStringList> penaltyTypes(db::Connection& connection) {
  QStringList entries;
  const auto rows = connection.query(QStringLiteral("select 代码,名称 from ") + schema::kGlossaryTable +
                                     QStringLiteral(" where 类别 = 8 and 代码 > 0 order by 代码"));
  if (!rows) return rows.error();
  // The code is trimmed so that it begins the entry, where savePenalty reads it back.
  for (const db::Record& row : rows)
    entries << db::FieldText(row, QStringLiteral("代码")).trimmed() + QStringLiteral(". ") +
                   db::FieldText(row, QStringLiteral("名称"));
  return entries;
}

db::ReadResult<LicenceInfo> loadLicenceInfo(db::Connection& connection, const QString& licence) {
  LicenceInfo info;
  const auto rows =
      connection.query(QStringLiteral("select 矿山名称,法定代表人,申请人,项目档案号,地址,申请序号,项目类型 from ") +
                           schema::kRegisterTable + QStringLiteral(" where 许可证号=?"),
                       {licence.trimmed()});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) {
    // A Null type counts as unregistered. Such a row only marks the number as pending and the
    // search goes on: types 500 then 1001 end as found and not pending, 500 alone as pending and
    // not found.
    if (row.isNull(schema::kProjectType) || row.number(schema::kProjectType) <= 1000) {
      info.pending = true;
      continue;
    }
    info.found = true;
    info.pending = false;
    info.mine = db::FieldText(row, schema::kMineName);
    info.holder = db::FieldText(row, schema::kApplicant);
    info.representative = db::FieldText(row, QStringLiteral("法定代表人"));
    info.address = db::FieldText(row, QStringLiteral("地址"));
    info.archiveNo = db::FieldText(row, schema::kArchiveNo);
    info.sqxh = qint32(row.number(schema::kCaseSerial));
    // The query sets no order, so among several registered rows the database decides which one
    // supplies the details.
    break;
  }
  return info;
}

QString pendingLicenceText(const QString& licence) {
  return QStringLiteral("许可证号[") + licence.trimmed() + QStringLiteral("]的申请尚未办理完成，不是已登记的采矿权!");
}

db::ReadResult<QList<Penalty>> penalties(db::Connection& connection) {
  QList<Penalty> list;
  const auto rows = connection.query(QStringLiteral("select * from ") + schema::kPenaltyTable);
  if (!rows) return rows.error();
  for (const db::Record& row : rows) list.append(penaltyOf(row));
  return list;
}

db::ReadResult<std::optional<Penalty>> readPenalty(db::Connection& connection, qint32 serial) {
  const auto rows = connection.query(
      QStringLiteral("select * from ") + schema::kPenaltyTable + QStringLiteral(" where 序号=?"), {serial});
  if (!rows) return rows.error();
  // An unknown serial is a successful read holding an empty optional, distinct from the error
  // above.
  if (rows.isEmpty()) return std::optional<Penalty>();
  return std::optional<Penalty>(penaltyOf(rows.at(0)));
}

PenaltyCheck checkPenalty(db::Connection& connection, const PenaltyEntry& entry) {
  PenaltyCheck check;
  const QString error = QStringLiteral("错误");
  if (entry.licence.isEmpty()) return {PenaltyField::Licence, QStringLiteral("许可证号必须填写..."), error, {}};
  const auto info = loadLicenceInfo(connection, entry.licence);
  if (!info) return {PenaltyField::Licence, db::errorText(info.error()), error, {}};
  check.licence = *info;
  if (!check.licence.found)
    return {PenaltyField::Licence,
            check.licence.pending ? pendingLicenceText(entry.licence) : QStringLiteral("许可证号填写错误..."),
            error,
            {}};
  // A refusal from here on keeps the register's details in the result; the licence refusals above
  // return empty ones. The first failing box wins, and field stays None when all pass.
  if (entry.typeEntry.isEmpty()) {
    check.field = PenaltyField::Type;
    check.message = QStringLiteral("应填写项目处罚类型代码!");
    check.title = QStringLiteral("信息提示");
  } else if (!entry.amount.isEmpty() && !amountOf(entry.amount)) {
    check.field = PenaltyField::Amount;
    check.message = QStringLiteral("处罚金额必须填写数字...");
    check.title = error;
  } else if (!entry.date.isEmpty() && !vb::isValidDateFrom1900(entry.date)) {
    check.field = PenaltyField::Date;
    check.message = QStringLiteral("处罚日期必须按日期格式填写...");
    check.title = error;
  }
  return check;
}

db::SerialResult savePenalty(db::Connection& connection, const PenaltyEntry& entry, const QDate& today) {
  const std::optional<QDate> date = vb::cDate(entry.date);
  // columns and values must stay in step, so an optional column is added together with its value
  // or not named at all. 序号 is absent because insertRowWithNewSerial supplies it.
  QStringList columns{schema::kLicenceNo, QStringLiteral("项目处罚日期"), QStringLiteral("处罚类型")};
  // The first character of the entry is taken as the code, so "6. " and a name gives 6; this
  // relies on one-digit codes.
  QVariantList values{entry.licence.trimmed(), date ? *date : today, entry.typeEntry.left(1).toInt()};
  if (const std::optional<double> amount = amountOf(entry.amount); amount && !entry.amount.trimmed().isEmpty()) {
    columns << QStringLiteral("处罚金额");
    values << *amount;
  }
  if (!entry.reason.trimmed().isEmpty()) {
    columns << QStringLiteral("处罚原因");
    values << entry.reason.trimmed();
  }
  if (!entry.archiveNo.isEmpty()) {
    columns << schema::kArchiveNo;
    values << entry.archiveNo;
  }
  return db::insertRowWithNewSerial(connection, kPenaltyTable, columns, values);
}

db::DbResult deletePenalty(db::Connection& connection, qint32 serial) {
  // A serial without a row is no SQL error; it simply deletes nothing.
  return connection.execute(QStringLiteral("delete from ") + schema::kPenaltyTable + QStringLiteral(" where 序号=?"),
                            {serial});
}

}  // namespace documents
