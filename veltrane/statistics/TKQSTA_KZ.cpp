/*
 * Configures the shared frame for the main-mineral statistics, printed on A3 portrait and exported
 * as a workbook. The grouping chosen at construction decides where the rows come from and how the
 * exported sheet is named. It is stored before loadSheet runs, since building the sheet depends on
 * it.
 */
#include "veltrane/statistics/TKQSTA_KZ.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/statistics/MineralSheet.h"

namespace statistics {

namespace {

StatisticsWindowConfig mineralConfig() {
  StatisticsWindowConfig config;
  config.caption = QStringLiteral("主要矿种采矿许可证发放情况");
  config.helpContext = 4260;  // the window's own help page
  config.statusWidth = 5000;
  config.commands = StatisticsWindow::toolbarCommands(QStringLiteral("Save"), QString());
  config.paperSize = printing::PaperA3;
  config.orientation = printing::Portrait;
  config.logSuffix = QStringLiteral("表]...");
  config.logPeriod = false;
  config.periodTip = QStringLiteral("统计时间");
  return config;
}

}  // namespace

TKQSTA_KZ::TKQSTA_KZ(const StatisticsContext& context, session::Report_Settings& settings, int grouping,
                     QWidget* parent)
    : StatisticsWindow(context, settings, mineralConfig(), parent), mGrouping(grouping) {
  MineralSheet::Init_Sheet_Defaults(mSettings, mContext.unitCode, QDate::currentDate());
  loadSheet();
}

void TKQSTA_KZ::buildSheet() {
  GroupRows provinces;
  // Only grouping 2 reads the database. For grouping 1, or without a connection, the builder gets
  // an empty row list and an untouched result, and works from the grouping number; it also
  // receives mRowKeys to fill.
  if (mGrouping == 2 && mContext.connection) provinces = readProvinces(*mContext.connection);
  MineralSheet::Make_Grids(mSheet, mSettings, mGrouping, provinces.rows, QDate::currentDate(), mRowKeys);
  sheetBuilt(provinces.result);
}

void TKQSTA_KZ::placeSheet() {
  MineralSheet::Place_Grids(mSheet, mSettings);
  sheetChanged();
}

bool TKQSTA_KZ::command(const QString& key) {
  if (key != QStringLiteral("Save")) return false;
  exportWorkbook(QStringLiteral("主要矿种许可证发放情况") +
                 (mGrouping == 1 ? QStringLiteral("(按矿种)") : QStringLiteral("(按发证机关)")));
  return true;
}

}  // namespace statistics
