#pragma once
// The licence-issuance statistics sheet (statistical form 19) on an A4 landscape page: a total row
// and one row per economic type, registration kind or issuing authority; counts by mineral class,
// area and use fees.

#include "veltrane/session/ReportSettings.h"
#include "veltrane/statistics/GroupRows.h"
#include "veltrane/statistics/StatisticsSheet.h"

namespace statistics {

class IssueSheet {
 public:
  static constexpr qint32 kPageWidth = 16832;
  static constexpr qint32 kPageHeight = 11909;
  static constexpr int kColumns = 19;

  /// The defaults of the first opening in a run: the year before `today`.
  static void Init_Sheet(session::Report_Settings& settings, const QString& unitCode, const QDate& today);
  /// The grids for a grouping (0 economic type, 1 registration kind, 2 issuing authority) and mode;
  /// `groups` are the group rows (ignored for grouping 1, which has four fixed rows). Empties
  /// 审核人 and 制表人 of the settings.
  static void Build_Sheet(StatisticsSheet& sheet, session::Report_Settings& settings, int grouping, bool standard,
                          const QVector<GroupRow>& groups, const QDate& today);
  static void Place_Sheet(StatisticsSheet& sheet, const session::Report_Settings& settings);
  /// The grouping's four registration kinds.
  static QVector<GroupRow> registrationKinds();
};

}  // namespace statistics
