#pragma once
// Paper per print job: a job asks the printer for its paper size and orientation before it lays
// anything out (SetJobPaper) and gives the printer back its former paper when it ends
// (RestorePaper). While the user has taken paper handling into his own hands (paperManual, owned
// by the shell and passed in here) both leave the printer alone.

#include "common/gui/printing/ProgramPrinter.h"

#include <QString>

class QWidget;

namespace printing {

struct JobPaperResult {
  bool failed = false;    // the printer refused the size or the orientation
  QString expectedPaper;  // the wanted sheet for the question, e.g. "[A3横向]"
};

/// Remembers the printer's paper (in automatic mode) and sets the requested size and orientation,
/// each only when it differs. Does nothing when no printer is installed or paperManual is set.
JobPaperResult SetJobPaper(ProgramPrinter& printer, int paperSize, int orientation, bool paperManual);

/// Puts back the paper that SetJobPaper remembered last; silent, nothing when no printer is
/// installed or paperManual is set. The remembered pair is kept, so a second call does the same.
void RestorePaper(ProgramPrinter& printer, bool paperManual);

/// "[A3" / "[A4" / "[B4" / "[未知" followed by "纵向]" or "横向]" (nothing for another orientation).
QString ExpectedPaper(int paperSize, int orientation);

/// SetJobPaper and, when the printer refuses, the question "打印设置错误，应为" + the expected paper +
/// ",是否继续?" (title "提示", Yes/No). Returns true to go on (accepted paper, or Yes). On No the
/// printer gets its former paper back before returning false, so a size accepted before the
/// orientation was refused does not stay behind.
bool PrepareJobPaper(ProgramPrinter& printer, int paperSize, int orientation, bool paperManual, QWidget* parent);

}  // namespace printing
