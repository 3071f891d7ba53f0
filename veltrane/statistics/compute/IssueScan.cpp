/*
 * Scans the licence register and then the archive, and hands the rows that count to a callback as
 * records, with optional log lines beside them. Before the scan, run loads the data for finding
 * former licence numbers and sums the fees paid in the period. Both tables share one set of
 * superseded numbers: a row adds the number it replaced, and a later row carrying that number is
 * left out of standard statistics, or counted without its area in the others. The result therefore
 * depends on the order in which rows are read.
 */
#include "veltrane/statistics/compute/IssueScan.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/runtime/VbNumbers.h"

#include <QDir>

namespace stats {

namespace {

const QString kTermEnd = QStringLiteral("矿权终止时间");

// A missing date becomes an empty field, so the log line keeps its columns.
QString logDate(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyy/M/d")) : QString();
}

}  // namespace

IssueScan::IssueScan(db::Connection& connection, const glossary::CodeCaches& caches)
    : mConnection(connection), mCaches(caches), mClasses(caches.minerals) {}

QStringList IssueScan::logHead(const QDate& today) {
  return {QStringLiteral("*************采矿权发证情况统计详细信息*************"),
          QStringLiteral("**统计时间:") + today.toString(QStringLiteral("yyyy年M月d日")) + QStringLiteral("**"),
          QString(), QString(), QStringLiteral("序号,项目状态,许可证号,矿山名称,有效期限,经济类型,项目类型,错误状态")};
}

QString IssueScan::logFileName() {
  return QStringLiteral("发证统计详细信息.log");
}

QString IssueScan::logNotice(const QString& programFolder) {
  return QStringLiteral("发证情况统计的详细信息输出到\r\n   [") +
         QDir::toNativeSeparators(QDir(programFolder).filePath(logFileName())) + QStringLiteral("]文件...");
}

// Standard statistics take licences in force on the end date: started on or before it and expiring
// strictly after it, so one that expires on that very day is out. An archived one must also not
// have been terminated by then, and a missing termination date counts as not terminated. The other
// statistics take licences signed within the period, both ends included. Sorting by start date,
// newest first, lets a renewal be read before the older licence it replaced in the same table.
QString IssueScan::tableQuery(bool archive, const IssueScanInput& input) const {
  const bool file = mConnection.isFileDatabase();
  const QString s = db::dateLiteral(input.start, file);
  const QString e = db::dateLiteral(input.end, file);
  QString sql = QStringLiteral(
      "select 项目类型, 许可证号, 矿山名称, 开采主矿种, 经济类型, 有效期起, 有效期止, 签发时间, 矿区面积");
  sql += archive ? QStringLiteral(", 矿权终止时间 from ") + schema::kArchiveTable + QStringLiteral(" where ")
                 : QStringLiteral(" from ") + schema::kRegisterTable + QStringLiteral(" where ");
  if (input.standard) {
    sql += QStringLiteral("项目类型>1000 and 有效期止>") + e;
    if (archive) sql += QStringLiteral(" AND (矿权终止时间>") + e + QStringLiteral(" or 矿权终止时间 is null)");
    sql += QStringLiteral(" AND 有效期起<=") + e;
  } else {
    if (!archive) sql += QStringLiteral("项目类型>1000 and ");
    sql += QStringLiteral("签发时间>=") + s + QStringLiteral(" AND 签发时间<=") + e;
  }
  // Rows without a start date come last on both engines, as the old data provider sorted them.
  return sql + input.level.andClause() + QStringLiteral(" order by 有效期起 DESC NULLS LAST");
}

// Several payments for one licence add up under its number. Each is multiplied by 0.1 in decimal
// arithmetic, so payments of 250 and 130 give 25 + 13 = 38 without binary rounding. Both period
// ends are included.
db::DbResult IssueScan::readFees(const IssueScanInput& input) {
  mFees.clear();
  const money::Decimal tenth = *money::Decimal::parse(u"0.1");
  const bool file = mConnection.isFileDatabase();
  return mConnection.forEachRow(
      QStringLiteral("select 许可证号, 实缴使用费 from ") + schema::kUseFeeTable + QStringLiteral(" where 缴费日期>=") +
          db::dateLiteral(input.start, file) + QStringLiteral(" AND 缴费日期<=") + db::dateLiteral(input.end, file),
      [this, &tenth](const db::Record& row) {
        mFees[row.text(schema::kLicenceNo)] += tenth * money::Decimal::val(row.text(QStringLiteral("实缴使用费")));
        return true;
      });
}

// The running number advances only for numbered rows and continues from the register into the
// archive; other rows show *0*. The termination date is read only for archive rows because only
// their query selects it.
void IssueScan::logRow(const db::Record& row, bool archive, bool standard, const QString& verdict, bool numbered) {
  const QString validity = standard ? logDate(row.date(schema::kValidFrom)) + QStringLiteral("～") +
                                          logDate(row.date(archive ? kTermEnd : schema::kValidTo))
                                    : logDate(row.date(QStringLiteral("签发时间")));
  mLog << QStringList{numbered ? QString::number(++mLogNumber) : QStringLiteral("*0*"),
                      archive ? QStringLiteral("[档案]") : QStringLiteral("[登记]"),
                      row.text(schema::kLicenceNo),
                      row.text(schema::kMineName),
                      validity,
                      Field_Value_Text(schema::kMainMineral, row.text(schema::kMainMineral), mCaches),
                      Field_Value_Text(schema::kEconomicType, row.text(schema::kEconomicType), mCaches),
                      Field_Value_Text(schema::kProjectType, row.text(schema::kProjectType), mCaches),
                      verdict}
              .join(u',');
}

db::DbResult IssueScan::run(const IssueScanInput& input, const std::function<void(const IssueRecord&)>& counted,
                            const std::function<void(int, int)>& progress) {
  // The set is emptied once per run and not between the two tables, so a register row can
  // supersede an archived one.
  mSuperseded.clear();
  mLog.clear();
  mLogNumber = 0;
  if (input.writeLog) mLog = logHead(QDate::currentDate());
  db::DbResult result = mFormer.load(mConnection);
  if (result) result = readFees(input);
  for (const bool archive : {false, true}) {
    if (!result) break;
    const QString sql = tableQuery(archive, input);
    int total = 0;
    if (progress) {
      // The count reuses the text from " from " up to the final " order by ", dropping the column
      // list and the sorting. The conditions stay whole, so the same level parameters fit both
      // queries.
      const int from = int(sql.indexOf(QStringLiteral(" from ")));
      const int order = int(sql.lastIndexOf(QStringLiteral(" order by ")));
      const auto counted =
          mConnection.scalar(QStringLiteral("select count(*)") + sql.mid(from, order - from), input.level.params);
      result = counted.error();
      if (!result) break;
      total = counted->toInt();
    }
    int handled = 0;
    result = mConnection.forEachRow(sql, input.level.params, [&](const db::Record& row) {
      // Counts skipped rows too, because the total includes them.
      if (progress) progress(++handled, total);
      const QString licence = row.text(schema::kLicenceNo);
      const QString projectType = row.text(schema::kProjectType);
      const bool superseded = mSuperseded.contains(licence);
      if (superseded && input.standard) {
        if (input.writeLog) logRow(row, archive, input.standard, QStringLiteral("【原许可证号参与统计】"), false);
      } else {
        IssueRecord record;
        record.archive = archive;
        record.licence = licence;
        record.economicType = row.text(schema::kEconomicType);
        record.projectType = projectType;
        record.validFrom = row.date(schema::kValidFrom);
        record.mineralCode = vb::val(row.text(schema::kMainMineral));
        // The class lookup needs a whole number, so the code is rounded half to even (2.5 gives
        // 2), while the record keeps the unrounded value.
        record.mineralClass = mClasses.Get_Mineral_Class(qint32(vb::roundHalfEven(record.mineralCode)));
        record.area = money::Decimal::val(row.text(schema::kMineArea));
        // Outside standard statistics a superseded licence still counts as issued, but its area is
        // flagged out so that the area of a renewed licence is not added twice.
        record.areaCounts = !superseded;
        // A licence with no payment in the period leaves the record's fees at their initial value;
        // constFind avoids adding an entry for it.
        if (const auto fee = mFees.constFind(licence); fee != mFees.constEnd()) record.fees = *fee;
        counted(record);
        if (input.writeLog) {
          // A mineral whose text comes back as unknown only changes the log line, which is then
          // marked and unnumbered; the record has already been passed on.
          const bool known =
              Field_Value_Text(schema::kMainMineral, row.text(schema::kMainMineral), mCaches) != QStringLiteral("未知");
          logRow(row, archive, input.standard, known ? QStringLiteral("OK") : QStringLiteral("【矿种不标准】"), known);
        }
      }
      // Runs for skipped rows as well, so chains are followed: if A replaced B and B replaced C, A
      // rules out B, and B, though skipped, still rules out C. Kind 1 has no former number looked
      // up.
      const QString kind = kindDigit(projectType);
      if (kind != QLatin1String("1")) mSuperseded.add(mFormer.Get_Old_XKZ(licence, kind));
      return true;
    });
  }
  return result;
}

}  // namespace stats
