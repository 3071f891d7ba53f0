/*
 * Brings the tool from program start to a logged-in main window, or ends it. Main checks the
 * required files behind the splash, shows the window, logs in by dialog or by command line, and
 * fills the status bar last. The constructor sets default hooks that can be replaced before Main
 * runs; both login roads pass the current upgrade hook on to their VeridaneLogin. Main sets
 * mHandedOver before any login, because the default upgrade depends on it.
 */
#include "veridane/shell/Varnock.h"

#include "common/core/db/OdbcCatalog.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/shell/LOADMESS.h"
#include "forms/shell/LOADPROM.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/DatabaseUpgrade.h"
#include "veridane/shell/LogON.h"
#include "veridane/shell/VeridaneLogin.h"
#include "veridane/shell/VeridaneState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>

namespace veridane {

namespace {

// Only shows the message; the caller still has to end the program and return.
void endWith(QWidget* parent, const QString& text) {
  ui::critical(parent, text, QStringLiteral("严重错误"));
}

// The upgrade shows only the hourglass while it works.
class PointerDisplay : public upgrade::SilentDisplay {
 public:
  void setBusy(bool busy) override {
    // Qt stacks override cursors, so each one set needs one restore. The flag lets repeated calls
    // with the same value change nothing.
    if (busy && !mBusy) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busy && mBusy) QApplication::restoreOverrideCursor();
    mBusy = busy;
  }
  // Gives the pointer back even if the display goes away while still busy.
  ~PointerDisplay() override { setBusy(false); }

 private:
  bool mBusy = false;
};

}  // namespace

Varnock::Varnock(VeridaneState& state) : mState(state) {
  pause = [] {
    // A deadline on the monotonic clock: the pause ends after 1.5 seconds also across midnight.
    const QDeadlineTimer deadline(1500);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  };
  loginDialog = [this](DCMain& window) {
    LogON dialog(mState, &window);
    // The hook is read when the dialog opens, so a replacement made after construction still takes
    // effect, and the later assignment of the default below does no harm.
    dialog.service().upgrade = upgrade;
    return dialog.exec() == QDialog::Accepted;
  };
  upgrade = [this](QWidget* parent) { return upgradeDatabase(parent); };
}

bool Varnock::upgradeDatabase(QWidget* parent) {
  // Veltrane keeps its connection to the file while the tool it started runs: the file cannot be
  // replaced under it.
  if (mHandedOver) {
    ui::critical(parent, QStringLiteral("数据库正被Veltrane使用，无法升级。请退出Veltrane后单独运行Veridane进行升级。"),
                 QStringLiteral("错误"));
    return false;
  }
  PointerDisplay display;
  // gDSN serves as a file path here: checkVersion offers the upgrade only when gIsODBC is false.
  return DatabaseUpgrade(parent, display).Upgrade_Database(mState.gDSN, mState.gUserPassword, mState.gTableList) ==
         UpgradeOutcome::Upgraded;
}

Varnock::~Varnock() = default;

bool Varnock::requiredFilesExist() {
  return files::FileExists(ProgramFolder::filePath(QStringLiteral("数据核查参数.sys"))) &&
         files::FileExists(ProgramFolder::filePath(QStringLiteral("ABIT.SYS")));
}

std::unique_ptr<DCMain> Varnock::Main(const QStringList& arguments,
                                      const std::optional<VeridaneHandOver::Credentials>& handedOver) {
  mState.gHelpFile = ui::HelpWindow::pagePath(DCMain::kHelpContext);
  auto splash = std::make_unique<forms::LOADMESS>(forms::SplashTexts::veridane());
  splash->show();
  // Paints the splash at once instead of waiting for the event loop, so it is visible during the
  // work that follows.
  splash->repaint();
  mState.gPrinterCount = qint16(printing::availablePrinterCount());
  if (!requiredFilesExist()) {
    endWith(splash.get(), QStringLiteral("缺少系统必须的数据库,无法运行..."));
    mState.endProgram();
    return nullptr;
  }

  auto window = std::make_unique<DCMain>(mState);
  // The main window is already built but still hidden; it appears only after the pause, when the
  // splash is gone.
  pause();
  forms::restoreDefaultPointer();
  splash.reset();
  window->show();

  // Veltrane's hand-over takes the command-line road with the credentials it passed.
  const bool handed = handedOver && arguments.contains(QString::fromLatin1(VeridaneHandOver::kHandedOverOption));
  mHandedOver = handed;
  QStringList rest = arguments;
  rest.removeAll(QString::fromLatin1(VeridaneHandOver::kHandedOverOption));
  const VeridaneHandOver::ToolArgs args =
      handed ? VeridaneHandOver::ToolArgs{VeridaneHandOver::ToolArgsKind::Valid, *handedOver}
             : VeridaneHandOver::CheckToolArgs(rest);
  bool loggedIn = false;
  switch (args.kind) {
    case VeridaneHandOver::ToolArgsKind::None:
      loggedIn = loginDialog(*window);
      break;
    case VeridaneHandOver::ToolArgsKind::Valid:
      loggedIn = loginFromCommandLine(*window, args.credentials);
      // A refused command line ends the start-up; there is no fallback to the login dialog.
      if (!loggedIn) endWith(window.get(), QStringLiteral("系统启动参数不正确..."));
      break;
    case VeridaneHandOver::ToolArgsKind::Invalid:
      endWith(window.get(), QStringLiteral("系统启动参数不正确..."));
      break;
  }
  if (!loggedIn) {
    mState.endProgram();
    // The window is destroyed on this return, as its unique_ptr is still held here.
    return nullptr;
  }
  fillStatus(*window);
  return window;
}

bool Varnock::loginFromCommandLine(DCMain& window, const VeridaneHandOver::Credentials& credentials) {
  // The user name is used as given (not upper-cased).
  mState.gUserName = credentials.user;
  mState.gUserPassword = credentials.password;
  VeridaneLogin login(mState, &window);
  login.upgrade = upgrade;
  // The settings must be in the state before Login_Database, which reads them; an incomplete
  // rud.ini stops the login before any connection is tried.
  if (!login.Read_Rud_Ini(config::rudIniPath())) return false;
  if (login.Login_Database(mState.gUserName, mState.gUserPassword) != forms::LoginOutcome::Connected) return false;
  // Reached only after a successful login, so a refused one neither writes rud.ini nor loads the
  // code caches.
  login.Write_Rud_Ini(config::rudIniPath());
  return true;
}

void Varnock::fillStatus(DCMain& window) {
  window.showStatusPanels();
  // A database opened as a file always counts as Access. For ODBC the driver name decides,
  // compared in upper case: "Microsoft Access Driver (*.mdb)" matches.
  mState.gIsAccessDB =
      !mState.gIsODBC || db::odbcDriverOf(mState.gDSN).toUpper().contains(QStringLiteral("MICROSOFT ACCESS DRIVER"));
}

}  // namespace veridane
