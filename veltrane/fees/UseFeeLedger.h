#pragma once
// The use-fee payments of registered rights (采矿权缴费): looking a licence up with the fee it owes,
// the recorded payment of a year, the payment history of a right, and the save of a span of years.
// Amounts are in thousand yuan, areas in km². Every value is bound, never pasted into SQL.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "common/core/runtime/Decimal.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace fees {

/// What loading a licence found.
enum class LicenceLoad {
  Found,     // a registered right (项目类型 > 1000) with the licence number
  NotFound,  // no such right
  Overflow,  // found, but the fee of its area leaves the number range
  Failed     // the right could not be read
};

/// A registered right as the use-fee window shows it.
struct LicenceFee {
  QString holder;     // 申请人
  QString areaText;   // 矿区面积 formatted "0.0000" ("" when Null)
  QString archiveNo;  // 项目档案号 ("" when Null)
  QString dueText;    // years × the fee of one year, formatted "0.0"
};

/// The recorded payment of one year, as box texts.
struct YearPayment {
  QString paid;       // 实缴使用费 "0.0"
  QString lateFee;    // 滞纳金 "0.00"
  QString reduction;  // 减缴金额 "0.0"
  QString exemption;  // 免缴金额 "0.0"
  QString remark;     // 备注 (empty unless the structure is upgraded)
};

/// The payment history of a right.
struct FeeHistory {
  QString caption;  // "(" + licence + ")" when at least one row was listed, else empty
  QString holder;   // 采矿权人 of the last row listed
  QString text;     // the entries, seven CR LF-ended lines each
  int rows = 0;
};

/// The texts of one save, as typed in the window (amounts in thousand yuan for the whole span).
struct FeeSpan {
  QString licence;
  QString startYear;
  QString years;  // number of years; "" counts as 1
  QString holder;
  QString area;
  QString paid;
  QString lateFee;
  QString due;
  QString reduction;
  QString exemption;
  QString date;
  QString archiveNo;
  QString remark;
};

/// How one save went: the years written, the years kept at the clerk's word, and the failures
/// reported (each failed year is rolled back whole).
struct FeeSaveReport {
  QList<int> written;
  QList<int> kept;
  QStringList failures;  // the usual error texts
};

class UseFeeLedger {
 public:
  /// rate: the yearly use-fee rate in yuan per km² (参数表.使用费); nullopt when it is no number.
  /// upgraded: the structure has 备注.
  UseFeeLedger(db::Connection& connection, std::optional<money::Decimal> rate, bool upgraded);

  /// A registered right of the licence; with fill, its holder, area, archive number and the fee due
  /// for yearsText years (a numeric text read as a whole number, else 1). Each read gives the failure
  /// when its rows cannot be read.
  db::ReadResult<LicenceLoad> load(const QString& licence, const QString& yearsText, LicenceFee* fill = nullptr);

  /// The payment of a licence and year ("" when none is recorded).
  db::ReadResult<std::optional<YearPayment>> payment(const QString& licence, const QString& year);

  /// The archive number of a licence: from the register (any row), else from the archive; "" when
  /// none or Null.
  db::ReadResult<QString> archiveNo(const QString& licence);

  /// The rows of the right under every licence number it has had (latest year first) when it has
  /// an archive number, else the rows of this licence (earliest year first).
  db::ReadResult<FeeHistory> history(const QString& licence);

  /// Writes one row per year of the span, paid and due shared evenly (to 15 significant digits),
  /// reduction, exemption and late fee in full on every year. A year already recorded is replaced
  /// only when askReplace (given the question text) says yes, asked before the year's transaction:
  /// when another clerk recorded or removed the year before it began, the question is asked afresh.
  /// Each year's delete and insert is one transaction: a failure rolls that year back, is reported
  /// and the save goes on with the next.
  /// A span of 0 years writes nothing and reports the division by zero; a negative one writes nothing.
  FeeSaveReport save(const FeeSpan& span, const std::function<bool(const QString&)>& askReplace);

  /// The question of a save for a year already recorded.
  static QString replaceQuestion(const QString& licence, int year);

 private:
  db::DbResult saveYear(const FeeSpan& span, int year, const QString& paidShare, const QString& dueShare,
                        const std::function<bool(const QString&)>& askReplace, bool& kept);
  /// Whether the licence has a row of the year.
  db::ReadResult<bool> recorded(const QString& licence, const QString& year);
  /// The year's row written, replacing the one recorded (replace), inside the caller's transaction.
  db::DbResult writeYear(const FeeSpan& span, const QString& yearText, const QString& paidShare,
                         const QString& dueShare, bool replace);

  db::Connection& mConnection;
  std::optional<money::Decimal> mRate;
  bool mUpgraded;
};

}  // namespace fees
