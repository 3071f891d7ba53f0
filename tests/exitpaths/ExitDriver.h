#pragma once
// The ways out of a program, tried on the program itself: its own entry point (runProgram) runs in
// this process under the offscreen platform, on a fresh program folder (a register copied from the
// template, an empty map library, rud.ini naming both), and a driver does what a clerk does: logs in
// (choosing the authority on first use), closes what opens over the main window, then leaves by one
// way. The process must end with status 0 after that way, and not earlier: the process's end (the
// objects of its entry point and the program's statics going) is part of what is tried.
//   exit_path_<program> <way>

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace exitpaths {

struct ProgramUnderTest {
  /// Staged fixed files the program needs in its folder (besides the register, the map library
  /// and rud.ini, which the driver makes).
  QStringList stagedFiles;
  /// The logged-in main window when it is shown and ready for a way out; nullptr until then.
  std::function<QWidget*()> readyWindow;
  /// The ways out from the main window, by name.
  std::map<QString, std::function<void(QWidget& window)>> ways;
  /// A line the operation log must hold after a way out ("" when the program writes no log).
  QString exitLogLine;
};

/// The shown top-level window of the class (by its class name, "veltrane::MAINMENU"); with loggedIn
/// only once the login has filled its status bar. nullptr until then.
QWidget* shownWindow(const char* className, bool loggedIn);
/// Triggers the window's menu item or clicks its button of that text; fails the run when there is none.
void clickItem(QWidget& window, const QString& text);

/// Drives the program out by the way named last on the command line ("cancel-login": 取消 in the
/// login dialog); the status to return from main. Exit status 3 means the program ended before the
/// driver took the way, 4 that the log lacks its exit line, 5 that a modal window waited for the clerk
/// while a transaction or the map library's write lock was held, 2 a bad command line or folder.
int runDriven(int argc, char** argv, const ProgramUnderTest& program, int (*runProgram)(int, char**));

}  // namespace exitpaths
