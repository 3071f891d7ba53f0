/*
 * Reads and writes the yearly use-fee payments of a licence through one database connection. The
 * reading side looks up the right and works out its fee, fetches one year's payment, or builds the
 * history text, for which the archive number is looked up first. The saving side splits a span
 * into years and gives each year its own transaction, so the years succeed or fail independently.
 * Read failures are handed back to the caller, while a save collects its failures in the report
 * and carries on.
 */
#include "veltrane/fees/UseFeeLedger.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/fees/FeeTexts.h"

namespace fees {

namespace {

const QString kYear = QStringLiteral("缴费年度");
const QString kPaid = QStringLiteral("实缴使用费");
const QString kLateFee = QStringLiteral("滞纳金");
const QString kDue = QStringLiteral("应缴使用费");
const QString kReduction = QStringLiteral("减缴金额");
const QString kExemption = QStringLiteral("免缴金额");
const QString kDate = QStringLiteral("缴费日期");
const QString kUseFeeLedgerRemark = QStringLiteral("备注");
const QString kUseFeeLedgerHolder = QStringLiteral("采矿权人");

// The runtime's error of a division by zero, as the usual box shows it.
constexpr int kDivisionByZero = 11;

// Every column starts as a null value, so whatever writeYear leaves unset stays null in the new
// row. A column must be listed here before writeYear can find its index.
db::Record emptyFeeRow(bool upgraded) {
  QStringList columns{schema::kLicenceNo, kYear, kUseFeeLedgerHolder, schema::kMineArea, kPaid,
                      kLateFee,           kDue,  kReduction,          kExemption,        kDate,
                      schema::kArchiveNo};
  // The remark column is named only on an upgraded structure; elsewhere the insert would refer to
  // a column the table lacks.
  if (upgraded) columns << kUseFeeLedgerRemark;
  return db::Record(std::make_shared<db::Fields>(columns), std::vector<QVariant>(size_t(columns.size())));
}

// One history line of an amount: its label, and the amount with its unit only when above 0.
QString amountLine(const QString& label, const QString& value) {
  QString line = label;
  // The test is on the value itself, so an empty or zero amount leaves the bare label and the line
  // count of an entry stays the same. An amount of 12 gives the label followed by "12.0 千元".
  if (money::Decimal::val(value) > 0) line += fixedText(value, 1) + QStringLiteral(" 千元");
  return line + QStringLiteral("\r\n");
}

}  // namespace

UseFeeLedger::UseFeeLedger(db::Connection& connection, std::optional<money::Decimal> rate, bool upgraded)
    : mConnection(connection), mRate(rate), mUpgraded(upgraded) {}

db::ReadResult<LicenceLoad> UseFeeLedger::load(const QString& licence, const QString& yearsText, LicenceFee* fill) {
  const auto rows = mConnection.query(QStringLiteral("select * from ") + schema::kRegisterTable +
                                          QStringLiteral(" where 许可证号 = ? and 项目类型 > 1000"),
                                      {licence});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return LicenceLoad::NotFound;
  // Without fill the caller learns only whether the right exists; neither the rate nor the fee
  // plays a part.
  if (!fill) return LicenceLoad::Found;
  const db::Record& row = rows.at(0);
  fill->holder = db::FieldText(row, schema::kApplicant);
  fill->areaText = fixedText(db::FieldText(row, schema::kMineArea), 4);
  fill->archiveNo = db::FieldText(row, schema::kArchiveNo);
  int years = 1;
  // Blank or non-numeric years leave the count at 1, so the fee of a single year is shown.
  if (vb::isNumeric(yearsText)) years = wholeNumber(yearsText);
  // The fee of one year follows the area as shown, with four decimals.
  const std::optional<money::Decimal> fee =
      mRate ? money::CalcUsageFee(money::Decimal::val(fill->areaText), *mRate) : std::optional<money::Decimal>();
  // A missing rate ends here as well as a fee out of range. Holder, area and archive number are
  // already filled by then, and only the due text is emptied.
  if (!fee) {
    fill->dueText.clear();
    return LicenceLoad::Overflow;
  }
  // The one-decimal format comes after the multiplication: three years at 0.12 are formatted from
  // 0.36, not from three amounts already cut to one decimal.
  fill->dueText = (money::Decimal(years) * *fee).toFixed(1);
  return LicenceLoad::Found;
}

db::ReadResult<std::optional<YearPayment>> UseFeeLedger::payment(const QString& licence, const QString& year) {
  const auto rows = mConnection.query(
      QStringLiteral("select * from ") + schema::kUseFeeTable + QStringLiteral(" where 许可证号 = ? and 缴费年度 = ?"),
      {licence, year});
  if (!rows) return rows.error();
  // An empty optional means the year has no payment, which the caller can tell apart from a failed
  // read.
  if (rows.isEmpty()) return std::optional<YearPayment>();
  const db::Record& row = rows.at(0);
  YearPayment out;
  out.paid = fixedText(db::FieldText(row, kPaid), 1);
  out.lateFee = fixedText(db::FieldText(row, kLateFee), 2);
  out.reduction = fixedText(db::FieldText(row, kReduction), 1);
  out.exemption = fixedText(db::FieldText(row, kExemption), 1);
  if (mUpgraded) out.remark = db::FieldText(row, kUseFeeLedgerRemark);
  return std::optional<YearPayment>(out);
}

db::ReadResult<QString> UseFeeLedger::archiveNo(const QString& licence) {
  if (licence.trimmed().isEmpty()) return QString();
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable}) {
    const auto rows = mConnection.query(
        QStringLiteral("select 项目档案号 from ") + table + QStringLiteral(" where 许可证号 = ?"), {licence});
    if (!rows) return rows.error();
    // The first table with a row for the licence decides. A register row whose number is Null
    // gives "" and the archive table is not asked.
    if (!rows.isEmpty()) return db::FieldText(rows.at(0), schema::kArchiveNo);
  }
  return QString();
}

