/*
 * Configures the shared frame for the licence-issuance statistics and offers three exports: text,
 * workbook and a DBF file. The grouping selects the source of the group rows, and together with
 * the standard flag it decides whether the DBF export is available. Both are fixed at
 * construction, so the choice made there holds for the life of the window.
 */
#include "veltrane/statistics/TKQSTA_NEW.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/statistics/IssueSheet.h"

#include <QAction>

namespace statistics {

namespace {

StatisticsWindowConfig issueConfig() {
  StatisticsWindowConfig config;
  config.caption = QStringLiteral("开采许可证发证情况统计");
  config.helpContext = 4250;
  config.statusWidth = 5000;
  config.commands = StatisticsWindow::toolbarCommands(QStringLiteral("Save"), QString());
  config.saveMenu = {{QStringLiteral("TEXT"), QStringLiteral("至文本文件(&T)"), QString()},
                     {QStringLiteral("-"), QString(), QString()},
                     {QStringLiteral("EXCEL"), QStringLiteral("至Excel文件(&X)"), QString()},
                     {QStringLiteral("-"), QString(), QString()},
                     {QStringLiteral("DBF"), QStringLiteral("至综合统计上报数据(&D)"), QString()}};
  config.paperSize = printing::PaperA4;
  config.orientation = printing::Landscape;
  config.logSuffix = QStringLiteral("表],时间范围:");
  config.periodTip = QStringLiteral("统计年度");
  return config;
}

}  // namespace

TKQSTA_NEW::TKQSTA_NEW(const StatisticsContext& context, session::Report_Settings& settings, int grouping,
                       bool standard, QWidget* parent)
    : StatisticsWindow(context, settings, issueConfig(), parent), mGrouping(grouping), mStandard(standard) {
  IssueSheet::Init_Sheet(mSettings, mContext.unitCode, QDate::currentDate());
  // The DBF entry needs three things at once: standard statistics, grouping 0 and an exporter in
  // the context. Grouping 1 with standard set, for example, leaves it disabled.
  if (QAction* dbf = action(QStringLiteral("DBF")))
    dbf->setEnabled(mStandard && mGrouping == 0 && bool(mContext.exportForm19));
  loadSheet();
}

void TKQSTA_NEW::buildSheet() {
  GroupRows groups;
  if (mContext.connection && mGrouping == 0) groups = readEconomicTypes(*mContext.connection);
  if (mContext.connection && mGrouping == 2) groups = readProvinces(*mContext.connection);
  // The registration kinds come from the sheet code, not from the database, so this grouping has
  // its rows even without a connection, and groups.result keeps its initial value.
  if (mGrouping == 1) groups.rows = IssueSheet::registrationKinds();
  mRowKeys.clear();
  for (const GroupRow& row : groups.rows) mRowKeys << row.key;
  IssueSheet::Build_Sheet(mSheet, mSettings, mGrouping, mStandard, groups.rows, QDate::currentDate());
  sheetBuilt(groups.result);
}

void TKQSTA_NEW::placeSheet() {
  IssueSheet::Place_Sheet(mSheet, mSettings);
  sheetChanged();
}

bool TKQSTA_NEW::command(const QString& key) {
  // The button's own key does the same as its text entry, so a plain click on Save exports text.
  if (key == QStringLiteral("Save") || key == QStringLiteral("TEXT")) {
    exportText();
  } else if (key == QStringLiteral("EXCEL")) {
    // Grouping 2 picks the empty third name and so adds no suffix; qBound keeps any other value
    // inside the array.
    const QString names[] = {QStringLiteral("(按经济类型)"), QStringLiteral("(按登记类别)"), QString()};
    exportWorkbook(QStringLiteral("开采登记发证情况") + names[qBound(0, mGrouping, 2)]);
  } else if (key == QStringLiteral("DBF")) {
    // Returning true marks the key as handled, so the frame does not look for a command of its
    // own.
    if (!mContext.exportForm19) return true;
    const QString path = chooseFile(QStringLiteral("DBF文件 (*.dbf)"), QStringLiteral("tab_19.dbf"));
    QStringList labels;
    // Labels are taken from column 0, starting at row 1; body row 0 is left out.
    for (int r = 1; r < mSheet.body.rows(); ++r) labels << mSheet.body.text(r, 0);
    if (!path.isEmpty()) mContext.exportForm19(this, path, mSettings, mRowKeys, labels);
  } else {
    return false;
  }
  return true;
}

}  // namespace statistics
