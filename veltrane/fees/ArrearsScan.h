#pragma once
// The use-fee arrears check of one payment year: which registered rights (项目类型 > 1000) owe the
// fee of the year by their validity years (a changed right, 1020, always), which of them have a
// payment row of the year in 采矿权缴费 (by licence number, for a changed right also by archive
// number), the list of those without one and the eight summary figures. Amounts in thousand yuan,
// summed in exact decimals. Reads only.

#include "common/core/db/ReadResults.h"
#include "common/core/runtime/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace fees {

/// A right without a payment of the year: the five list columns.
struct ArrearsRow {
  QString licence;   // 许可证号
  QString holder;    // 申请人 ("" when Null)
  QString owed;      // the fee of one year, "0.0"
  QString validity;  // 有效期起 as "yyyy年mm月" ("" when Null)
  QString serial;    // 申请序号
};

struct ArrearsFigures {
  qint32 dueCount = 0;
  money::Decimal dueTotal;
  int listedCount = 0;
  money::Decimal unpaidTotal;
  qint32 paidCount = 0;
  money::Decimal paidTotal;
  qint32 reducedCount = 0;
  money::Decimal reducedTotal;
  /// Rights that could not be judged (a missing validity date or area, a fee out of range), each as
  /// "licence (reason)"; they add to no figure but the due count where their dueness was known.
  QStringList unjudged;
  bool stopped = false;
  db::DbResult read;  // the failure when the rights or payments could not be read (nothing judged)
};

class ArrearsScan {
 public:
  ArrearsScan(db::Connection& connection, std::optional<money::Decimal> rate);

  /// The number of registered rights the scan will visit; the failure when it cannot be read.
  db::ReadResult<int> rightCount();

  /// Scans every registered right for the year. yearText is compared as text with 缴费年度; year is
  /// its whole number. listed receives each unpaid right in the order read; afterEach is called
  /// after each right with the number handled so far and returns false to stop the scan.
  ArrearsFigures run(int year, const QString& yearText, const std::function<void(const ArrearsRow&)>& listed,
                     const std::function<bool(int handled)>& afterEach);

  /// The eight summary lines, each ended by CR LF.
  static QString summary(const ArrearsFigures& figures);
  /// The message that names the rights that could not be judged ("" when none).
  static QString unjudgedMessage(const ArrearsFigures& figures);
  /// The printed list "采矿权使用费检查结果表" (lines without their ends).
  static QStringList printLines(const QString& yearText, const QList<ArrearsRow>& rows, const QString& summary,
                                const QDate& today);

 private:
  db::Connection& mConnection;
  std::optional<money::Decimal> mRate;
};

}  // namespace fees
