/*
 * Launches the separate tool program from the program folder and reports to the caller whether it
 * got going. startVeridane checks that the file is there, builds an environment and argument list
 * for the child and detaches it, and each failure is shown to the user before false is returned.
 */
#include "veltrane/shell/VeridaneLauncher.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/VeridaneHandOver.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/session/AppState.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace veltrane {

QString veridaneProgramPath() {
#ifdef Q_OS_WIN
  return ProgramFolder::filePath(QStringLiteral("veridane.exe"));
#else
  return ProgramFolder::filePath(QStringLiteral("veridane"));
#endif
}

bool startVeridane(const session::AppState& state, QWidget* parent) {
  const QString program = veridaneProgramPath();
  if (!files::FileExists(program)) {
    ui::critical(parent, QStringLiteral("没有找到Veridane工具软件..."), QStringLiteral("错误"));
    return false;
  }
  // Setting a process environment replaces the inherited one, so the system's variables are copied
  // first and the user name and password added. They travel here and not in the argument list.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(VeridaneHandOver::kUserVariable), state.gUserName);
  environment.insert(QString::fromLatin1(VeridaneHandOver::kPasswordVariable), state.gUserPassword);
  QProcess process;
  process.setProgram(program);
  process.setArguments({QStringLiteral("--program-dir"), ProgramFolder::path(),
                        QString::fromLatin1(VeridaneHandOver::kHandedOverOption)});
  process.setWorkingDirectory(ProgramFolder::path());
  process.setProcessEnvironment(environment);
  // True means only that the process was started; it outlives the local QProcess object.
  if (!process.startDetached()) {
    ui::critical(parent, QStringLiteral("Veridane工具软件启动失败！"), QStringLiteral("错误"));
    return false;
  }
  return true;
}

}  // namespace veltrane
