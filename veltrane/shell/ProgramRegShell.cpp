#include "veltrane/shell/ProgramRegShell.h"
#include "common/gui/ui/ImageList.h"

#include "common/gui/ui/HelpWindow.h"
#include "veltrane/documents/PrintCaseService.h"
#include "veltrane/registration/finder/TABLE_ADD.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/MainMenuBar.h"
#include "veltrane/shell/ProgramPrintDesk.h"
#include "veltrane/shell/wkFin.h"

#include <QAction>
#include <QMdiArea>
#include <QStatusBar>

namespace {
const QString kRegisterItem = QStringLiteral("MENU_RCITEM(3)");
}

ProgramRegShell::ProgramRegShell(AppState& state, MAINMENU& window) : mState(state), mWindow(window) {
  mServices.findProject = [this](QWidget* form, const QListWidget* list) {
    const QMdiArea* area = mWindow.mdiArea();
    return TABLE_ADD::findProject(form, list, QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
  };
  mServices.confirmFinish = [this](QWidget* parent) {
    mState.gWorkFinished = false;
    wkFin box(mState, parent);
    box.exec();
    return mState.gWorkFinished;
  };
  mServices.printCase = [this](QWidget* parent, PrintPage page) {
    documents::showPrintDialog(*this, programPrintDesk(mState), mState.gDocNo1, mState.gDocNo3, parent, page);
  };
}

db::Connection& ProgramRegShell::mainConn() {
  return *mState.gMainConn;
}
std::array<bool, 7>& ProgramRegShell::openRegForms() {
  return mState.gOpenRegForms;
}
bool& ProgramRegShell::regBrowse() {
  return mState.gRegBrowse;
}
QString& ProgramRegShell::queryTable() {
  return mState.gQueryTable;
}
bool& ProgramRegShell::workFinished() {
  return mState.gWorkFinished;
}
qint32& ProgramRegShell::curEntityOID() {
  return mState.gCurEntityOID;
}
CurrentProject& ProgramRegShell::currentProject() {
  return mState.gCurProject;
}
bool ProgramRegShell::dbUpgraded() const {
  return mState.gDBUpgraded;
}
QString ProgramRegShell::dbVersion() const {
  return mState.gDBVersion;
}
QString ProgramRegShell::unitCode() const {
  return mState.gUnitCode;
}
QString ProgramRegShell::useFeeRate() const {
  return mState.gUseFeeRate;
}
const std::vector<MineralCode>& ProgramRegShell::mineralCache() const {
  return mState.gMineralCache;
}
QMdiArea* ProgramRegShell::mdiArea() const {
  return mWindow.mdiArea();
}
QIcon ProgramRegShell::toolbarImage(const QString& key) const {
  return ImageList2(key);
}
void ProgramRegShell::setMainStatusBarVisible(bool visible) {
  mWindow.statusBar()->setVisible(visible);
}

bool ProgramRegShell::registerMenuEnabled() const {
  const QAction* item = mWindow.menu().item(kRegisterItem);
  return item && item->isEnabled();
}

void ProgramRegShell::setRegisterMenuEnabled(bool enabled) {
  if (QAction* item = mWindow.menu().item(kRegisterItem)) item->setEnabled(enabled);
}

void ProgramRegShell::showHelp(QWidget*, int context) {
  HelpWindow::showContext(context);
}

MapContext* ProgramRegShell::mapContext() {
  return mState.mapContext.library && mState.mapContext.mapDb ? &mState.mapContext : nullptr;
}
