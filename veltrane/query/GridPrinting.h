#pragma once
// 打印输出 of the query windows: the printer check, A4 landscape for the job, the question whether to
// print every row or the ticked ones, the printed grid and the printer's paper given back.

#include "veltrane/query/ResultTable.h"

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace query {

struct GridPrintJob {
  QString promptTable;      // the table named in the questions ("确实要打印" + it + ...)
  QString title;            // the table of the title
  bool skipHidden = false;  // the query screen leaves out its hidden column
};

/// Runs 打印输出 on the table. Every refusal and failure has been shown when this returns.
void printGrid(QWidget* parent, printing::ProgramPrinter& printer, bool paperManual, ResultTable& table,
               const GridPrintJob& job);

}  // namespace query
