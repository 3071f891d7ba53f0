/*
 * Changes a printer's paper for one job, using state kept in the ProgramPrinter itself:
 * SetJobPaper stores the pair it finds with rememberPaper, and RestorePaper reads it back from
 * there. PrepareJobPaper adds the question to the user and undoes the change on No. After it
 * returns true, the caller still has to call RestorePaper when the job ends.
 */
#include "common/gui/printing/JobPaper.h"

#include "common/core/ui/MessageService.h"

namespace printing {

JobPaperResult SetJobPaper(ProgramPrinter& printer, int paperSize, int orientation, bool paperManual) {
  JobPaperResult result;
  if (printer.printerCount() == 0 || paperManual) return result;
  // There is one saved pair, overwritten on each call that gets this far. A second call without
  // RestorePaper in between remembers the first job's paper, not the user's.
  printer.rememberPaper(printer.paperSize(), printer.orientation());
  bool ok = true;
  if (printer.paperSize() != paperSize) ok = printer.setPaperSize(paperSize);
  // A refused size skips the orientation, so a failure there leaves the orientation as it was.
  if (ok && printer.orientation() != orientation) ok = printer.setOrientation(orientation);
  if (!ok) {
    result.failed = true;
    result.expectedPaper = ExpectedPaper(paperSize, orientation);
  }
  return result;
}

void RestorePaper(ProgramPrinter& printer, bool paperManual) {
  if (printer.printerCount() == 0 || paperManual) return;
  // When the saved size is refused, the orientation is not touched either.
  if (printer.paperSize() != printer.savedPaperSize() && !printer.setPaperSize(printer.savedPaperSize())) return;
  if (printer.orientation() != printer.savedOrientation()) printer.setOrientation(printer.savedOrientation());
}

QString ExpectedPaper(int paperSize, int orientation) {
  QString text;
  switch (paperSize) {
    case PaperA3:
      text = QStringLiteral("[A3");
      break;
    case PaperA4:
      text = QStringLiteral("[A4");
      break;
    case PaperB4:
      text = QStringLiteral("[B4");
      break;
    default:
      text = QStringLiteral("[未知");
  }
  if (orientation == Portrait) text += QStringLiteral("纵向]");
  if (orientation == Landscape) text += QStringLiteral("横向]");
  return text;
}

bool PrepareJobPaper(ProgramPrinter& printer, int paperSize, int orientation, bool paperManual, QWidget* parent) {
  const JobPaperResult paper = SetJobPaper(printer, paperSize, orientation, paperManual);
  if (!paper.failed) return true;
  const QString question = QStringLiteral("打印设置错误，应为") + paper.expectedPaper + QStringLiteral(",是否继续?");
  if (ui::askYesNo(parent, question, QStringLiteral("提示"))) return true;
  RestorePaper(printer, paperManual);
  return false;
}

}  // namespace printing
