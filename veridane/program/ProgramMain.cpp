/*
 * Runs the process from the handed-over credentials to the event loop: a help request ends it
 * early, otherwise the application object, the session, the login and the work areas follow in
 * that order. The locals are destroyed in reverse, so the order of their declarations matters as
 * much as the order of the calls.
 */
#include "veridane/program/ProgramMain.h"

#include "common/core/helpers/VeridaneHandOver.h"
#include "common/core/runtime/CommandLineHelp.h"
#include "common/gui/ui/ProgramSetup.h"
#include "veridane/program/Session.h"
#include "veridane/program/VeridaneAreas.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/Varnock.h"

#include <QApplication>

namespace veridane::program {

namespace {
const char kUsage[] =
    "用法:\n"
    "  veridane [--program-dir <程序目录>]\n"
    "      打开数据核查工具, 先显示登录窗口\n"
    "  veridane [--program-dir <程序目录>] <用户名> <密码>\n"
    "      按 rud.ini 的数据源直接登录, 不显示登录窗口; 第一个空格前是用户名, 其余是密码,\n"
    "      pxn527 表示空的用户名或密码; 登录失败时显示 \"系统启动参数不正确...\" 并结束\n"
    "  由 Veltrane 启动时, 它以 --login-handed-over 交接已登录的用户(不供手工使用).\n"
    "\n"
    "选项:";
}  // namespace

int runProgram(int argc, char** argv) {
  // First of all: the credentials Veltrane handed over leave the environment before anything could
  // start a child process that would inherit them.
  const std::optional<VeridaneHandOver::Credentials> handedOver = VeridaneHandOver::takeFromEnvironment();
  // Answered before QApplication exists, so printing the help needs no window system.
  if (CommandLineHelp::requested(argc, argv))
    return CommandLineHelp::print(QString::fromUtf8(kUsage) + u'\n' + CommandLineHelp::programDirOption());
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  const QStringList arguments = ui::setUpProgram(app, QStringLiteral("Veridane"));
  Session session;
  // Has to precede startup.Main, because the start-up reads the parameters through these
  // callbacks.
  installCheckParams(session);
  Varnock startup(session.state);
  const std::unique_ptr<DCMain> window = startup.Main(arguments, handedOver);
  // Without a main window there is nothing to run, and the process ends with status 0.
  if (!window) return 0;
  registerAreas(*window, session);
  return app.exec();
}

}  // namespace veridane::program
