#pragma once
// The main-mineral statistics sheet (主要矿种采矿许可证发放情况) on an A3 portrait page: a total row
// and one row per main mineral or per province-level issuing authority.

#include "veltrane/session/ReportSettings.h"
#include "veltrane/statistics/GroupRows.h"
#include "veltrane/statistics/StatisticsSheet.h"

#include <QStringList>

namespace statistics {

class MineralSheet {
 public:
  static constexpr qint32 kPageWidth = 16832;
  static constexpr qint32 kPageHeight = 23808;
  static constexpr int kColumns = 13;

  /// The defaults of the first opening in a run: the year before `today`, own level only.
  static void Init_Sheet_Defaults(session::Report_Settings& settings, const QString& unitCode, const QDate& today);
  /// The grids for grouping 1 (the 34 minerals) or 2 (`provinces`). The row keys, body row k + 1
  /// having key k, go to `rowKeys`.
  static void Make_Grids(StatisticsSheet& sheet, const session::Report_Settings& settings, int grouping,
                         const QVector<GroupRow>& provinces, const QDate& today, QStringList& rowKeys);
  static void Place_Grids(StatisticsSheet& sheet, const session::Report_Settings& settings);
  /// The 34 mineral rows: label and key (one code, or two joined by "、").
  static QVector<GroupRow> minerals();
  /// The mineral keys in row order.
  static QStringList MineralKeys();
};

}  // namespace statistics
