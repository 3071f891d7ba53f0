/*
 * Decides from the command line how the process runs. Help, document printing and the password
 * command are tried in that order, and each returns its exit status before a QApplication exists.
 * Otherwise the graphical program starts: locale, application object, program setup, session
 * state, main window and event loop, whose result is the exit status.
 */
#include "veltrane/shell/ProgramMain.h"

#include "common/core/runtime/CommandLineHelp.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/ProgramSetup.h"
#include "veltrane/printing/documents/PrintDocumentCommand.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/AdminPassword.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/Norvel.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace veltrane {

namespace {

QString usage() {
  return QStringLiteral(
             "用法:\n"
             "  veltrane [--program-dir <程序目录>]\n"
             "      打开采矿权登记管理系统\n"
             "  veltrane --set-admin-password\n"
             "      设置词汇编辑的管理员密码: 从标准输入读入新密码两次, 每行一次; 密码不写在命令行上\n") +
         documents::PrintDocumentUsage() + QStringLiteral("\n\n选项:\n") + CommandLineHelp::programDirOption();
}

// Looks at each argument after the program name for an exact match, so the switch may also follow
// --program-dir and its value.
bool isAdminPasswordCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "--set-admin-password") == 0) return true;
  return false;
}

}  // namespace

int runProgram(int argc, char** argv) {
  if (CommandLineHelp::requested(argc, argv)) return CommandLineHelp::print(usage());
  // Prints one document of a case to PDF without the user interface (developers and tests).
  if (documents::IsPrintDocumentCommand(argc, argv)) return documents::PrintDocumentMain(argc, argv);
  if (isAdminPasswordCommand(argc, argv)) {
    // The password command runs without a window and reads the password from standard input.
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    // Exit status 2 stands for a command that returned no value.
    return AdminPassword::runCommand(ProgramFolder::initialise(app.arguments()), in, out).value_or(2);
  }
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  ui::setUpProgram(app, QStringLiteral("Quarvex-Tessary"));
  session::AppState state;
  const std::unique_ptr<MAINMENU> window(Main(state));
  return app.exec();
}

}  // namespace veltrane
