#pragma once
// The statistics windows in the main menu 查询浏览: 采矿价款统计 (QY_STAT), the licence-issuance
// statistics by grouping, standard (Total_sta_SUB) and annual (Total_sta1_SUB), and the main-mineral
// statistics (TJ_FZSUB). The first two are refused on a database that is not upgraded.

#include "veltrane/statistics/StatisticsFigures.h"

#include <functional>

namespace ui {
class CommandRegistry;
}

namespace statistics {

enum class StatisticsReport { Price, Issue, Mineral };

struct StatisticsProgram {
  /// The context a window opens with (asked each time); the commands add the computations and the
  /// settings dialog.
  std::function<StatisticsContext()> context;
  /// What the computations read (asked each time a window opens).
  std::function<FigureInputs()> inputs;
  /// True when the database holds 数据库参数.
  std::function<bool()> upgraded;
  /// Records the menu's choice: the report kind (-1 leaves it), the grouping, the standard (-1 leaves
  /// it).
  std::function<void(int kind, int group, int standard)> choose;
  /// The report's settings, kept for the program's run.
  std::function<session::Report_Settings&(StatisticsReport report)> settings;
};

void registerStatisticsCommands(ui::CommandRegistry& commands, StatisticsProgram program, QWidget* mainWindow);

}  // namespace statistics
