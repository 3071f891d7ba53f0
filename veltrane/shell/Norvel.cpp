/*
 * Runs the program from nothing to a logged-in main window, in a fixed order. The shared AppState
 * is filled first, the main window is built behind the splash, and the login then runs over that
 * window. What depends on the login, such as the status panels and the Access flag, is set only
 * after it is accepted.
 */
#include "veltrane/shell/Norvel.h"

#include "common/core/helpers/DbHelpers.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/shell/LOADMESS.h"
#include "forms/shell/LOADPROM.h"
#include "veltrane/documents/CHECK_DATE.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/LogON.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/ProgramPrintDesk.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace veltrane {

// "SQLite3 ODBC Driver" gives true for an ODBC source and "SQL Server" false; without ODBC the
// description is not looked at.
bool decideAccessDb(bool isOdbc, const QString& driverDescription) {
  if (!isOdbc) return true;
  const QString upper = driverDescription.toUpper();
  return upper.contains(QLatin1String("MICROSOFT ACCESS DRIVER")) || upper.contains(QLatin1String("SQLITE"));
}

void waitLettingEventsRun(int milliseconds) {
  // A monotonic timer: a start just before midnight waits no longer than any other.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

MAINMENU* Main(session::AppState& state) {
  state.gHelpFile = ui::HelpWindow::indexPath();
  state.gLogFile = ProgramFolder::filePath(QStringLiteral("VOR.LOG"));
  if (!files::FileExists(state.gLogFile)) files::OperationLog::CreateLogFile(state.gLogFile);

  auto* splash = new forms::LOADMESS;
  splash->show();
  // show() only schedules the painting, and no event loop runs until the wait below, so the splash
  // is painted here at once.
  splash->repaint();

  state.gPrinterCount = qint16(printing::availablePrinterCount());

  auto* window = new MAINMENU(state);
  waitLettingEventsRun(1500);
  forms::restoreDefaultPointer();
  delete splash;
  window->showMaximized();

  LogON login(state, window);
  if (login.exec() != QDialog::Accepted) {
    // The window is returned on this path too, so a non-null result does not prove a login.
    state.endProgram();
    return window;
  }
  // The login dialog goes now: messages of the figure procedures belong to the main window.
  state.mapContext.ask = ui::askOver(window);
  window->showStatusPanels();
  state.gIsAccessDB = decideAccessDb(state.gIsODBC, state.gIsODBC ? db::GetDSNDriver(state.gDSN) : QString());
  state.remote.gRemoteNotLinked = true;
  if (state.gRemindExpiry)
    documents::showExpiryCheck(*state.gMainConn, programPrintDesk(state), {state.gAheadDays, state.gUnitCode}, window);
  return window;
}

}  // namespace veltrane
