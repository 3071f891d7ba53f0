#pragma once
// The licence-issuance statistics (statistical form 19): per group row the licences by mineral
// class, their approved area (km²) and the use fees paid for them within the period (ten thousand
// yuan), with a total row. Groups: economic type, registration kind or issuing authority.

#include "veltrane/statistics/compute/IssueScan.h"
#include "veltrane/statistics/compute/StatTable.h"

#include <vector>

namespace stats {

enum class IssueGrouping { EconomicType = 0, RegistrationKind = 1, Authority = 2 };

struct IssueStaInput {
  QDate start;
  QDate end;
  bool standard = true;  // valid on the period's last day; false: issued within the period
  IssueGrouping grouping = IssueGrouping::EconomicType;
  bool ownLevelOnly = false;  // 仅统计本级发证项目
  QString unitCode;           // the authority: "6-digit code, blank, name"
  bool writeLog = false;      // 写入统计日志文件
  QString programFolder;      // where the detail log goes
  /// Body row k + 1 has code groupRowCodes[k]: economic-type codes (grouping 0) or two-digit
  /// province codes (grouping 2, 10 stored as 1). Grouping 1 has the four rows 新立 变更 延续 其他.
  std::vector<qint16> groupRowCodes;
};

/// The outcome of a run: the figures, and whether the detail log was written (the window tells
/// the user where it is only then; logFailure carries why it was not).
struct IssueRun : StatRun {
  bool logWritten = false;
  QString logFailure;
};

class IssueStatistics {
 public:
  static constexpr int kColumns = 19;  // 0 labels, 1..16 counts, 17 area, 18 fees

  IssueStatistics(db::Connection& connection, const glossary::CodeCaches& caches);

  /// Calc_Issue_Sta: a table whose row 0 is the total row and rows 1..n the group rows (n the
  /// number of codes, or 4 for the registration kinds). A failed query gives the failure, an empty
  /// table and no log.
  IssueRun Calc_Issue_Sta(const IssueStaInput& input, const StatProgress& progress = {});

  /// Get_Group_Row: the body row of a key among the row codes (see the sheet's groupings).
  static int Get_Group_Row(const std::vector<qint16>& codes, IssueGrouping grouping, const QString& key);
  /// The group row of a registration record.
  static int groupRow(const IssueStaInput& input, const IssueRecord& record);
  /// The registration kind of a record: 1 新立, 2 变更, 3 延续, 4 其他 (also for a validity that
  /// began before the period).
  static int kindRow(const QDate& start, const IssueRecord& record);

 private:
  db::Connection& mConnection;
  const glossary::CodeCaches& mCaches;
};

/// Writes a run's detail log (replacing the file); used by the sheet and the form-19 export.
bool writeDetailLog(const QString& programFolder, const QStringList& lines, QString* failure);

}  // namespace stats
