/*
 * Ties command keys of the main window to lambdas that build a dialog on the stack and run it
 * modally.
 */
#include "veridane/report/ReportCommands.h"

#include "veridane/report/MAINADD.h"
#include "veridane/report/MAINTEN.h"
#include "veridane/shell/DCMain.h"

namespace veridane::report {

void registerReportCommands(DCMain& window, VeridaneState& state) {
  // The window stores this lambda, so the captured state must outlive it.
  const auto openReport = [&window, &state] {
    MAINTEN dialog(state, &window);
    dialog.exec();
  };
  window.setWorkArea(QStringLiteral("DOUT"), openReport);
  window.setWorkArea(QStringLiteral("DISK"), openReport);
  window.setWorkArea(QStringLiteral("GATHER"), [&window, &state] {
    MAINADD dialog(state, &window);
    dialog.exec();
  });
}

}  // namespace veridane::report
