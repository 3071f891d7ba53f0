#pragma once
// The scan behind the licence-issuance statistics and the form-19 table: the register, then the
// archive, each newest 有效期起 first, keeping to the licences valid on the period's last day
// (standard) or issued within the period (annual). A registration that a newer one read before it
// names as its former licence is superseded. Fees paid within the period, the former numbers of
// changes and extensions, and the rows themselves are each read once; no value is pasted into SQL.
// With the detail log on, every row read leaves a line of the log.

#include "common/core/helpers/CodeToName.h"
#include "common/core/runtime/Decimal.h"
#include "veltrane/statistics/compute/StaUtil.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace stats {

struct IssueScanInput {
  QDate start;            // S, first day of the period
  QDate end;              // E, last day of the period
  bool standard = true;   // valid on E; false: issued from S to E
  LevelFilter level;      // the own-authority condition (empty: every authority)
  bool writeLog = false;  // collect the detail log's lines
};

/// One registration read by the scan that is not superseded.
struct IssueRecord {
  bool archive = false;     // read from 项目档案
  QString licence;          // 许可证号
  QString economicType;     // 经济类型 as text
  QString projectType;      // 项目类型 as text
  QDate validFrom;          // 有效期起 (invalid when empty)
  double mineralCode = 0;   // the number 开采主矿种 holds
  qint32 mineralClass = 0;  // its 矿类, 0 when the cache lacks it
  money::Decimal area;      // 矿区面积, km²
  bool areaCounts = true;   // false in annual mode for a number another registration named as former
  /// 0.1 × 实缴使用费 of the licence's payments from S to E (ten thousand yuan); none without payments.
  std::optional<money::Decimal> fees;
};

class IssueScan {
 public:
  IssueScan(db::Connection& connection, const glossary::CodeCaches& caches);

  /// Scans both tables; counted receives every registration that counts. The first failed query
  /// ends the scan and is returned. progress, when given, sees the rows handled per table.
  db::DbResult run(const IssueScanInput& input, const std::function<void(const IssueRecord&)>& counted,
                   const std::function<void(int handled, int total)>& progress = {});

  /// The detail log of the last run: its five head lines and one line per row read.
  const QStringList& logLines() const { return mLog; }

  /// The head lines of the detail log, dated today.
  static QStringList logHead(const QDate& today);
  /// The file name of the detail log in the program folder.
  static QString logFileName();
  /// The notice that the detail log was written to the program folder.
  static QString logNotice(const QString& programFolder);

 private:
  QString tableQuery(bool archive, const IssueScanInput& input) const;
  db::DbResult readFees(const IssueScanInput& input);
  void logRow(const db::Record& row, bool archive, bool standard, const QString& verdict, bool numbered);

  db::Connection& mConnection;
  const glossary::CodeCaches& mCaches;
  MineralClasses mClasses;
  FormerNumbers mFormer;
  SupersededNumbers mSuperseded;
  QHash<QString, money::Decimal> mFees;
  QStringList mLog;
  int mLogNumber = 0;
};

}  // namespace stats
