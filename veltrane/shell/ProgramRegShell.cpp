/*
 * Gives the registration screens their access to the running program. Plain getters and setters
 * forward to parts of the session state and to the main window, so a value set by one screen is
 * there for the others. Larger jobs, such as printing, fees and record picking, are callbacks that
 * the constructor stores in mServices; they collect their inputs when called, not when stored.
 * Only mRegState and mServices belong to the shell itself.
 */
#include "veltrane/shell/ProgramRegShell.h"
#include "common/gui/ui/ImageList.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/documents/Document_print.h"
#include "veltrane/documents/PrintCaseService.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/fees/FeeCommands.h"
#include "veltrane/fees/SJ_set.h"
#include "veltrane/mapprint/Singl_Map.h"
#include "veltrane/query/dataQuery.h"
#include "veltrane/registration/finder/TABLE_ADD.h"
#include "veltrane/registration/prearea/PreArea_Print.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/ProgramFees.h"
#include "veltrane/shell/ProgramPrintDesk.h"
#include "veltrane/shell/ProgramWindow.h"
#include "veltrane/shell/wkFin.h"

#include <QAction>
#include <QMdiArea>

namespace veltrane {

namespace {
const QString kRegisterItem = QStringLiteral("MENU_RCITEM(3)");
}

// The callbacks below capture this and, in part, the state by reference, so both must stay alive
// and in place for as long as anyone can call them.
ProgramRegShell::ProgramRegShell(session::AppState& state, ProgramWindow& window)
    : mSession(state.session()), mMap(state.mapSession()), mWindows(state.windowState()), mWindow(window) {
  mServices.findProject = [this](QWidget* form, const QListWidget* list) {
    const QMdiArea* area = mWindow.mdiArea();
    // The search gets the MDI area in screen coordinates: its top-left corner mapped to global,
    // its size unchanged.
    return registration::TABLE_ADD::findProject(form, list, QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
  };
  mServices.pickRecords = [this, &state](QWidget* parent, const QString& table) {
    query::QueryEnvironment environment;
    environment.connection = mSession.gMainConn.get();
    environment.caches = {&mSession.gMineralCache, &mSession.gDicCache};
    // Points into the window state, so any flags changed during one pick are still there at the
    // next, while the environment itself lasts for this call only.
    environment.flags = &mWindows.gQueryFieldFlags;
    environment.printer = &programPrintDesk(state).printer();
    environment.paperManual = programPrintDesk(state).paperManual();
    return query::dataQuery::pick(environment, table, parent);
  };
  mServices.confirmFinish = [](QWidget* parent) {
    wkFin box(parent);
    return box.exec() == QDialog::Accepted;
  };
  // The price window takes the table of the case screen whose 价款 button opened it.
  mServices.priceScreen = [this, &state](QWidget* parent, const QString& licence) {
    // qobject_cast gives null for a parent that is null or not a RegScreen; the table name is then
    // empty.
    const auto* screen = qobject_cast<const forms::RegScreen*>(parent);
    const QString table = screen ? screen->config().table : QString();
    fees::showPriceWindow(programFeeContext(state, mRegState), table, licence, parent);
    // Cleared after the call, so this line leaves jkFromRegister untouched while showPriceWindow
    // runs.
    mRegState.jkFromRegister = false;
  };
  // The notice dialog, likewise, reads the case row of the screen whose 收据 button opened it.
  mServices.receiptScreen = [this, &state](QWidget* parent, const QString& licence) {
    const auto* screen = qobject_cast<const forms::RegScreen*>(parent);
    const QString table = screen ? screen->config().table : QString();
    fees::showReceiptWindow(programFeeContext(state, mRegState), table, licence, parent);
  };
  mServices.printCase = [this, &state](QWidget* parent, forms::PrintPage page, const coords::CurrentProject& project) {
    documents::PrintDesk& desk = programPrintDesk(state);
    // The registration screens' sheet: the name comes from 矿山名称.
    auto areaSheet = [&state, &desk](QWidget* owner, const documents::PrintCaseRequest& request) {
      mapprint::Singl_Map::showSheet(state, desk.printer(), desk.paperManual(),
                                     {request.table, request.sqxh, request.oldLicence, false}, owner);
    };
    documents::showPrintDialog(*this, desk, mSession.gDocNo1, mSession.gDocNo3, parent, page, project, areaSheet);
  };
  mServices.printZone = [this, &state](QWidget* parent, const coords::CurrentProject& project, const QString& issueDate,
                                       bool approvalSheet, const QStringList& letter) {
    documents::PrintDesk& desk = programPrintDesk(state);
    registration::ZonePrintRequest request;
    request.sqxh = qint32(project.printSqxh.value());
    request.issueDate = issueDate;
    request.docNo2 = mSession.gDocNo2;
    // Copies as many strings as both sides can hold. With 3 strings and 5 slots, slots 0 to 2 are
    // filled and the rest keep their defaults; strings beyond the last slot are dropped.
    for (qsizetype i = 0; i < letter.size() && i < qsizetype(request.letter.size()); ++i)
      request.letter[size_t(i)] = letter.at(i);
    // The delineation's sheet: the name comes from 矿区名称.
    request.areaSheet = [&state, &desk, sqxh = request.sqxh](QWidget* owner) {
      mapprint::Singl_Map::showSheet(state, desk.printer(), desk.paperManual(),
                                     {schema::kDelineationTable, sqxh, QString(), true}, owner);
    };
    registration::showPreAreaPrint(request, mainConn(), desk, approvalSheet, parent);
  };
}

db::Connection& ProgramRegShell::mainConn() {
  // mSession is const, but that does not carry over to the object behind gMainConn, so callers get
  // a connection they can write through. gMainConn must be set before this is called.
  return *mSession.gMainConn;
}
// Returns the live array, not a copy: a caller that keeps the reference sees later setRegFormOpen
// calls.
const std::array<bool, 7>& ProgramRegShell::openRegForms() const {
  return mWindows.gOpenRegForms;
}
void ProgramRegShell::setRegFormOpen(int formFlag, bool open) {
  // formFlag is the index itself and must lie in 0 to 6, the seven entries of the array.
  mWindows.gOpenRegForms[size_t(formFlag)] = open;
}
bool ProgramRegShell::regBrowse() const {
  return mWindows.gRegBrowse;
}
void ProgramRegShell::setRegBrowse(bool browse) {
  mWindows.gRegBrowse = browse;
}
QString ProgramRegShell::queryTable() const {
  return mWindows.gQueryTable;
}
void ProgramRegShell::setQueryTable(const QString& table) {
  mWindows.gQueryTable = table;
}
qint32 ProgramRegShell::curEntityOID() const {
  return mWindows.gCurEntityOID;
}
void ProgramRegShell::setCurEntityOID(qint32 oid) {
  mWindows.gCurEntityOID = oid;
}
const coords::CurrentProject& ProgramRegShell::currentProject() const {
  return mWindows.gCurProject;
}
void ProgramRegShell::setCurrentProject(const coords::CurrentProject& project) {
  mWindows.gCurProject = project;
}
bool ProgramRegShell::dbUpgraded() const {
  return mSession.gDBUpgraded;
}
QString ProgramRegShell::dbVersion() const {
  return mSession.gDBVersion;
}
QString ProgramRegShell::unitCode() const {
  return mSession.gUnitCode;
}
QString ProgramRegShell::useFeeRate() const {
  return mSession.gUseFeeRate;
}
const std::vector<glossary::MineralCode>& ProgramRegShell::mineralCache() const {
  return mSession.gMineralCache;
}
QMdiArea* ProgramRegShell::mdiArea() const {
  return mWindow.mdiArea();
}
QIcon ProgramRegShell::toolbarImage(const QString& key) const {
  return ui::ImageList2(key);
}
void ProgramRegShell::setMainStatusBarVisible(bool visible) {
  mWindow.setStatusBarVisible(visible);
}

bool ProgramRegShell::registerMenuEnabled() const {
  const QAction* item = mWindow.menuItem(kRegisterItem);
  // A menu without the item counts as disabled; setRegisterMenuEnabled then does nothing.
  return item && item->isEnabled();
}

void ProgramRegShell::setRegisterMenuEnabled(bool enabled) {
  if (QAction* item = mWindow.menuItem(kRegisterItem)) item->setEnabled(enabled);
}

void ProgramRegShell::showHelp(QWidget*, int context) {
  ui::HelpWindow::showContext(context);
}

forms::MapContext* ProgramRegShell::mapContext() {
  // Callers get the map context only when both its library and its map database are there;
  // otherwise the result is nullptr, which they must test for.
  return mMap.mapContext.library && mMap.mapContext.mapDb ? &mMap.mapContext : nullptr;
}

}  // namespace veltrane
