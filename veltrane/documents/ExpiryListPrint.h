#pragma once
// The printout of an expiry result list: a title, the print date and one aligned line per licence
// (see TextListPrint.h).

#include "veltrane/documents/ExpiryScan.h"

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace documents {

/// Prints the list as one job on A4 portrait ("打印机未安装！" without a printer; the paper
/// question when the printer refuses A4 portrait; "打印机未准备好" when printing fails). True when
/// the list was printed.
bool printExpiryList(printing::ProgramPrinter& printer, bool paperManual, const QString& title,
                     const QList<ExpiryRow>& rows, QWidget* parent);

}  // namespace documents