db::ReadResult<FeeHistory> UseFeeLedger::history(const QString& licence) {
  const auto read = archiveNo(licence);
  if (!read) return read.error();
  const QString& archive = *read;
  // With an archive number the rows are found by the right, so payments made under its other
  // licence numbers are listed too; without one only the licence itself can be matched.
  const auto rows = archive.isEmpty()
                        ? mConnection.query(QStringLiteral("select * from ") + schema::kUseFeeTable +
                                                QStringLiteral(" where 许可证号 = ? order by 缴费年度"),
                                            {licence})
                        : mConnection.query(QStringLiteral("select * from ") + schema::kUseFeeTable +
                                                QStringLiteral(" where 项目档案号 = ? order by 缴费年度 DESC"),
                                            {archive});
  if (!rows) return rows.error();
  FeeHistory out;
  for (const db::Record& row : rows) {
    // The caption is set on the first row, before the licence comparison below uses it. With no
    // rows it stays empty, which tells the caller that nothing was listed.
    if (out.rows++ == 0) out.caption = u'(' + licence + u')';
    out.holder = db::FieldText(row, kUseFeeLedgerHolder);
    QString yearLine = QStringLiteral("  缴费年度:  ") + db::FieldText(row, kYear) + QStringLiteral("年");
    // A payment recorded under another licence number of the right names that number.
    if (u'(' + db::FieldText(row, schema::kLicenceNo) + u')' != out.caption)
      yearLine += u'(' + db::FieldText(row, schema::kLicenceNo) + u')';
    out.text += yearLine + QStringLiteral("\r\n");
    out.text += QStringLiteral("  矿区面积:  ") + fixedText(db::FieldText(row, schema::kMineArea), 3) +
                QStringLiteral(" 平方公里\r\n");
    out.text += amountLine(QStringLiteral("  减缴金额:  "), db::FieldText(row, kReduction));
    out.text += amountLine(QStringLiteral("  免缴金额:  "), db::FieldText(row, kExemption));
    out.text += amountLine(QStringLiteral("  实缴金额:  "), db::FieldText(row, kPaid));
    out.text += amountLine(QStringLiteral("  滞纳金:  "), db::FieldText(row, kLateFee));
    out.text += QString(21, u'-') + QStringLiteral("\r\n");
  }
  return out;
}

QString UseFeeLedger::replaceQuestion(const QString& licence, int year) {
  return QStringLiteral("许可证[") + licence + QStringLiteral("]") + QString::number(year) +
         QStringLiteral("年度的采矿使用费已缴! 是否进行变更?");
}

FeeSaveReport UseFeeLedger::save(const FeeSpan& span, const std::function<bool(const QString&)>& askReplace) {
  FeeSaveReport report;
  const int years = span.years.trimmed().isEmpty() ? 1 : wholeNumber(span.years);
  int year = wholeNumber(span.startYear);
  // Zero years must stop here, before the shares are divided; the report then holds one failure
  // for the whole span.
  if (years == 0) {
    report.failures << db::errorText(kDivisionByZero, QStringLiteral("除数为零"), db::ErrorTextForm::Usual);
    return report;
  }
  const money::Decimal count(years);
  // A due of 12.6 over 3 years gives 4.2 a year. A share that does not come out even, such as 10
  // over 3, is cut to the digits the decimal type keeps, so the shares may not add up exactly to
  // the amount typed.
  const QString dueShare = money::Decimal::val(span.due).dividedBy(count).value_or(money::Decimal()).toString();
  const QString paidShare = money::Decimal::val(span.paid).dividedBy(count).value_or(money::Decimal()).toString();
  // The year moves on whether or not the last one was saved: start year 2003 with 3 years tries
  // 2003, 2004 and 2005. A negative count never enters the loop.
  for (int k = 0; k < years; ++k, ++year) {
    bool kept = false;
    const db::DbResult result = saveYear(span, year, paidShare, dueShare, askReplace, kept);
    if (!result)
      report.failures << db::errorText(result, db::ErrorTextForm::Usual);
    else
      (kept ? report.kept : report.written) << year;
  }
  return report;
}

