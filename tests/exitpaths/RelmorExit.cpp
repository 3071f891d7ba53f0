// RELMOR's ways out: its 退 出 button and the window's close box.
#include "tests/exitpaths/ExitDriver.h"

#include "relmor/ProgramMain.h"

#include <QWidget>

int main(int argc, char** argv) {
  exitpaths::ProgramUnderTest program;
  program.readyWindow = [] { return exitpaths::shownWindow("relmor::MAINTEN", false); };
  program.ways = {
      {QStringLiteral("exit-button"), [](QWidget& window) { exitpaths::clickItem(window, QStringLiteral("退 出")); }},
      {QStringLiteral("close"), [](QWidget& window) { window.close(); }},
  };
  return exitpaths::runDriven(argc, argv, program, &relmor::runProgram);
}
