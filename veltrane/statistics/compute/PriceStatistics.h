#pragma once
// The price-payment statistics: the prices approved, paid or falling due within a range of years,
// one row per economic type, one column per class of the right's main mineral, with sub-totals, a
// row total and a total row. Amounts are summed as exact decimals in ten thousand yuan (万元).

#include "common/core/helpers/Glossary.h"
#include "veltrane/statistics/compute/StatTable.h"

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace stats {

struct PriceStaInput {
  int firstYear = 0;  // the period runs from 1 January of firstYear ...
  int lastYear = 0;   // ... to 31 December of lastYear
  int priceMode = 0;  // 0 按年度分期 (each instalment in its own year), 1 按总价款 (the whole price once)
  /// The economic-type code of each body row, in row order (multiples of 10 of 综合词表 类别 1).
  std::vector<qint16> groupRowCodes;
};

class PriceStatistics {
 public:
  static constexpr int kColumns = 20;  // 0 labels, 1 合计, 2..19 the mineral classes

  PriceStatistics(db::Connection& connection, const std::vector<glossary::MineralCode>& minerals);

  /// Calc_Price_Sta: a table of groupRowCodes.size() + 1 rows (the body rows, then the total row)
  /// and kColumns columns, figures shown as "0.##" with zeros empty. A failed query gives the failure
  /// and an empty table.
  StatRun Calc_Price_Sta(const PriceStaInput& input, const StatProgress& progress = {});

  /// The figure column of a price by its mineral class and its (unrounded) mineral code.
  static int priceColumn(qint32 mineralClass, double mineralCode);

 private:
  db::Connection& mConnection;
  const std::vector<glossary::MineralCode>& mMinerals;
};

}  // namespace stats
