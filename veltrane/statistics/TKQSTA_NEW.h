#pragma once
// The licence-issuance statistics window (开采许可证发证情况统计, statistical form 19), by economic
// type, registration kind or issuing authority, standard or annual.

#include "veltrane/statistics/StatisticsWindow.h"

namespace statistics {

class TKQSTA_NEW : public StatisticsWindow {
  Q_OBJECT
 public:
  /// grouping: 0 经济类型, 1 登记类别, 2 发证机关 (the menu's choice); standard: the menu chose standard 1.
  TKQSTA_NEW(const StatisticsContext& context, session::Report_Settings& settings, int grouping, bool standard,
             QWidget* parent);

 protected:
  bool command(const QString& key) override;
  void buildSheet() override;
  void placeSheet() override;

 private:
  int mGrouping;
  bool mStandard;
};

}  // namespace statistics
