#pragma once
// The statistics windows in the main menu 查询浏览: 采矿价款统计 (QY_STAT), the licence-issuance
// statistics by grouping, standard (Total_sta_SUB) and annual (Total_sta1_SUB), and the main-mineral
// statistics (TJ_FZSUB). The first two are refused on a database that is not upgraded.

#include "veltrane/statistics/StatisticsContext.h"

#include <functional>

class CommandRegistry;

namespace statistics {

/// The report settings of the three statistics for the program's run.
struct StatisticsSettings {
  Report_Settings price;    // gPriceStaSet
  Report_Settings issue;    // gIssueStaSet
  Report_Settings mineral;  // gMineralStaSet
};

struct StatisticsProgram {
  /// The context a window opens with (asked each time).
  std::function<StatisticsContext()> context;
  /// gDBUpgraded.
  std::function<bool()> upgraded;
  /// Records the menu's choice: gStaKind (-1 leaves it), gStaGroup, gStaStandard (-1 leaves it).
  std::function<void(int kind, int group, int standard)> choose;
  StatisticsSettings* settings = nullptr;
};

void registerStatisticsCommands(CommandRegistry& commands, StatisticsProgram program, QWidget* mainWindow);

}  // namespace statistics
