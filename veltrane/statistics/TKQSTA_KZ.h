#pragma once
// The main-mineral statistics window (主要矿种采矿许可证发放情况), by main mineral or by issuing
// authority.

#include "veltrane/statistics/StatisticsWindow.h"

namespace statistics {

class TKQSTA_KZ : public StatisticsWindow {
  Q_OBJECT
 public:
  /// grouping: 1 by main mineral, 2 by issuing authority (the menu's choice).
  TKQSTA_KZ(const StatisticsContext& context, session::Report_Settings& settings, int grouping, QWidget* parent);

  const QStringList& rowKeys() const { return mRowKeys; }

 protected:
  bool command(const QString& key) override;
  /// Make_Grids and Place_Grids of the sheet.
  void buildSheet() override;
  void placeSheet() override;

 private:
  int mGrouping;
};

}  // namespace statistics
