// Veltrane's ways out: 退出 in the menu, Ctrl+Q, the window's close box, and 取消 in the login.
#include "tests/exitpaths/ExitDriver.h"

#include "veltrane/shell/ProgramMain.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

int main(int argc, char** argv) {
  exitpaths::ProgramUnderTest program;
  program.stagedFiles = {QStringLiteral("ABIT.SYS"), QStringLiteral("采矿权.SYS")};
  program.readyWindow = [] { return exitpaths::shownWindow("veltrane::MAINMENU", true); };
  program.ways = {
      {QStringLiteral("menu"), [](QWidget& window) { exitpaths::clickItem(window, QStringLiteral("退出(&X)")); }},
      {QStringLiteral("ctrl-q"),
       [](QWidget& window) {
         // Qt fires a window shortcut only in the active window, so the window is activated before
         // the key is sent; otherwise Ctrl+Q could go unanswered.
         window.activateWindow();
         QApplication::setActiveWindow(&window);
         QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
       }},
      {QStringLiteral("close"), [](QWidget& window) { window.close(); }},
  };
  // Looked for in VOR.LOG as the application quits, except after cancel-login. The name is the one
  // the driver types as "clerk", logged in capitals.
  program.exitLogLine = QStringLiteral("用户【CLERK】退出");
  return exitpaths::runDriven(argc, argv, program, &veltrane::runProgram);
}
