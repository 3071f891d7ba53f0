/*
 * Adapts the sheet windows to the computations. Each factory returns a closure that, when called,
 * copies the settings and the sheet's row keys into an input structure and runs the computation on
 * the register connection. The closures own a copy of FigureInputs, but the pointers in it are
 * followed at the time of the call. The figure sources hand a failure back as text in
 * SheetFigures, whereas the form-19 export reports to the user itself.
 */
#include "veltrane/statistics/StatisticsFigures.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/statistics/MineralSheet.h"
#include "veltrane/statistics/compute/IssueStatistics.h"
#include "veltrane/statistics/compute/MineralStatistics.h"
#include "veltrane/statistics/compute/PriceStatistics.h"
#include "veltrane/statistics/compute/Tab19Export.h"

#include <QApplication>

namespace statistics {

namespace {

// A failed run returns its reason and no rows, so partly computed figures are not passed on. Rows
// keep the table's order, which must match the sheet's body rows.
SheetFigures figuresOf(const stats::StatRun& run) {
  SheetFigures figures;
  if (!run.ok()) {
    figures.failure = stats::statFailureText(run.failure);
    return figures;
  }
  for (const std::vector<QString>& row : run.table.rows()) figures.rows << QStringList(row.begin(), row.end());
  return figures;
}

glossary::CodeCaches caches(const FigureInputs& inputs) {
  // Both pointers are dereferenced, so dic and minerals must be set before an issuance or form-19
  // run.
  return glossary::CodeCaches{*inputs.dic, *inputs.minerals};
}

}  // namespace

std::vector<qint16> groupRowCodes(const QStringList& keys) {
  std::vector<qint16> codes;
  // The result has one code for each key, in the same order: "10" gives 1, "44" gives 44, and a
  // key that is not a number gives 0.
  for (const QString& key : keys) codes.push_back(key == QStringLiteral("10") ? 1 : qint16(key.toInt()));
  return codes;
}

FigureSource priceFigures(const FigureInputs& inputs) {
  return [inputs](const session::Report_Settings& settings, const QStringList& keys,
                  const std::function<void(int, int)>& progress) {
    stats::PriceStaInput input;
    input.firstYear = settings.First_Year;
    input.lastYear = settings.Last_Year;
    input.priceMode = settings.Price_Mode;
    // The keys are converted directly here, without the mapping in groupRowCodes, so a code 10
    // stays 10.
    for (const QString& key : keys) input.groupRowCodes.push_back(qint16(key.toInt()));
    stats::PriceStatistics statistics(*inputs.connection, *inputs.minerals);
    return figuresOf(statistics.Calc_Price_Sta(input, progress));
  };
}

FigureSource issueFigures(const FigureInputs& inputs, int grouping, bool standard) {
  return [inputs, grouping, standard](const session::Report_Settings& settings, const QStringList& keys,
                                      const std::function<void(int, int)>& progress) {
    stats::IssueStaInput input;
    input.start = settings.Start_Date;
    input.end = settings.End_Date;
    input.standard = standard;
    input.grouping = stats::IssueGrouping(grouping);
    input.ownLevelOnly = settings.Own_Level_Only;
    input.unitCode = inputs.unitCode;
    input.writeLog = settings.Write_Log;
    input.programFolder = inputs.programFolder;
    input.groupRowCodes = groupRowCodes(keys);
    const glossary::CodeCaches codes = caches(inputs);
    stats::IssueStatistics statistics(*inputs.connection, codes);
    const stats::IssueRun run = statistics.Calc_Issue_Sta(input, progress);
    SheetFigures figures = figuresOf(run);
    // The log's place is told only when the run succeeded and did write a log.
    if (run.ok() && run.logWritten) figures.notice = stats::IssueScan::logNotice(inputs.programFolder);
    return figures;
  };
}

FigureSource mineralFigures(const FigureInputs& inputs, int grouping) {
  return [inputs, grouping](const session::Report_Settings& settings, const QStringList& keys,
                            const std::function<void(int, int)>& progress) {
    stats::MineralStaInput input;
    input.start = settings.Start_Date;
    input.end = settings.End_Date;
    input.grouping = stats::MineralGrouping(grouping);
    input.ownLevelOnly = settings.Own_Level_Only;
    input.unitCode = inputs.unitCode;
    input.mineralKeys = MineralSheet::MineralKeys();
    // The row keys go in as text, unlike in the other two computations, because they may be
    // mineral entries as well as province prefixes.
    input.rowKeys = keys;
    stats::MineralStatistics statistics(*inputs.connection);
    return figuresOf(statistics.Calc_Mineral_Sta(input, progress));
  };
}

std::function<void(QWidget*, const QString&, const session::Report_Settings&, const QStringList&, const QStringList&)>
form19Export(const FigureInputs& inputs) {
  return [inputs](QWidget* parent, const QString& path, const session::Report_Settings& settings,
                  const QStringList& keys, const QStringList& labels) {
    const QString failed = QStringLiteral("文件格式不正确,导出失败...");
    // The template goes first because the records are appended to the copy; if copying fails,
    // nothing is computed.
    if (!stats::Tab19Export::copyTemplate(inputs.programFolder, path)) {
      ui::critical(parent, failed);
      return;
    }
    stats::Tab19Input input;
    input.start = settings.Start_Date;
    input.end = settings.End_Date;
    input.ownLevelOnly = settings.Own_Level_Only;
    input.unitCode = inputs.unitCode;
    input.writeLog = settings.Write_Log;
    input.programFolder = inputs.programFolder;
    input.groupRowCodes = groupRowCodes(keys);
    input.rowLabels = labels;
    const glossary::CodeCaches codes = caches(inputs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const stats::Tab19Run run = stats::Tab19Export(*inputs.connection, codes).Export_Tab19_DBF(path, input);
    // The wait cursor is taken off before a message box can open.
    QApplication::restoreOverrideCursor();
    if (!run.ok) {
      ui::critical(parent, failed);
      return;
    }
    if (run.logWritten) ui::information(parent, stats::IssueScan::logNotice(inputs.programFolder));
  };
}

}  // namespace statistics
