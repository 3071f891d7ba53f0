#pragma once
// The start-up of Veltrane: help and log files, the splash, the printer count, the main window, the
// 1.5-second wait that lets events run, the login, the status bar, the date-literal decision and the
// remote-link flag. After it the program lives on the events of the main window.

#include <QString>

namespace session {
struct AppState;
}

namespace veltrane {

class MAINMENU;

/// Runs the start-up steps and returns the main window, shown and logged in; the program has ended
/// when the login did not succeed.
MAINMENU* Main(session::AppState& state);

/// The Access-flag decision: a database file is the desktop database; an ODBC data source counts as
/// one when its driver description (any case) contains "Microsoft Access Driver" or "SQLite".
bool decideAccessDb(bool isOdbc, const QString& driverDescription);

/// Waits the given milliseconds of elapsed time while window events run.
void waitLettingEventsRun(int milliseconds);

}  // namespace veltrane
