/*
 * Runs the print dialog modally on a copy of the shell's print state; the archive table and tables
 * that hold no cases are refused before the shell's state is touched.
 */
#include "veltrane/documents/PrintCaseService.h"

#include "common/core/coords/ProjectCood.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/RegShell.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/Document_print.h"

namespace documents {

void showPrintDialog(forms::RegShell& shell, PrintDesk& desk, const QString& docNo1, const QString& docNo3,
                     QWidget* parent, forms::PrintPage page, const coords::CurrentProject& project,
                     std::function<void(QWidget*, const PrintCaseRequest&)> areaSheet) {
  if (!isCaseTable(project.table) || project.table == schema::kArchiveTable) {
    ui::critical(parent, QStringLiteral("[") + project.table + QStringLiteral("]不是登记案件表，不能打印!"));
    return;
  }
  forms::RegState& state = shell.regState();
  PrintCaseRequest request{
      project.table, qint32(project.printSqxh.value()), state.newXkzh,       state.oldXkzh, state.print, docNo1,
      docNo3,        FeeAccount::fromSettings(),        std::move(areaSheet)};
  Document_print dialog(request, shell.mainConn(), desk, page, parent);
  dialog.exec();
  // The dialog works on request, so its changes reach the shell only through this copy. It is made
  // however the dialog ended; the licence numbers are not copied back.
  state.print = request.print;
}

}  // namespace documents
