#pragma once
// The sheet as the screen shows it: a white page of the sheet's size on which the print renderer
// draws the grids, frames, page number and footer lines at their printed places.

#include "veltrane/statistics/StatisticsSheet.h"

#include <QWidget>

namespace statistics {

class SheetView : public QWidget {
  Q_OBJECT
 public:
  SheetView(const StatisticsSheet& sheet, QWidget* parent);
  /// Takes the sheet's page size anew and redraws.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const StatisticsSheet& mSheet;
};

}  // namespace statistics
