// Veridane's ways out: 退出 on the toolbar, the window's close box, and 取消 in the login.
#include "tests/exitpaths/ExitDriver.h"

#include "veridane/program/ProgramMain.h"

#include <QWidget>

int main(int argc, char** argv) {
  exitpaths::ProgramUnderTest program;
  program.stagedFiles = {QStringLiteral("ABIT.SYS"), QStringLiteral("数据核查参数.sys"), QStringLiteral("采矿权.SYS")};
  program.readyWindow = [] { return exitpaths::shownWindow("veridane::DCMain", true); };
  program.ways = {
      {QStringLiteral("exit-button"), [](QWidget& window) { exitpaths::clickItem(window, QStringLiteral("退出")); }},
      {QStringLiteral("close"), [](QWidget& window) { window.close(); }},
  };
  return exitpaths::runDriven(argc, argv, program, &veridane::program::runProgram);
}
