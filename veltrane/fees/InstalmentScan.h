#pragma once
// The price instalment check over a range of years: one pass over 采矿权价款 (ordered by licence)
// lists every instalment planned in the range and sums, in exact decimals (万元), what was
// capitalised, paid at once, due by instalments and paid in the range, with the licences concerned.

#include "common/core/db/ReadResults.h"
#include "common/core/runtime/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace fees {

/// An instalment planned in the range: the nine list columns as shown.
using InstalmentLine = QStringList;

struct InstalmentFigures {
  money::Decimal capitalised;      // 批准转增金额 approved in the range
  money::Decimal lumpSum;          // 实缴金额 of lump sums paid in the range
  money::Decimal instalmentsDue;   // 计划金额 of instalments planned in the range
  money::Decimal firstInstalment;  // 总价款 of licences first counted at their instalment 1
  money::Decimal wholePrice;       // 总价款 of licences first counted at a capitalised or lump-sum row
  money::Decimal paid;             // everything paid in the range
  qint32 licences = 0;
  bool stopped = false;
  db::DbResult read;  // the failure when the rows could not be read
};

class InstalmentScan {
 public:
  explicit InstalmentScan(db::Connection& connection);

  /// The number of rows the scan will visit; the failure when it cannot be read.
  db::ReadResult<int> rowCount();

  /// Scans the table for the years from..to (both included). listed receives each instalment
  /// planned in the range; afterEach, after each row with the number handled, returns false to stop.
  InstalmentFigures run(int from, int to, const std::function<void(const InstalmentLine&)>& listed,
                        const std::function<bool(int handled)>& afterEach);

  /// The eight summary lines, each ended by CR LF.
  static QString summary(const InstalmentFigures& figures);
  /// The printed list "采矿权价款检查结果表" (lines without their ends).
  static QStringList printLines(const QString& fromText, const QString& toText, const QList<InstalmentLine>& lines,
                                const QString& summary, const QDate& today);

 private:
  db::Connection& mConnection;
};

}  // namespace fees
