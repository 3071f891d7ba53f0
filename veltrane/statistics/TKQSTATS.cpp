/*
 * Sets up the shared window frame for the price-payment figures: a configuration, the settings'
 * defaults, a sheet with one group row for each economic type read, and a single export command.
 * The row keys are collected in the order of the rows handed to the sheet builder, so that a key
 * can be matched to its body row.
 */
#include "veltrane/statistics/TKQSTATS.h"

#include "veltrane/statistics/PriceSheet.h"

namespace statistics {

namespace {

StatisticsWindowConfig priceConfig() {
  StatisticsWindowConfig config;
  config.caption = QStringLiteral("采矿权价款缴纳情况统计");
  config.helpContext = 4240;
  config.commands = StatisticsWindow::toolbarCommands(QStringLiteral("SAVE"), QStringLiteral("将统计结果保存到文件"));
  config.logSuffix = QStringLiteral("表],时间范围:");
  config.periodTip = QStringLiteral("开始年度/截止年度");
  config.keepSheetOnRun = true;
  return config;
}

}  // namespace

TKQSTATS::TKQSTATS(const StatisticsContext& context, session::Report_Settings& settings, QWidget* parent)
    : StatisticsWindow(context, settings, priceConfig(), parent) {
  PriceSheet::Init_Sheet(mSettings, mContext.unitCode, QDate::currentDate());
  // Comes after the defaults are filled, which loadSheet relies on, and in this constructor,
  // because virtual calls made during the base constructor would not reach the overrides below.
  loadSheet();
}

void TKQSTATS::buildSheet() {
  GroupRows types;
  if (mContext.connection) types = readEconomicTypes(*mContext.connection);
  mRowKeys.clear();
  for (const GroupRow& row : types.rows) mRowKeys << row.key;
  PriceSheet::Build_Sheet(mSheet, mSettings, types.rows, QDate::currentDate());
  sheetBuilt(types.result);
}

void TKQSTATS::placeSheet() {
  PriceSheet::Place_Sheet(mSheet, mSettings);
  sheetChanged();
}

QString TKQSTATS::periodLine() const {
  return PriceSheet::yearText(mSettings);
}

// The comparison is case-sensitive and must match the key given in priceConfig; false passes the
// key to the frame.
bool TKQSTATS::command(const QString& key) {
  if (key != QStringLiteral("SAVE")) return false;
  exportText();
  return true;
}

}  // namespace statistics
