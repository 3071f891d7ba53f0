#pragma once
// The main-mineral statistics: per body row (a main mineral, or a province by the licence's first
// two digits) the licences valid on the period's last day, those newly issued within the period and
// those cancelled within it, the mine scales of new and cancelled licences (rows by mineral only),
// and the newly issued licences by the way the right was acquired, with their prices (ten thousand
// yuan, exact decimals). Row 0 is the total row.

#include "veltrane/statistics/compute/StaUtil.h"
#include "veltrane/statistics/compute/StatTable.h"

#include <QDate>
#include <QStringList>

namespace stats {

enum class MineralGrouping { Mineral = 1, Authority = 2 };

struct MineralStaInput {
  QDate start;
  QDate end;
  MineralGrouping grouping = MineralGrouping::Mineral;
  bool ownLevelOnly = true;  // 仅统计本级发证项目: the authority's province only
  QString unitCode;          // the authority: "6-digit code, blank, name"
  /// The mineral entries: one code, or two joined by "、" ("52500、52600"); they make the condition
  /// on 开采主矿种.
  QStringList mineralKeys;
  /// The key of body row k + 1: a mineral entry (by mineral) or a two-digit province prefix.
  QStringList rowKeys;
};

class MineralStatistics {
 public:
  static constexpr int kColumns = 13;  // 0 labels, 1..12 figures

  explicit MineralStatistics(db::Connection& connection) : mConnection(connection) {}

  /// Calc_Mineral_Sta followed by the completion step: acquisition totals, the total row and the
  /// number texts ("0.##" for scales and prices, zeros empty). A failed query gives the failure and
  /// an empty table.
  StatRun Calc_Mineral_Sta(const MineralStaInput& input, const StatProgress& progress = {});

  /// Make_Mineral_Filter: "开采主矿种=11001 OR 开采主矿种=11003 ..." from the entries, in order; an
  /// entry with "、" gives both codes. Pieces that are not whole numbers are left out.
  static QString Make_Mineral_Filter(const QStringList& mineralKeys);
  /// Find_Sta_Row: by mineral the first row key that contains the key, otherwise the first equal to
  /// it; the row (1..n) or -1.
  static int Find_Sta_Row(const QStringList& rowKeys, const QString& key, MineralGrouping grouping);
  /// Get_Acquire_Mode: 1 探矿权转采矿权, 2 竞争出让, 3 协议出让, 0 any other text.
  static int Get_Acquire_Mode(const QString& text);

 private:
  db::Connection& mConnection;
};

}  // namespace stats
