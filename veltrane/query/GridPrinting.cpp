/*
 * Prints the ticked rows of a result grid, or the whole grid when nothing is ticked, after a
 * question worded for the case. The choice becomes a list of grid row numbers, which is laid out
 * completely before anything is drawn, so a table that is too wide is refused without starting a
 * print job.
 */
#include "veltrane/query/GridPrinting.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "veltrane/query/FlexPrint.h"

namespace query {

void printGrid(QWidget* parent, printing::ProgramPrinter& printer, bool paperManual, ResultTable& table,
               const GridPrintJob& job) {
  if (printer.printerCount() == 0 && printer.pdfOutput().isEmpty()) {
    ui::notify(parent, QStringLiteral("打印机未安装！"), ui::MsgIcon::None);
    return;
  }
  if (!printing::PrepareJobPaper(printer, 9, 2, paperManual, parent)) return;
  // The heading row leads the list because the layout leaves its first entry out of the record
  // count and the sums.
  QList<int> rows{0};
  const QList<int> ticked = table.tickedRows();
  if (ticked.isEmpty()) {
    if (!ui::askYesNo(parent, QStringLiteral("确实要打印") + job.promptTable + QStringLiteral("全部查询结果吗?")))
      return;
    for (int row = 1; row < table.rows(); ++row) rows << row;
  } else {
    if (!ui::askYesNo(parent, QStringLiteral("确实要打印") + job.promptTable + QStringLiteral("查询结果吗?"))) return;
    rows += ticked;
  }
  const FlexPrintLayout layout = layoutFlexPrint(table, rows, job.title, job.skipHidden);
  if (layout.tooWide) {
    ui::notify(parent, QStringLiteral("超页宽，请调整列宽或重新选择字段名！ "), ui::MsgIcon::None,
               QStringLiteral("打印测试"));
  } else if (!printLayout(printer, layout)) {
    // A job the user cancelled ends without a message.
    if (!printer.jobCancelled()) ui::notify(parent, QStringLiteral("打印机未设置！"), ui::MsgIcon::None);
    return;
  }
  printing::RestorePaper(printer, paperManual);
}

}  // namespace query
