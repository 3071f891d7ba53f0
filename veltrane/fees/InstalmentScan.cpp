/*
 * Makes one pass over the price rows, in licence order, and gathers a year range's sums and its
 * count of licences, handing each instalment planned in the range to the caller as it is met. The
 * caller takes rowCount first to size its progress, then calls run, whose callbacks list lines and
 * may stop the pass. The figures that run returns go into summary, and that text goes with the
 * collected lines into printLines. No state is kept between calls except the connection.
 */
#include "veltrane/fees/InstalmentScan.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/text/Gbk.h"
#include "veltrane/documents/TextListPrint.h"
#include "veltrane/fees/FeeTexts.h"

namespace fees {

namespace {

constexpr int kInstalmentScanHolderWidth = 20;  // bytes of the holder column in the printed list

money::Decimal storedAmount(const db::Record& row, const QString& column) {
  return money::Decimal::val(db::FieldText(row, column));
}

// Gives an empty text for a missing or invalid date, so an unpaid instalment shows a blank cell.
QString chineseDate(const db::Record& row, const QString& column) {
  const QDate d = row.date(column);
  return d.isValid() ? vb::format(d, u"yyyy年mm月dd日") : QString();
}

}  // namespace

InstalmentScan::InstalmentScan(db::Connection& connection) : mConnection(connection) {}

db::ReadResult<int> InstalmentScan::rowCount() {
  const auto count = mConnection.scalar(QStringLiteral("select count(*) from ") + schema::kPriceTable);
  if (!count) return count.error();
  return count->toInt();
}

// The total number of instalments doubles as the kind of a row: 0 is a capitalised price, 1 a lump
// sum, more than 1 an instalment plan. Each kind is tested against its own date.
InstalmentFigures InstalmentScan::run(int from, int to, const std::function<void(const InstalmentLine&)>& listed,
                                      const std::function<bool(int handled)>& afterEach) {
  InstalmentFigures f;
  QString lastCounted;
  int handled = 0;
  // An invalid date is never in range, so a row without the date its kind needs adds nothing. A
  // range with from after to matches no row.
  const auto inRange = [from, to](const QDate& d) { return d.isValid() && from <= d.year() && d.year() <= to; };
  // The order by licence is needed for counting: lastCounted remembers one licence only, so the
  // rows of a licence must follow each other.
  const db::DbResult read = mConnection.forEachRow(
      QStringLiteral(
          "select 许可证号,采矿权人,总价款,总期数,批准转增金额,批准日期,期数,计划时间,计划金额,实缴金额,缴纳日期  "
          "from ") +
          schema::kPriceTable + QStringLiteral(" order by 许可证号"),
      {}, [&](const db::Record& row) {
        const int mode = row.value(QStringLiteral("总期数")).toInt();
        const QDate planned = row.date(QStringLiteral("计划时间"));
        const QDate paidOn = row.date(QStringLiteral("缴纳日期"));
        // Listing goes by the planned date alone; an instalment paid in the range but planned
        // outside it adds to the paid sum without being listed.
        if (mode > 1 && inRange(planned))
          listed({db::FieldText(row, schema::kLicenceNo), db::FieldText(row, QStringLiteral("采矿权人")),
                  fixedText(db::FieldText(row, QStringLiteral("总价款")), 3),
                  db::FieldText(row, QStringLiteral("总期数")), db::FieldText(row, QStringLiteral("期数")),
                  chineseDate(row, QStringLiteral("计划时间")),
                  fixedText(db::FieldText(row, QStringLiteral("计划金额")), 3),
                  fixedText(db::FieldText(row, QStringLiteral("实缴金额")), 3),
                  chineseDate(row, QStringLiteral("缴纳日期"))});
        bool marked = false;
        if (mode == 0 && inRange(row.date(QStringLiteral("批准日期")))) {
          f.capitalised += storedAmount(row, QStringLiteral("批准转增金额"));
          f.paid += storedAmount(row, QStringLiteral("批准转增金额"));
          marked = true;
        } else if (mode == 1 && inRange(paidOn)) {
          f.lumpSum += storedAmount(row, QStringLiteral("实缴金额"));
          f.paid += storedAmount(row, QStringLiteral("实缴金额"));
          marked = true;
        } else if (mode > 1) {
          // Plan and payment are tested apart, since they may fall in different years. With the
          // range 2011 to 2011, an instalment planned in 2010 and paid in 2011 adds to paid but
          // not to instalmentsDue, and still marks its licence.
          if (inRange(planned)) {
            f.instalmentsDue += storedAmount(row, QStringLiteral("计划金额"));
            marked = true;
          }
          if (inRange(paidOn)) {
            f.paid += storedAmount(row, QStringLiteral("实缴金额"));
            marked = true;
          }
        }
        const QString licence = db::FieldText(row, schema::kLicenceNo);
        // A licence counts once, at its first row that fell in the range. If that row is
        // instalment 2, the licence is counted but its whole price goes into neither total,
        // because only instalment 1 brings it in.
        if (marked && licence != lastCounted) {
          if (mode > 1) {
            if (row.value(QStringLiteral("期数")).toInt() == 1)
              f.firstInstalment += storedAmount(row, QStringLiteral("总价款"));
          } else {
            f.wholePrice += storedAmount(row, QStringLiteral("总价款"));
          }
          ++f.licences;
          lastCounted = licence;
        }
        // The row is already summed when the caller is asked, so a stopped run still includes the
        // last row handled.
        f.stopped = !afterEach(++handled);
        return !f.stopped;
      });
  f.read = read;
  return f;
}

// The first total adds only what belongs to the range, the second adds whole prices. A price of
// 300 in three instalments of 100, of which only the first is planned in the range, gives 100 in
// the first and 300 in the second.
QString InstalmentScan::summary(const InstalmentFigures& f) {
  const QString end = QStringLiteral("万元\r\n");
  return QStringLiteral("年度总价款1（本年度内期次价款）:             ") +
         (f.capitalised + f.lumpSum + f.instalmentsDue).toFixed(3) + end +
         QStringLiteral("年度总价款2（第一期跨本年度包括未到期价款）: ") +
         (f.wholePrice + f.firstInstalment).toFixed(3) + end +
         QStringLiteral("年度转增国家资本金额:                        ") + f.capitalised.toFixed(3) + end +
         QStringLiteral("年度一次性缴纳金额:                          ") + f.lumpSum.toFixed(3) + end +
         QStringLiteral("分期付款总金额1（本年度内期次）:             ") + f.instalmentsDue.toFixed(3) + end +
         QStringLiteral("分期付款总金额2（第一期跨本年度） :          ") + f.firstInstalment.toFixed(3) + end +
         QStringLiteral("年度实缴金额:                                ") + f.paid.toFixed(3) + end +
         QStringLiteral("缴款许可证数:                                ") + u' ' + QString::number(f.licences) +
         QStringLiteral("个\r\n");
}

QStringList InstalmentScan::printLines(const QString& fromText, const QString& toText,
                                       const QList<InstalmentLine>& lines, const QString& summary, const QDate& today) {
  const QString blanks20(20, u' ');
  QStringList out{QString(), QString(10, u' ') + QStringLiteral("采矿权价款检查结果表"), QString()};
  out << blanks20 + QStringLiteral("检查年度：自") + fromText + QStringLiteral("至") + toText +
             QStringLiteral("  打印日期 : ") + QString::number(today.year()) + QStringLiteral("年") +
             QString::number(today.month()) + QStringLiteral("月") + QString::number(today.day()) +
             QStringLiteral("日");
  out << QString();
  out << QStringLiteral(
      "      许可证号      采矿权人             总价款  总期数  期数     计划时间     计划金额   实缴金额     "
      "缴纳日期");
  out << QStringLiteral("   ") + QString(115, u'-');
  for (const InstalmentLine& l : lines) {
    // The first cut counts characters, the test counts GBK bytes, where a Chinese character takes
    // two. Ten such characters fill the 20 bytes and stay whole; eleven make 22, so seven and
    // three dots remain, 17 bytes.
    QString holder = l.value(1).left(kInstalmentScanHolderWidth).trimmed();
    if (gbk::ansiByteLen(holder) > kInstalmentScanHolderWidth) holder = holder.left(7) + QStringLiteral("...");
    out << QStringLiteral("   ") + documents::padToBytes(l.value(0), 15) +
               documents::padToBytes(holder, kInstalmentScanHolderWidth) + QStringLiteral("   ") +
               l.value(2).left(20).trimmed() + QString(4, u' ') + l.value(3).trimmed() + QString(5, u' ') +
               l.value(4).trimmed() + QString(5, u' ') + l.value(5).trimmed() + QString(2, u' ') +
               l.value(6).trimmed() + QString(3, u' ') + l.value(7).trimmed() + QString(3, u' ') + l.value(8).trimmed();
  }
  out << QString() << QString();
  // The split relies on the CR LF ends that summary writes. At most eight lines print, each
  // followed by a blank one.
  for (const QString& line : summary.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(0, 8))
    out << blanks20 + line << QString();
  return out;
}

}  // namespace fees
