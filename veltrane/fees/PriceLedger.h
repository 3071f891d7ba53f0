#pragma once
// The price payments of a licence (采矿权价款, amounts in ten thousand yuan): the rows of its
// settlement (总期数 0 capitalised, 1 lump sum, N = 2 to 6 instalments, or a capitalised and a
// lump-sum row together), the two licence lookups, the input check and the save, which replaces
// the licence's rows and fills the register's empty 应缴纳采矿权价款 as one transaction.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "common/core/runtime/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace fees {

enum class PriceMode { Capital = 0, LumpSum = 1, Instalments = 2 };

/// The boxes of the 转增国家资本 frame: 批准转增金额, 批准文号, 批准日期, 备注.
using CapitalBoxes = std::array<QString, 4>;
/// The boxes of the 一次性缴清 frame: 实缴金额, 滞纳金, 减缴金额, 免缴金额, 缴纳日期, 备注.
using LumpSumBoxes = std::array<QString, 6>;
/// One instalment row of the grid, columns 1 to 9: 期数, 计划时间, 计划金额, 实缴金额, 缴纳日期,
/// 减缴金额, 免缴金额, 滞纳金, 备注 (index 0 is column 1).
using InstalmentCells = std::array<QString, 9>;

/// The column headings of the instalment grid, columns 1 to 9.
const QStringList& instalmentHeadings();

/// What a licence's stored rows show.
struct PriceRecord {
  QString holder;
  QString total;        // 总价款 of the first row, "0.000"
  int loadedMode = -1;  // 0, 1 or 2 after a load that found rows
  bool mixed = false;   // a capitalised and a lump-sum row
  QString archiveNo;
  CapitalBoxes capital;
  LumpSumBoxes lumpSum;
  int count = 0;  // 总期数 of an instalment set
  QList<InstalmentCells> instalments;
};

/// A licence found by a lookup.
struct LicenceHolder {
  QString holder;
  QString archiveNo;
};

/// Everything a save writes.
struct PriceEntry {
  QString licence;
  QString holder;
  QString archiveNo;
  PriceMode mode = PriceMode::Capital;
  bool mixed = false;
  CapitalBoxes capital;
  LumpSumBoxes lumpSum;
  QString count;                // the instalment count box
  QList<InstalmentCells> grid;  // grid rows 1 onwards
};

/// Where the input check failed: a frame box (its index) or a grid cell (row from 1, column 1 to 9).
struct PriceFault {
  int box = -1;
  int row = 0;
  int column = 0;
  QString message;
  bool ok() const { return message.isEmpty(); }
};

/// How a save went.
struct PriceSaveResult {
  db::DbResult result;   // a failure rolled everything back
  QStringList refused;   // values a column refused: reported, stored empty
  money::Decimal total;  // 总价款 written
};

/// The input check of the chosen mode: capital 批准转增金额 numeric and 批准日期 a date; lump sum
/// 实缴金额 numeric and 缴纳日期 a date; instalments, row by row, 期数, 计划金额 and 实缴金额 numeric,
/// then 计划时间 and 缴纳日期 dates. Messages: the name + "应为数值!" or "应为日期!".
PriceFault checkPriceEntry(const PriceEntry& entry);

/// The instalment count of a text: a whole number from 2 to 6 (Val equal to its whole part), else nullopt.
std::optional<int> instalmentCount(const QString& text);

class PriceLedger {
 public:
  explicit PriceLedger(db::Connection& connection);

  // Each read gives the failure when the rows cannot be read.

  /// The stored rows of a licence (ordered by 总期数, 期数); nullopt when it has none.
  db::ReadResult<std::optional<PriceRecord>> load(const QString& licence);
  /// True when the licence has a row of that 总期数.
  db::ReadResult<bool> exists(const QString& licence, int totalPeriods);
  /// The stored instalment rows of the licence in 期数 order, as stored (for the grid refill).
  db::ReadResult<QList<InstalmentCells>> storedInstalments(const QString& licence);

  /// A registered right (项目类型 > 1000) of the licence.
  db::ReadResult<std::optional<LicenceHolder>> findLicence(const QString& licence);
  /// The licence in a case table: by 原许可证号 in 采矿注销登记 and 采矿转让登记 (the holder from
  /// 受让人 in the latter), else by 许可证号 (from 申请人); no condition on 项目类型. An unknown
  /// table gives nullopt.
  db::ReadResult<std::optional<LicenceHolder>> findLicenceOther(const QString& table, const QString& licence);

  /// The total price a save writes on every row (see PriceSaveResult.refused for cells left out).
  static money::Decimal totalOf(const PriceEntry& entry, QStringList* refused);
  /// Replaces every row of the licence by the entry's rows, and writes the total into the
  /// register's 应缴纳采矿权价款 of the licence's first row when that reads as 0. One transaction.
  PriceSaveResult save(const PriceEntry& entry);
  /// Deletes the rows of the licence with that 总期数.
  db::DbResult remove(const QString& licence, int totalPeriods);

 private:
  db::Connection& mConnection;
};

}  // namespace fees
