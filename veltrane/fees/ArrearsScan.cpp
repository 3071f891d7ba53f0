/*
 * Reads the year's payments into two hashes, then goes through the registered rights row by row
 * and looks each one up there, so no query is needed per right. run drives both reads, and
 * judgeRight adds one right to the figures and passes an unpaid one to the caller. The text
 * functions work on the finished figures and rows alone and need no connection.
 */
#include "veltrane/fees/ArrearsScan.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/VbFormat.h"
#include "veltrane/documents/TextListPrint.h"

#include <QHash>

namespace fees {

namespace {

constexpr qint32 kChangedRight = 1020;
// The headings and the rule in printLines are measured from this width too, so they move with the
// column.
constexpr int kHolderWidth = 50;  // bytes of the holder column in the printed list

struct Payment {
  money::Decimal paid;
  money::Decimal reduction;
  money::Decimal exemption;
};

// The payments of one year, read once: the first row stored for each licence and archive number.
struct YearPayments {
  // A payment with both numbers is entered in both hashes. They are filled independently, so the
  // payment kept for a licence need not be the one kept for its archive number.
  QHash<QString, Payment> byLicence;
  QHash<QString, Payment> byArchive;
};

money::Decimal amount(const db::Record& row, const QString& column) {
  return money::Decimal::val(db::FieldText(row, column));
}

// QHash::insert replaces: keep the first row stored by inserting only when absent.
void keepFirst(QHash<QString, Payment>& hash, const QString& key, const Payment& p) {
  if (!hash.contains(key)) hash.insert(key, p);
}

QString countText(qint64 n) {
  return u' ' + QString::number(n);
}

QString amountText(const money::Decimal& value) {
  return value.toFixed(1) + QStringLiteral("千元");
}

}  // namespace

ArrearsScan::ArrearsScan(db::Connection& connection, std::optional<money::Decimal> rate)
    : mConnection(connection), mRate(rate) {}

db::ReadResult<int> ArrearsScan::rightCount() {
  // The condition must stay the same as in run's query, or the count no longer tells how many
  // rights will be visited.
  const auto count = mConnection.scalar(QStringLiteral("select count(*) from ") + schema::kRegisterTable +
                                        QStringLiteral(" where 项目类型>1000"));
  if (!count) return count.error();
  return count->toInt();
}

namespace {

// The payments of the year, read in stored order, keeping the first row of each key.
db::ReadResult<YearPayments> readYearPayments(db::Connection& connection, const QString& yearText) {
  YearPayments payments;
  const db::DbResult read = connection.forEachRow(
      QStringLiteral("select 许可证号, 项目档案号, 实缴使用费, 减缴金额, 免缴金额 from ") + schema::kUseFeeTable +
          QStringLiteral(" where 缴费年度 = ?"),
      {yearText}, [&payments](const db::Record& row) {
        const Payment p{amount(row, QStringLiteral("实缴使用费")), amount(row, QStringLiteral("减缴金额")),
                        amount(row, QStringLiteral("免缴金额"))};
        // A payment that lacks one number is still entered under the other; one with neither is
        // dropped.
        if (!row.isNull(schema::kLicenceNo)) keepFirst(payments.byLicence, row.text(schema::kLicenceNo), p);
        if (!row.isNull(schema::kArchiveNo)) keepFirst(payments.byArchive, row.text(schema::kArchiveNo), p);
        return true;
      });
  if (!read) return read;
  return payments;
}

// The payment of a right: by its licence number, or a changed right's by the number it was first
// registered with; nullptr when it has none.
const Payment* paymentOf(const YearPayments& payments, const db::Record& right, bool changed) {
  // The licence number wins; the archive number is tried only when the licence has no payment. The
  // pointer leads into the hash, so it holds only while the payments stay alive and unchanged.
  if (auto it = payments.byLicence.constFind(right.text(schema::kLicenceNo)); it != payments.byLicence.cend())
    return &*it;
  if (changed && !right.isNull(schema::kArchiveNo))
    if (auto it = payments.byArchive.constFind(right.text(schema::kArchiveNo)); it != payments.byArchive.cend())
      return &*it;
  return nullptr;
}

// One registered right of the year into the figures: due or not, paid (and reduced) or listed as
// unpaid, or left unjudged for want of its validity or area.
void judgeRight(const db::Record& right, int year, const YearPayments& payments,
                const std::optional<money::Decimal>& rate, const std::function<void(const ArrearsRow&)>& listed,
                ArrearsFigures& f) {
  const QString licence = right.text(schema::kLicenceNo);
  const QString name = licence.isEmpty() ? right.text(schema::kCaseSerial) : licence;
  const bool changed = right.value(schema::kProjectType).toInt() == kChangedRight;
  const QDate from = right.date(schema::kValidFrom);
  const QDate to = right.date(schema::kValidTo);
  // A changed right is due whatever its validity dates say, so it can go on without a valid start
  // date; its list line then shows an empty validity.
  bool due = changed;
  if (!changed) {
    if (!from.isValid() || !to.isValid()) {
      f.unjudged << name + QStringLiteral(" (有效期)");
      return;
    }
    // Both end years count in full: a validity from 20 November 2003 to 1 February 2006 makes the
    // fee due for 2003, 2004, 2005 and 2006.
    due = from.year() <= year && year <= to.year();
  }
  if (!due) return;
  ++f.dueCount;
  // A right without a licence number stays in the due count but goes no further: it is neither
  // paid, listed nor named as unjudged. The due count can therefore exceed the others taken
  // together.
  if (right.isNull(schema::kLicenceNo)) return;
  std::optional<money::Decimal> fee;
  // The fee stays empty without an area or without a rate; the branch for a missing fee below
  // deals with both.
  if (!right.isNull(schema::kMineArea) && rate) fee = money::CalcUsageFee(amount(right, schema::kMineArea), *rate);
  const Payment* found = paymentOf(payments, right, changed);
  // The payment's presence decides, not its amount: a payment of 0 also keeps the right off the
  // list.
  const bool paid = found != nullptr;
  if (paid) {
    // Reduced rights are counted among the paid ones as well. Paid 3, reduction 1 and exemption
    // 0.5 add 3 to the paid total, 1.5 to the reduced total and one to each of the two counts.
    if (found->reduction > 0 || found->exemption > 0) {
      f.reducedTotal += found->reduction + found->exemption;
      ++f.reducedCount;
    }
    f.paidTotal += found->paid;
    ++f.paidCount;
  }
  // The payment is booked before this test, so a right with a payment counts as paid even when its
  // fee cannot be worked out.
  if (!fee) {
    f.unjudged << name + (right.isNull(schema::kMineArea) ? QStringLiteral(" (矿区面积)")
                                                          : QStringLiteral(" (使用费溢出)"));
    return;
  }
  f.dueTotal += *fee;
  if (!paid) {
    // The line carries the fee as text with one decimal while the total below adds the full value,
    // so the lines need not add up exactly to the total.
    listed({licence, right.text(schema::kApplicant), fee->toFixed(1),
            from.isValid() ? vb::format(from, u"yyyy年mm月") : QString(), right.text(schema::kCaseSerial)});
    f.unpaidTotal += *fee;
    ++f.listedCount;
  }
}

}  // namespace

ArrearsFigures ArrearsScan::run(int year, const QString& yearText, const std::function<void(const ArrearsRow&)>& listed,
                                const std::function<bool(int handled)>& afterEach) {
  ArrearsFigures f;
  const db::ReadResult<YearPayments> payments = readYearPayments(mConnection, yearText);
  // Without the payments each due right would look unpaid, so no right is read after a failure
  // here.
  if (!payments.ok()) {
    f.read = payments.error();
    return f;
  }
  int handled = 0;
  f.read = mConnection.forEachRow(
      QStringLiteral("select 申请序号,许可证号,项目档案号,项目类型,申请人,矿区面积,有效期起,有效期止  from ") +
          schema::kRegisterTable + QStringLiteral(" where 项目类型>1000"),
      {}, [&](const db::Record& right) {
        judgeRight(right, year, *payments, mRate, listed, f);
        // The right is judged before the caller is asked, so the one at which the scan stops is
        // still in the figures: a stop at handled = 3 leaves three rights judged.
        f.stopped = !afterEach(++handled);
        return !f.stopped;
      });
  return f;
}

QString ArrearsScan::summary(const ArrearsFigures& f) {
  // printLines splits the summary at this same line end; the two must agree.
  const QString end = QStringLiteral("\r\n");
  return QStringLiteral("应缴纳使用费的矿山总数:") + countText(f.dueCount) + end +
         QStringLiteral("应缴纳使用费矿山总计:  ") + amountText(f.dueTotal) + end +
         QStringLiteral("未缴纳使用费的矿山总数:") + countText(f.listedCount) + end +
         QStringLiteral("未缴纳使用费总计:      ") + amountText(f.unpaidTotal) + end +
         QStringLiteral("已缴费矿山总数（含减免）:") + countText(f.paidCount) + end +
         QStringLiteral("已缴纳使用费总计:      ") + amountText(f.paidTotal) + end +
         QStringLiteral("减免缴费的矿山总数:    ") + countText(f.reducedCount) + end +
         QStringLiteral("减免使用费总计:        ") + amountText(f.reducedTotal) + end;
}

QString ArrearsScan::unjudgedMessage(const ArrearsFigures& f) {
  if (f.unjudged.isEmpty()) return {};
  return QStringLiteral("下列矿山的有效期、矿区面积或使用费数据有误，未作检查，请修正后再作检查：\n") +
         f.unjudged.join(u'\n');
}

QStringList ArrearsScan::printLines(const QString& yearText, const QList<ArrearsRow>& rows, const QString& summary,
                                    const QDate& today) {
  const QString blanks20(20, u' ');
  QStringList lines{QString(), QString(10, u' ') + QStringLiteral("采矿权使用费检查结果表"), QString()};
  lines << blanks20 + QStringLiteral("交费年度：") + yearText + QString(kHolderWidth - 18, u' ') +
               QStringLiteral("打印日期 : ") + QString::number(today.year()) + QStringLiteral("年") +
               QString::number(today.month()) + QStringLiteral("月") + QString::number(today.day()) +
               QStringLiteral("日");
  lines << QString();
  // With a holder width of 50 this puts 38 blanks between the headings, and the rule below is 80
  // dashes long.
  lines << QStringLiteral("      许可证号      采矿权人") + QString(kHolderWidth - 12, u' ') +
               QStringLiteral("欠缴金额(千元)");
  lines << QStringLiteral("   ") + QString(kHolderWidth + 30, u'-');
  for (const ArrearsRow& row : rows)
    lines << documents::listRowLine(row.licence, row.holder, row.owed.left(kHolderWidth), kHolderWidth);
  lines << QString() << QString();
  // Skipping empty parts drops the one after the final CR LF, and at most eight lines are kept.
  const QStringList summaryLines = summary.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(0, 8);
  for (const QString& line : summaryLines) lines << blanks20 + line << QString();
  return lines;
}

}  // namespace fees
