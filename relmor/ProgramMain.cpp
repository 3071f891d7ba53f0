/*
 * Chooses between printing the help, a console command and the maintenance window. The choice is
 * made from the raw argv, because it decides which kind of application object is created, and only
 * one may exist. The console commands then take their arguments from ProgramFolder::initialise.
 */
#include "relmor/ProgramMain.h"

#include "common/core/runtime/CommandLineHelp.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/ProgramSetup.h"
#include "relmor/LibraryCopyCommand.h"
#include "relmor/MAINTEN.h"
#include "relmor/PasswordCommand.h"

#include <QApplication>
#include <QTextStream>

namespace relmor {

namespace {
// Held as UTF-8 bytes and decoded by fromUtf8 in runProgram.
const char kUsage[] =
    "用法:\n"
    "  relmor [--program-dir <程序目录>]\n"
    "      打开数据库维护窗口, 把旧结构的数据库转换为当前结构\n"
    "  relmor --set-password <数据库文件>\n"
    "      设置数据库文件的密码: 从标准输入依次读入当前密码(没有密码时为空行)和新密码, 每行一个\n"
    "  relmor --clear-password <数据库文件>\n"
    "      清除数据库文件的密码: 从标准输入读入当前密码\n"
    "  relmor --copy-map-library <源图库> <目标图库>\n"
    "      把图库整个复制到另一个图库: 图库文件(*.gpkg, 属性数据库在其旁边)或 odbc:<模式名>(rud.ini\n"
    "      所设ODBC数据源的服务器上该模式中的图库). 目标为图库文件时不得已存在: 先在其旁建成\n"
    "      <名称>~copy<进程号>.gpkg, 完成后改名; 被中断的复制留下的这些文件由下次复制清除. 目标在服务器上\n"
    "      时不得已存在, 或是空图库(办公室设置脚本建立的, 没有图元和属性记录), 复制将其填满; 服务器上的\n"
    "      复制是一个事务(每10万个图元约一至三分钟), 失败时目标保持原样. 连接服务器时从标准输入依次\n"
    "      读入用户名和密码, 每行一个\n"
    "密码只从标准输入读入, 不写在命令行上.\n"
    "\n"
    "选项:";

bool isPasswordCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], "--set-password") == 0 || qstrcmp(argv[i], "--clear-password") == 0) return true;
  return false;
}
}  // namespace

int runProgram(int argc, char** argv) {
  if (CommandLineHelp::requested(argc, argv))
    return CommandLineHelp::print(QString::fromUtf8(kUsage) + u'\n' + CommandLineHelp::programDirOption());
  // QCoreApplication needs no display, so these commands also run in a session without one.
  if (isPasswordCommand(argc, argv) || isLibraryCopyCommand(argc, argv)) {
    // The console commands run without a window.
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    const QStringList arguments = ProgramFolder::initialise(app.arguments());
    // With both kinds of command on the line, the library copy runs. Should the prepared arguments
    // no longer hold the command, the exit code is 2, as for wrong use.
    if (isLibraryCopyCommand(argc, argv)) return runLibraryCopyCommand(arguments, in, out).value_or(2);
    return runPasswordCommand(arguments, in, out).value_or(2);
  }
  ui::useChineseSystemLocale();
  QApplication app(argc, argv);
  ui::setUpProgram(app, QStringLiteral("RELMOR"));
  MAINTEN window;
  window.show();
  return app.exec();
}

}  // namespace relmor
