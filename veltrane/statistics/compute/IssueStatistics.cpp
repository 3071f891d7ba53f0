/*
 * Turns the licences an IssueScan delivers into a table of counts, areas and fees per group row.
 * Calc_Issue_Sta sets up the table and runs the scan; for each record that counts, groupRow picks
 * the row and countLicence adds to it. Only after a scan without failure does totalsAndTexts fill
 * row 0 and replace the raw sums by their final texts, so figures must be added before it. The
 * detail log comes last, from the lines the scan kept.
 */
#include "veltrane/statistics/compute/IssueStatistics.h"

#include "common/core/text/TextFile.h"

#include <QDir>
#include <QFile>

namespace stats {

namespace {

constexpr int kAreaColumn = 17;
constexpr int kFeeColumn = 18;

bool listedClass(qint32 c) {
  return c >= 70010 && c <= 70110 && c % 10 == 0;
}

// Adds one licence to its row: counts by class and code, then area and fees.
void countLicence(StatTable& table, int r, const IssueRecord& record) {
  const qint32 c = record.mineralClass;
  const double code = record.mineralCode;
  // A licence whose mineral has no class leaves no trace in the row, not even its area or fees.
  if (c == 0) return;
  table.add(r, 1, 1);
  if (c == 70010) {
    table.add(r, 2, 1);
    // Column 2 must equal the sum of columns 3 to 6, so a code outside those five is taken back
    // here. It stays in the row's count in column 1.
    if (code != 11001 && code != 11003 && code != 11004 && code != 11005 && code != 17050) table.add(r, 2, -1);
    if (code == 11001) table.add(r, 3, 1);
    if (code == 11005) table.add(r, 4, 1);
    if (code == 11003 || code == 11004) table.add(r, 5, 1);
    if (code == 17050) table.add(r, 6, 1);
  } else if (c == 70020) {
    table.add(r, 7, 1);
    if (code == 22001) table.add(r, 8, 1);
  } else if (c == 70030) {
    table.add(r, 9, 1);
  } else if (c == 70040 || c == 70050) {
    table.add(r, 10, 1);
    if (code == 42201) table.add(r, 11, 1);
  } else if (c == 70060) {
    table.add(r, 12, 1);
  } else if (c >= 70070 && c <= 70100) {
    table.add(r, 13, 1);
    if (code == 83906) table.add(r, 14, 1);
    if (c == 70080) table.add(r, 15, 1);
  } else if (c == 70110) {
    table.add(r, 16, 1);
  }
  // A class outside the list loses its count again but keeps its area and fees: class 70120 gives
  // column 1 a net 0 and still adds to columns 17 and 18.
  if (!listedClass(c)) table.add(r, 1, -1);
  if (record.areaCounts) table.add(r, kAreaColumn, record.area);
  if (record.fees) table.add(r, kFeeColumn, *record.fees);
}

// The final text of a figure: areas to four decimals, other figures whole or, below 1, to four.
QString figureText(int column, const money::Decimal& value) {
  const bool fraction = value > money::Decimal(0) && value < money::Decimal(1);
  if (column == kAreaColumn || fraction) return value.rounded(4, money::Decimal::Rounding::HalfAwayFromZero).toString();
  // A fee of 0.12345 becomes 0.1235 above, while 12.34567 has fewer than 15 significant digits and
  // keeps them.
  return value.significant(15).toString();
}

void totalsAndTexts(StatTable& table) {
  for (int c = 1; c < table.columnCount(); ++c) {
    money::Decimal sum;
    // The sum is taken before the rows are rounded below. Two areas of 0.00004 each round to zero,
    // yet their total of 0.00008 shows as 0.0001.
    for (int r = 1; r < table.rowCount(); ++r) sum += table.number(r, c);
    if (!sum.isZero()) table.setText(0, c, sum.toString());
    for (int r = 0; r < table.rowCount(); ++r)
      if (!table.text(r, c).isEmpty()) table.setText(r, c, figureText(c, table.number(r, c)));
  }
}

}  // namespace

IssueStatistics::IssueStatistics(db::Connection& connection, const glossary::CodeCaches& caches)
    : mConnection(connection), mCaches(caches) {}

int IssueStatistics::Get_Group_Row(const std::vector<qint16>& codes, IssueGrouping grouping, const QString& key) {
  if (grouping == IssueGrouping::EconomicType) {
    for (size_t k = 0; k < codes.size(); ++k)
      if (QString::number(codes[k]).left(2) == key) return int(k) + 1;
    // Economic types without a row of their own go to row 4, whatever the number of codes;
    // Calc_Issue_Sta drops the licence when the sheet has fewer rows.
    return 4;
  }
  // Row 1 takes the keys that fit no province. With codes 1, 11, 12 the key "12" gives row 3,
  // while "10" differs from the stored "1" and reaches row 1 through the last return.
  if (key.size() != 2 || key.startsWith(u'0')) return 1;
  for (size_t k = 0; k < codes.size(); ++k)
    if (QString::number(codes[k]) == key) return int(k) + 1;
  return 1;
}

int IssueStatistics::kindRow(const QDate& start, const IssueRecord& record) {
  // The date outranks the project type: a new licence that began the day before the period is row
  // 4, one that began on its first day is row 1. Without a date the type decides.
  if (record.validFrom.isValid() && record.validFrom < start) return 4;
  const QString kind = kindDigit(record.projectType);
  if (kind == QLatin1String("1")) return 1;
  if (kind == QLatin1String("2")) return 2;
  if (kind == QLatin1String("3")) return 3;
  return 4;
}

int IssueStatistics::groupRow(const IssueStaInput& input, const IssueRecord& record) {
  switch (input.grouping) {
    case IssueGrouping::EconomicType:
      return Get_Group_Row(input.groupRowCodes, input.grouping, record.economicType.left(2));
    case IssueGrouping::RegistrationKind:
      return kindRow(input.start, record);
    case IssueGrouping::Authority:
      return Get_Group_Row(input.groupRowCodes, input.grouping, record.licence.left(2));
  }
  return 1;
}

IssueRun IssueStatistics::Calc_Issue_Sta(const IssueStaInput& input, const StatProgress& progress) {
  const int groups = input.grouping == IssueGrouping::RegistrationKind ? 4 : int(input.groupRowCodes.size());
  IssueRun run;
  run.table = StatTable(groups + 1, kColumns);
  const QString logPath = QDir(input.programFolder).filePath(IssueScan::logFileName());
  // The old log goes before the scan, because a failed run returns before writing one and would
  // otherwise leave the earlier run's file in place.
  if (input.writeLog) QFile::remove(logPath);
  IssueScan scan(mConnection, mCaches);
  const IssueScanInput scanInput{input.start, input.end, input.standard,
                                 Make_Level_Filter(input.unitCode, input.ownLevelOnly, 6), input.writeLog};
  run.failure = scan.run(
      scanInput,
      [&](const IssueRecord& record) {
        const int r = groupRow(input, record);
        if (r <= groups) countLicence(run.table, r, record);  // a sheet without that row leaves it out
      },
      progress);
  if (!run.ok()) {
    // The callback has already added figures by the time a later query fails, so the partial table
    // is discarded.
    run.table.clear();
    return run;
  }
  totalsAndTexts(run.table);
  if (input.writeLog) run.logWritten = writeDetailLog(input.programFolder, scan.logLines(), &run.logFailure);
  return run;
}

bool writeDetailLog(const QString& programFolder, const QStringList& lines, QString* failure) {
  const TextFile::Result written = TextFile::writeLines(QDir(programFolder).filePath(IssueScan::logFileName()), lines);
  // The message is handed over on success too; callers that don't want it pass null.
  if (failure) *failure = written.message;
  return written.ok();
}

}  // namespace stats
