#pragma once
// The registration screens' print command (RegServices::printCase): the print dialog on the case
// the screen handed over (the current case table and 申请序号, the licence, the print texts).

#include "forms/frame/RegServices.h"

#include <functional>

namespace forms {
class RegShell;
}  // namespace forms
namespace coords {
struct CurrentProject;
}
class QWidget;

namespace documents {

class PrintDesk;
struct PrintCaseRequest;

/// Shows Document_print modally on the print case of project (its table and printSqxh) and page. The use-fee notice's
/// blanks written into the print texts stay for the calling screen; the licence number stays the
/// case's own. A current table that is not a case table is refused with a message.
/// areaSheet, when given, shows the case's single mining-area sheet.
void showPrintDialog(forms::RegShell& shell, PrintDesk& desk, const QString& docNo1, const QString& docNo3,
                     QWidget* parent, forms::PrintPage page, const coords::CurrentProject& project,
                     std::function<void(QWidget*, const PrintCaseRequest&)> areaSheet = {});

}  // namespace documents
