#pragma once
// The price-payment statistics sheet (采矿权价款缴纳情况统计): one row per economic type, one column
// per class of main mineral, amounts in 万元, on a 20600 × 14500-twip page.

#include "veltrane/session/ReportSettings.h"
#include "veltrane/statistics/GroupRows.h"
#include "veltrane/statistics/StatisticsSheet.h"

namespace statistics {

class PriceSheet {
 public:
  static constexpr qint32 kPageWidth = 20600;
  static constexpr qint32 kPageHeight = 14500;
  static constexpr int kColumns = 20;

  /// The defaults of the first opening in a run: both years the year before `today`.
  static void Init_Sheet(session::Report_Settings& settings, const QString& unitCode, const QDate& today);
  /// The three grids and footer lines from scratch; the body rows are `types` then " 总计".
  static void Build_Sheet(StatisticsSheet& sheet, const session::Report_Settings& settings,
                          const QVector<GroupRow>& types, const QDate& today);
  /// Places the grids by the margins and writes the settings' names and page numbering.
  static void Place_Sheet(StatisticsSheet& sheet, const session::Report_Settings& settings);
  /// "2004年度", or "2003年度 ～ 2004年度".
  static QString yearText(const session::Report_Settings& settings);
};

}  // namespace statistics