db::ReadResult<bool> UseFeeLedger::recorded(const QString& licence, const QString& year) {
  const auto found = mConnection.scalar(QStringLiteral("select count(*) from ") + schema::kUseFeeTable +
                                            QStringLiteral(" where 许可证号 = ? and 缴费年度 = ?"),
                                        {licence, year});
  if (!found) return found.error();
  return found->toInt() > 0;
}

db::DbResult UseFeeLedger::saveYear(const FeeSpan& span, int year, const QString& paidShare, const QString& dueShare,
                                    const std::function<bool(const QString&)>& askReplace, bool& kept) {
  const QString yearText = QString::number(year);
  // The question comes before the year's transaction; inside it the year is looked at again, and
  // when another clerk recorded or removed it meanwhile the question is asked afresh.
  for (int round = 0; round < ui::kAskAfreshRounds; ++round) {
    const db::ReadResult<bool> found = recorded(span.licence, yearText);
    if (!found.ok()) return found.error();
    // Only a year already recorded raises the question. Refusing ends this year before any
    // transaction is opened.
    if (*found && !askReplace(replaceQuestion(span.licence, year))) {
      kept = true;
      return db::DbResult::success();
    }
    db::Transaction transaction(mConnection);
    if (!transaction.started()) return transaction.startResult();
    // The lock has to come before the second look. Otherwise another writer could still change the
    // year between that look and the delete or insert.
    if (const db::DbResult locked = db::lockAgainstWriters(mConnection, schema::kUseFeeTable); !locked) return locked;
    const db::ReadResult<bool> now = recorded(span.licence, yearText);
    if (!now.ok()) return now.error();
    // Going round again leaves this block without a commit, so the transaction ends before the
    // clerk is asked once more and no lock is held while the question is open.
    if (*now != *found) continue;
    if (const db::DbResult written = writeYear(span, yearText, paidShare, dueShare, *found); !written) return written;
    return transaction.commit();
  }
  // Reached when the year's state changed in every round allowed; nothing has been written for it.
  return db::DbResult::failure(QStringLiteral("该年度的缴费记录在此期间已由其他用户改变，本年度未作任何修改！"));
}

db::DbResult UseFeeLedger::writeYear(const FeeSpan& span, const QString& yearText, const QString& paidShare,
                                     const QString& dueShare, bool replace) {
  // Replacing removes the old row whole and does not merge: a late fee, remark or archive number
  // missing from the span is not carried over. The delete relies on the caller's transaction to be
  // undone if the insert fails.
  if (replace) {
    const db::DbResult removed = mConnection.execute(
        QStringLiteral("delete from ") + schema::kUseFeeTable + QStringLiteral(" where 许可证号 = ? and 缴费年度 = ?"),
        {span.licence, yearText});
    if (!removed) return removed;
  }
  db::Record row = emptyFeeRow(mUpgraded);
  row.setValue(row.fields().indexOf(schema::kLicenceNo), span.licence);
  row.setValue(row.fields().indexOf(kYear), yearText);
  row.setValue(row.fields().indexOf(kUseFeeLedgerHolder), span.holder);
  db::SetNumField(row, schema::kMineArea, span.area);
  // Paid and due take the year's share, while late fee, reduction and exemption are taken from the
  // span as typed.
  db::SetNumField(row, kPaid, paidShare);
  db::SetNumField(row, kLateFee, span.lateFee);
  db::SetNumField(row, kDue, dueShare);
  db::SetNumField(row, kReduction, span.reduction);
  db::SetNumField(row, kExemption, span.exemption);
  db::SetDateField(span.date, row, kDate);
  // The archive number is all digits; it keeps its text form (an empty one gives Null).
  if (!span.archiveNo.isEmpty()) row.setValue(row.fields().indexOf(schema::kArchiveNo), span.archiveNo);
  // The upgrade test must come first, since the row has no remark column without it.
  if (mUpgraded && !span.remark.trimmed().isEmpty())
    row.setValue(row.fields().indexOf(kUseFeeLedgerRemark), span.remark);
  return mConnection.insertRow(schema::kUseFeeTable, row);
}

}  // namespace fees
