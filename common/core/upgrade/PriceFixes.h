#pragma once
// Fixes that depend on the source's structure version (数据库参数.版本号, "CK" and a number; a source
// without the table counts as "CK00"): without the table, the total price of each licence is copied
// into the price due of its registration rows; below version 3.2, the amounts of the transfers'
// resource-tax columns move into their price columns (over any price, or only into a price of 0:
// RunContext::taxOnlyIntoZeroPrice).

#include "common/core/upgrade/RunContext.h"

namespace upgrade {

class PriceFixes {
 public:
  explicit PriceFixes(RunContext& context) : mContext(context) {}

  void run();

  /// The number of a version text from its third character on ("CK3.2" 3.2, "CK00" 0, "" 0).
  static double versionNumber(const QString& version);

 private:
  /// The source's version text; "CK00" when it has no 数据库参数. Sets *hasTable.
  QString sourceVersion(bool* hasTable);
  void movePrices();
  void moveResourceTax();

  RunContext& mContext;
};

}  // namespace upgrade
