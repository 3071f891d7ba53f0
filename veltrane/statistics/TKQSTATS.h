#pragma once
// The price-payment statistics window (采矿权价款缴纳情况统计).

#include "veltrane/statistics/StatisticsWindow.h"

namespace statistics {

class TKQSTATS : public StatisticsWindow {
  Q_OBJECT
 public:
  /// Loads the window: the settings' defaults at the first opening in a run, the sheet built from
  /// the economic types of the register and placed by the settings.
  TKQSTATS(const StatisticsContext& context, session::Report_Settings& settings, QWidget* parent);

 protected:
  bool command(const QString& key) override;
  void buildSheet() override;
  void placeSheet() override;
  QString periodLine() const override;
};

}  // namespace statistics
