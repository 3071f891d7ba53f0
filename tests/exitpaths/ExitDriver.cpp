#include "tests/exitpaths/ExitDriver.h"

#include "common/core/db/HeldLocks.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/text/TextFile.h"
#include "forms/shell/FirstUse.h"
#include "forms/shell/LoginDialog.h"
#include "mapengine/MapLibrary.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace exitpaths {

namespace {

const QString kCancelLogin = QStringLiteral("cancel-login");

// What the driver knows and has done. Never destroyed: the check at the process's end reads it after
// the program's own objects are gone.
struct Driver {
  const ProgramUnderTest* program = nullptr;
  QString way;
  QString folder;
  bool tookWay = false;
  bool logHoldsExit = true;
  bool boxUnderLock = false;  // a modal window waited while a transaction or library write lock was held
  std::string folderPath;     // for the end of the process, when Qt may be gone
  std::vector<QPointer<QWidget>> handled;
  int readyPolls = 0;
};

Driver& driver() {
  static auto* state = new Driver;
  return *state;
}

void say(const QString& text) {
  std::fprintf(stderr, "exit path %s: %s\n", qPrintable(driver().way), qPrintable(text));
}

// At the very end of the process, after main and the statics of the program and of Qt.
void checkAtExit() {
  const Driver& d = driver();
  std::error_code ignored;
  std::filesystem::remove_all(d.folderPath, ignored);
  if (!d.tookWay) {
    std::fprintf(stderr, "exit path: the program ended before the driver took the way out\n");
    std::_Exit(3);
  }
  if (!d.logHoldsExit) {
    std::fprintf(stderr, "exit path: the operation log has no exit line\n");
    std::_Exit(4);
  }
  if (d.boxUnderLock) {
    std::fprintf(stderr, "exit path: a window waited for the clerk while a lock was held\n");
    std::_Exit(5);
  }
}

bool firstTime(QWidget* widget) {
  for (const QPointer<QWidget>& seen : driver().handled)
    if (seen == widget) return false;
  driver().handled.emplace_back(widget);
  return true;
}

void tookTheWay() {
  driver().tookWay = true;
  say(QStringLiteral("taken"));
}

// Runs an action of the driver after the poll has returned: an action that opens a modal window runs
// an event loop of its own, in which the poll's timer would not fire again.
void later(QObject* context, const std::function<void()>& action) {
  QTimer::singleShot(0, context, action);
}

// A modal window over the program: answered as a clerk answers it.
void answer(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    say(QStringLiteral("message \"%1\"").arg(box->text()));
    QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
    if (button && firstTime(box)) later(button, [button] { button->click(); });
    return;
  }
  if (!firstTime(modal)) return;
  if (auto* login = qobject_cast<forms::LoginDialog*>(modal)) {
    if (driver().way == kCancelLogin) {
      tookTheWay();
      later(login, [login] { login->button(1)->click(); });
      return;
    }
    login->text(0)->setText(QStringLiteral("clerk"));
    login->text(1)->clear();
    later(login, [login] { login->button(0)->click(); });
    return;
  }
  if (auto* firstUse = qobject_cast<forms::FirstUse*>(modal)) {
    firstUse->chooseEntry(firstUse->tree()->topLevelItem(0));
    later(firstUse, [firstUse] { firstUse->confirm(); });
    return;
  }
  // Whatever else opens over the main window at start-up (the expiry check) is closed again.
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    say(QStringLiteral("closing %1").arg(dialog->windowTitle()));
    later(dialog, [dialog] { dialog->reject(); });
  }
}

void poll() {
  Driver& d = driver();
  if (d.tookWay) return;
  if (QWidget* modal = QApplication::activeModalWidget()) {
    d.readyPolls = 0;
    // The poll runs in the window's own event loop: what opened it is still on the stack.
    if (db::heldLocks() > 0 && !d.boxUnderLock) {
      d.boxUnderLock = true;
      say(QStringLiteral("\"%1\" shown while a lock is held").arg(modal->windowTitle()));
    }
    answer(modal);
    return;
  }
  QWidget* window = d.program->readyWindow();
  // Ready twice in a row: the start-up has let go of the window.
  if (!window || ++d.readyPolls < 2) return;
  const auto way = d.program->ways.find(d.way);
  if (way == d.program->ways.end()) return;
  tookTheWay();
  later(window, [window, action = way->second] { action(*window); });
}

void startDriving() {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, &poll);
  timer->start(20);
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
    Driver& d = driver();
    if (d.program->exitLogLine.isEmpty() || !d.tookWay || d.way == kCancelLogin) return;
    const QStringList lines = TextFile::readLines(QDir(d.folder).filePath(QStringLiteral("VOR.LOG"))).lines;
    d.logHoldsExit = !lines.filter(d.program->exitLogLine).isEmpty();
  });
}

bool copyStaged(const QString& name, const QString& target) {
  const QString staged = qEnvironmentVariable("MRR_STAGE_DIR");
  return QFile::copy(QDir(staged).filePath(name), target) &&
         QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// The program folder a clerk starts from: the staged files, a register, an empty map library and
// rud.ini naming both.
bool makeFolder(const ProgramUnderTest& program, const QString& folder) {
  const QDir dir(folder);
  for (const QString& name : program.stagedFiles)
    if (!copyStaged(name, dir.filePath(name))) return false;
  const QString registerPath = dir.filePath(QStringLiteral("采矿权登记.mdb"));
  const QString mapPath = dir.filePath(QStringLiteral("矿业权图.gpkg"));
  return copyStaged(QStringLiteral("采矿权.SYS"), registerPath) &&
         mapengine::MapLibrary::createEmpty(mapPath) == mapengine::MapError::None &&
         config::writeRudIni(dir.filePath(QStringLiteral("rud.ini")), {false, registerPath, mapPath}).ok();
}

// As the application object is made, before the program reads its folder: the folder is filled and
// the driver starts. Only a GUI application is driven (a command without a window makes a core one).
void startDrivingGuiApplication() {
  Driver& d = driver();
  if (!d.program || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!makeFolder(*d.program, d.folder)) {
    say(QStringLiteral("cannot make the program folder %1").arg(d.folder));
    std::_Exit(2);
  }
  startDriving();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDrivingGuiApplication)

QWidget* shownWindow(const char* className, bool loggedIn) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->inherits(className) || !widget->isVisible()) continue;
    const auto* main = qobject_cast<QMainWindow*>(widget);
    if (!loggedIn || (main && main->statusBar()->isVisible())) return widget;
  }
  return nullptr;
}

void clickItem(QWidget& window, const QString& text) {
  for (QAction* action : window.findChildren<QAction*>())
    if (action->text() == text) return action->trigger();
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->text() == text) return button->click();
  qFatal("no menu item or button %s", qPrintable(text));
}

int runDriven(int argc, char** argv, const ProgramUnderTest& program, int (*runProgram)(int, char**)) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <way out>\n", argv[0]);
    return 2;
  }
  Driver& d = driver();
  d.way = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir folder;
  folder.setAutoRemove(false);
  d.folder = folder.path();
  d.folderPath = QFile::encodeName(d.folder).toStdString();
  if (!folder.isValid()) {
    say(QStringLiteral("no temporary folder"));
    return 2;
  }
  std::atexit(checkAtExit);
  d.program = &program;
  QByteArray folderArgument = QFile::encodeName(d.folder);
  std::vector<char*> arguments{argv[0], const_cast<char*>("--program-dir"), folderArgument.data(), nullptr};
  return runProgram(int(arguments.size()) - 1, arguments.data());
}

}  // namespace exitpaths
