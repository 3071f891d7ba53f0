// RELMOR, the database maintenance tool.
#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/ProgramSetup.h"
#include "relmor/MAINTEN.h"
#include "relmor/PasswordCommand.h"

#include <QApplication>
#include <cstdio>

namespace {
bool isPasswordCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "--set-password") == 0 || qstrcmp(argv[i], "--clear-password") == 0) return true;
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (isPasswordCommand(argc, argv)) {
    // The password command runs without a window.
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    return relmor::runPasswordCommand(ProgramFolder::initialise(app.arguments()), in, out).value_or(2);
  }
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  ui::setUpProgram(app, QStringLiteral("RELMOR"));
  relmor::MAINTEN window;
  window.show();
  return app.exec();
}
