/*
 * Runs the frame around a registration record: toolbar, application list, pages and status line,
 * while hooks such as Clear_Text() and Show_Rec() handle the record's boxes. The first show calls
 * load(), which settles the mode and goes through Load_List(), Fill_List(), selectListEntry() and
 * listClicked() to showEntry(), where the row is read and shown. mPending and mWhere decide what
 * is listed, so they must be set before the list is loaded. mCurSqxh names the current case and
 * mModified marks unsaved edits, about which askAndSave() asks when the user picks another entry
 * or closes.
 */
#include "forms/frame/RegScreen.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/helpers/SubmitFile.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/DropDown.h"
#include "common/gui/ui/Twips.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/cases/SpatialVerdict.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/frame/PageHost.h"
#include "forms/frame/RegShell.h"
#include "forms/frame/RegToolbar.h"
#include "forms/frame/Splitter.h"
#include "forms/frame/StatusPanels.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <cmath>

namespace {

const QString kSaveQuestion = QStringLiteral("此次修改需保存吗?");

}  // namespace

namespace forms {

RegScreen::RegScreen(RegShell& shell, RegScreenConfig config, QWidget* parent)
    : QWidget(parent), mShell(shell), mConfig(std::move(config)), mPic3Width(mConfig.listPanelWidth) {
  // An accepted close deletes the widget, so everything that needs a live screen, such as the save
  // question and unloadScreen(), has to be finished in unload() before closeEvent() accepts.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(mConfig.caption);
  // F1 opens the screen's help page (the help window reads this property).
  if (mConfig.helpContext > 0) setProperty("helpContext", mConfig.helpContext);
  buildFrame();
}

RegScreen::~RegScreen() {
  // The leave checks go before the boxes: a box deleted with the focus in it loses the focus on its
  // way out, and no check may then run on a screen whose own parts are already gone.
  delete mLeaveChecks;
}

void RegScreen::buildFrame() {
  mToolbar = new RegToolbar(
      mConfig.toolbar, [this](const QString& key) { return mShell.toolbarImage(key); }, this);
  connect(mToolbar, &RegToolbar::buttonClicked, this, &RegScreen::runCommand);

  mCombo2 = new ui::DropDown(this);
  mCombo2->setObjectName(QStringLiteral("Combo2"));
  mCombo2->setEditable(false);
  connect(mCombo2, &QComboBox::activated, this, &RegScreen::columnChosen);

  mPic3 = new QWidget(this);
  mPic3->setObjectName(QStringLiteral("Pic3"));
  mList = new AppList(mPic3);
  mList->setObjectName(QStringLiteral("REG_COMBO(0)"));
  // This signal comes from changes made by code as well as by the user. Code that must not start a
  // case change therefore blocks the list's signals or uses selectQuietly().
  connect(mList, &QListWidget::currentRowChanged, this, [this] { listClicked(); });
  mCommand2 = new QPushButton(QStringLiteral("返回受理"), mPic3);
  mCommand2->setObjectName(QStringLiteral("Command2"));
  mCommand2->resize(ui::twipsToPixels(1200), ui::twipsToPixels(360));
  mCommand2->hide();
  connect(mCommand2, &QPushButton::clicked, this, &RegScreen::returnToPending);

  mSplitter = new Splitter(this);
  connect(mSplitter, &Splitter::dropped, this, &RegScreen::splitterDropped);

  mPages = new PageHost(this, mConfig.pages, mConfig.pageOptions);
  connect(mPages, &PageHost::tabClicked, this, &RegScreen::pageSwitch);

  mStatus = new StatusPanels(mConfig.statusDesignTexts, this);
  mLeaveChecks = new LeaveCheck(this);
}

QWidget* RegScreen::page(int index) const {
  return mPages->page(index);
}

// ---------------------------------------------------------------------------------------------------
// Load and placement

void RegScreen::load() {
  // Set before the work starts, so a show event arriving during loading cannot start it again. It
  // also opens the way for resizeEvent() and markModified(), which is why mModified is reset once
  // more after the list is loaded.
  if (mLoaded) return;
  mLoaded = true;
  mModified = false;
  RegState& state = mShell.regState();

  mBrowse = !mConfig.browseCaption.isEmpty() && mShell.regBrowse();
  const RecordSelection& handed = state.querySelection;
  // Serials picked from table A are taken only by a screen whose table is A; with no table told,
  // any table fits. A licence number comes without serials, so there the configuration decides. A
  // selection that is not taken is left in the shared state, and the pending applications are
  // listed.
  const bool takesHanded = handed.serials.isEmpty() ? mConfig.takesHandedSelection : handed.picksFrom(mConfig.table);
  const bool selection = !mBrowse && mConfig.hasSelectionMode && !handed.isEmpty() && takesHanded;
  if (mBrowse) {
    mPending = false;
    mWhere = state.querySelection;  // left in place; the Unload empties it
    setWindowTitle(mConfig.browseCaption);
  } else {
    mPending = true;
    setWindowTitle(mConfig.caption);
  }

  // The flag is set before placeWindow() because that method counts the open flags, this window's
  // included, to find its offset.
  mShell.setRegFormOpen(mConfig.formFlag, true);
  placeWindow();

  mShell.setQueryTable(mConfig.table);
  mStatus->setPanel(4, vb::format(QDate::currentDate(), u"yyyy年mm月dd日"));

  loadScreen(selection);
  init_Toolbar();

  {
    const QSignalBlocker blocker(mCombo2);
    mCombo2->clear();
    mCombo2->addItems(mConfig.listColumns);
    mCombo2->setCurrentIndex(0);
  }
  if (selection) {
    // The handed-over rows are listed at once instead of the pending applications first.
    mPending = false;
    mWhere = state.querySelection;
    // Emptied once taken, so that a screen opened later does not list the same rows. handed refers
    // to this same object and is empty from here on, which is why selection was worked out
    // beforehand.
    state.querySelection.clear();
    mCommand2->show();
    selectionModeChanged(true);
  }
  columnChosen();
  mModified = false;

  if (!mConfig.pages.empty()) {
    mPages->selectTab(0);
    mPages->showSelectedPage();
  }
  if (mBrowse) browseModeEntered();
  refreshToolbar();
  // Done after the mode is settled, since frameInput() depends on mBrowse and mPending. The layout
  // call that follows is still needed: a window that is already large enough is not resized and
  // gets no resize event.
  growToShowPages();
  layoutWindow();
}

void RegScreen::placeWindow() {
  const int n = ui::CountSetFlags(mShell.openRegForms());
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub) return;
  if (!mBrowse)
    sub->setMinimumSize(ui::twipsToPixels(reglayout::kMinWindowWidth), ui::twipsToPixels(reglayout::kMinWindowHeight));
  // With two flags set the window stands at twice the cascade step, so windows opened one after
  // another do not cover each other completely.
  sub->setGeometry(ui::twipsToPixels(mConfig.cascadeStep.x() * n), ui::twipsToPixels(mConfig.cascadeStep.y() * n),
                   ui::twipsToPixels(mConfig.windowSize.width()), ui::twipsToPixels(mConfig.windowSize.height()));
}

void RegScreen::growToShowPages() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || !sub->parentWidget() || mConfig.pages.empty()) return;
  const QSizeF inner = reglayout::innerSizeShowing(frameInput(), mPages->largestPageSize(), mConfig.pageOptions.margin);
  const QMargins frame = sub->contentsMargins();  // the sub-window's title bar and borders
  const QSize wanted = QSize(ui::twipsToPixels(inner.width()), ui::twipsToPixels(inner.height())).grownBy(frame);
  const QRect area = sub->parentWidget()->rect();
  // The window only grows, and only as far as the area to its right and below allows. With the
  // area's right edge at 999 and the window at x = 100 the room is 900 pixels, so a window 700
  // wide that wants 1100 becomes 900. If it is already wider than the room, it keeps its width.
  const QSize room(area.right() - sub->x() + 1, area.bottom() - sub->y() + 1);
  const QSize size = sub->size().expandedTo(wanted.boundedTo(room));
  if (size != sub->size()) sub->resize(size);
}

void RegScreen::init_Toolbar() {
  mStatus->setPanel(1, mConfig.pendingStatus);
  refreshToolbar();
}

// ---------------------------------------------------------------------------------------------------
// Toolbar

bool RegScreen::commandAvailable(const QString& key) const {
  const RegServices& services = mShell.services();
  const std::optional<RegCommand> command = regcommands::fromKey(key);
  // A key outside RegCommand belongs to the screen itself and counts as available. For several
  // standard commands the shell must have supplied the service function, otherwise the button
  // stays disabled.
  if (!command) return true;
  switch (*command) {
    case RegCommand::ReadDisk:
      return canReadFiles();
    case RegCommand::Open:
      return bool(services.pickRecords) && mConfig.hasSelectionMode;
    case RegCommand::Map:
      return bool(services.showMap);
    case RegCommand::Check:
      return services.checkDistrict && services.showOverlapWindow;
    case RegCommand::Print:
      return bool(services.printCase);
    case RegCommand::Find:
      return bool(services.findProject);
    default:
      return true;
  }
}

bool RegScreen::isCommandEnabled(const QString& key) const {
  if (!commandAvailable(key)) return false;
  // SAVE is decided by mModified alone, before the selection keys are looked at, so listing it in
  // selectionDisabledKeys would have no effect.
  if (regcommands::fromKey(key) == RegCommand::Save) return mModified;
  if (!mPending && mConfig.selectionDisabledKeys.contains(key)) return false;
  return true;
}

void RegScreen::refreshToolbar() {
  mToolbar->refresh([this](const QString& key) { return isCommandEnabled(key); });
}

void RegScreen::runCommand(const QString& key) {
  // This test is also what commandOpen() and commandFind() rely on: they call pickRecords and
  // findProject without checking that these are set. Calling them by another route needs the same
  // check.
  if (!isCommandEnabled(key)) return;
  const std::optional<RegCommand> command = regcommands::fromKey(key);
  if (!command) {
    runOwnCommand(key);
    return;
  }
  switch (*command) {
    case RegCommand::ReadDisk:
      commandReadDisk();
      break;
    case RegCommand::Open:
      commandOpen();
      break;
    case RegCommand::Save:
      commandSave();
      break;
    case RegCommand::Delete:
      deleteCase();
      break;
    case RegCommand::Map:
      showOnMap();
      break;
    case RegCommand::Check:
      checkArea();
      break;
    case RegCommand::Print:
      if (printsStoredCase()) printCase();
      break;
    case RegCommand::Find:
      commandFind();
      break;
    case RegCommand::Exit:
      closeScreen();
      break;
    case RegCommand::Help:
      mShell.showHelp(this, mConfig.helpContext);
      break;
  }
}

// ---------------------------------------------------------------------------------------------------
// Edit state

void RegScreen::markModified() {
  // While mFilling is set, the boxes are being written by the program and not by the user. Without
  // this test, showing a case would already count as editing it and raise the save question on the
  // next click.
  if (mFilling || mBrowse || !mLoaded) return;
  if (!mPending && !mConfig.editsCountInSelection) return;
  setModified(true);
}

// SAVE follows mModified, so the toolbar is refreshed with it. Assigning the field directly leaves
// the button in its old state until the next refresh.
void RegScreen::setModified(bool modified) {
  mModified = modified;
  refreshToolbar();
}

// ---------------------------------------------------------------------------------------------------
// The application list

void RegScreen::columnChosen() {
  mCurSqxh = db::CaseSerial();
  Load_List(mCombo2->currentText(), mPending);
}

void RegScreen::Load_List(const QString& column, bool pending) {
  // Filling the list chooses nothing; the choice below shows the case.
  QSignalBlocker quiet(mList);
  mList->clear();
  QString where;
  QVariantList params;
  const bool listsPending = pending && !mConfig.pendingCondition.isEmpty();
  if (pending) {
    // With no pending condition configured, where stays empty and the whole table is listed. The
    // entry for a new application is added before the rows in either case.
    if (listsPending) where = QStringLiteral(" where ") + mConfig.pendingCondition;
    mList->addNewEntry();
    mProjType = mConfig.pendingType;
  } else {
    where = QStringLiteral(" where ") + mWhere.condition();
    params = mWhere.parameters();
  }
  Fill_List(column, mConfig.table, where, params);
  quiet.unblock();

  // A pending list holds the new-application entry even when no row was found, so a count of 1
  // means empty there, while a selection list is empty only at 0. A failed query ends here as
  // well, because the result of Fill_List() is not used.
  if (mList->count() == 0 || (pending && mList->count() < 2)) {
    {
      const QScopedValueRollback filling(mFilling, true);
      Clear_Text();
    }
    mStatus->setPanel(2, QString());
    mStatus->setPanel(1, mConfig.emptyStatus.isEmpty() ? mConfig.pendingStatus : mConfig.emptyStatus);
    mStatus->setPanel(3, QStringLiteral("0/0"));
    setModified(false);
    mCurSqxh = db::CaseSerial();
  } else if (mCurSqxh.value() > 0) {
    // Keeps the case across a reload: if 1207 was current and now stands in row 3, row 3 is
    // chosen. If it has left the list, the code falls through to row 0.
    const int found = mList->indexOfSerial(qint32(mCurSqxh.value()));
    if (found >= 0) {
      selectListEntry(found);
      mCurSqxh = db::CaseSerial(mList->serialAt(found));
      mListIndex = found;
      return;
    }
  }
  if (mList->count() == 0) return;
  selectListEntry(0);
  mCurSqxh = db::CaseSerial(mList->serialAt(0));
  mListIndex = 0;
}

bool RegScreen::Fill_List(const QString& column, const QString& table, const QString& where,
                          const QVariantList& params) {
  db::Connection& conn = mShell.mainConn();
  const QString tail = QStringLiteral(" order by 申请序号;");
  auto rows =
      conn.query(QStringLiteral("select ") + column + QStringLiteral(",申请序号 from ") + table + where + tail, params);
  // The archive is asked only when the main query succeeded and found nothing; a failed query goes
  // straight to the error message. The same condition and values are used again, so the archive
  // table needs the same columns.
  if (rows && rows.isEmpty() && !mConfig.archiveTable.isEmpty()) {
    rows = conn.query(QStringLiteral("select ") + column + QStringLiteral(",申请序号 from ") + mConfig.archiveTable +
                          u' ' + where + tail,
                      params);
  }
  if (!rows) {
    reportDbError(rows.error());
    return false;
  }
  for (const db::Record& row : rows) {
    const double serial = vb::val(db::FieldText(row, schema::kCaseSerial));
    // The caption is taken by position, since the chosen column is the first one selected whatever
    // its name. The serial arrives as text and is rounded to a whole number, so "1207" becomes
    // 1207.
    mList->addEntry(db::FieldText(row, row.fields().name(0)), qint32(std::lround(serial)));
  }
  return true;
}

// listClicked() is called directly because currentRowChanged does not fire when the row is already
// the current one. Selecting quietly first keeps the case from being shown twice when the row does
// change.
void RegScreen::selectListEntry(int index) {
  mList->selectQuietly(index);
  listClicked();
}

void RegScreen::listClicked() {
  const int chosen = mList->currentRow();
  if (mModified) {
    switch (askAndSave()) {
      case EditOutcome::Stay:
        // mListIndex still holds the row being left, as it is updated only at the end of this
        // method or by Load_List().
        mList->selectQuietly(mListIndex);  // put back without showing or asking anything
        return;
      case EditOutcome::Saved:
        // The save may have changed the rows, so the list is read again and the chosen row number
        // is applied to the new list. askAndSave() has already cleared mModified, so the nested
        // listClicked() calls do not ask a second time.
        Load_List(mCombo2->currentText(), mPending);
        if (chosen >= 0 && chosen < mList->count()) selectListEntry(chosen);
        return;
      case EditOutcome::Dropped:
        break;
    }
  }
  setModified(false);
  if (chosen >= 0) showEntry(chosen);
  mPages->viewport()->update();
  mListIndex = chosen;
}

void RegScreen::showEntry(int index) {
  // Nothing of the case shown before may reach the next one.
  mShell.regState().clearCaseTexts();
  if (mList->isNewEntry(index)) {
    if (!mConfig.pages.empty()) selectTab(mConfig.pages.front().key);
    newApplicationChosen();
    mStatus->setPanel(2, QString());
    {
      const QScopedValueRollback filling(mFilling, true);
      Clear_Text();
    }
    // -1 stands for an application without a stored row. Load_List() and printsStoredCase() test
    // for a serial above 0 and so pass it over, and a save hands it to Save_Data(), which returns
    // the real number.
    mCurSqxh = db::CaseSerial(-1);
    setModified(false);
    mProjType = mConfig.pendingType;
    return;
  }
  const qint32 serial = mList->serialAt(index);
  db::Connection& conn = mShell.mainConn();
  auto rows =
      conn.query(QStringLiteral("select * from ") + mConfig.table + QStringLiteral(" where 申请序号 = ?"), {serial});
  if (rows && rows.isEmpty() && !mConfig.archiveTable.isEmpty()) {
    // The archived row of the chosen entry (its 申请序号) under the list's own condition.
    QString condition = mPending ? mConfig.pendingCondition : mWhere.condition();
    QVariantList params{serial};
    if (!mPending) params += mWhere.parameters();
    QString sql = QStringLiteral("select * from ") + mConfig.archiveTable + QStringLiteral(" where 申请序号 = ?");
    // The brackets keep an "or" inside the condition from escaping the serial test, and the values
    // follow the order of the placeholders. For entry 9 of the picked rows 5 and 9 the query ends
    // in "申请序号 = ? and (申请序号 in(?,?))" with the values 9, 5, 9.
    if (!condition.isEmpty()) sql += QStringLiteral(" and (") + condition + u')';
    rows = conn.query(sql, params);
  }
  if (!rows) {
    reportDbError(rows.error());
    return;
  }
  {
    // The boxes are cleared before Show_Rec(), so a box it does not write cannot keep a value of
    // the case shown before. If neither table has the row, the pages stay empty.
    const QScopedValueRollback filling(mFilling, true);
    Clear_Text();
    if (!rows.isEmpty()) Show_Rec(rows.at(0));
    showTextStarts(mPages->viewport());
  }
  mTracking = true;
  writeRecordStatus();
  mCurSqxh = db::CaseSerial(serial);
  setModified(false);
  // Called last, so the hook already finds mCurSqxh on the new case and the edit mark cleared.
  if (!rows.isEmpty()) caseShown();
}

void RegScreen::writeRecordStatus() {
  mStatus->setPanel(2, statusName());
  mStatus->setPanel(1, mPending ? mConfig.pendingStatus : mConfig.selectionStatus);
  const int count = mPending && !mConfig.pendingCondition.isEmpty() ? mList->count() - 1 : mList->count();
  mStatus->setPosition(mList->currentRow() + 1, count);
}

// ---------------------------------------------------------------------------------------------------
// The save question

RegScreen::EditOutcome RegScreen::askAndSave() {
  ui::Message message{kSaveQuestion, QStringLiteral("提示"), ui::MsgIcon::Information, ui::MsgButtons::YesNoCancel,
                      ui::MsgAnswer::Yes};
  switch (ui::MessageService::instance().show(this, message)) {
    case ui::MsgAnswer::Yes: {
      if (mConfig.checkBeforeAskedSave && !Check01()) return EditOutcome::Stay;
      // Goes in as the current serial, -1 for a new application, and comes back as the number the
      // case is stored under. Without taking it over, the next save would treat the case as new
      // again.
      qint32 serial = qint32(mCurSqxh.value());
      if (!Save_Data(serial)) return EditOutcome::Stay;  // a failed save keeps the edits and the question
      mCurSqxh = db::CaseSerial(serial);
      setModified(false);
      return EditOutcome::Saved;
    }
    case ui::MsgAnswer::No:
      // mModified is still set here. The caller has to clear it before it chooses another entry,
      // or listClicked() would ask the same question again.
      return EditOutcome::Dropped;
    default:
      return EditOutcome::Stay;
  }
}

// True means the command may go on, false that it must stop, because the user cancelled, a check
// failed or the save did. With no edits the list and the selection are left untouched.
bool RegScreen::resolveEditsBeforeCommand(Reselect how) {
  if (!mModified) return true;
  const int position = mList->currentRow();
  switch (askAndSave()) {
    case EditOutcome::Stay:
      return false;
    case EditOutcome::Dropped:
      setModified(false);
      return true;
    case EditOutcome::Saved:
      break;
  }
  // A new case has its number only after the save, so the shared project is given it now;
  // Reselect::Serial searches the reloaded list for it.
  coords::CurrentProject project = mShell.currentProject();
  project.sqxh = mCurSqxh;
  mShell.setCurrentProject(project);
  Load_List(mCombo2->currentText(), mPending);
  // Position returns to the same row number: after saving a new application from row 0, row 0 is
  // chosen again. Serial goes to the saved case instead.
  if (how == Reselect::Position) {
    if (position >= 0 && position < mList->count()) selectListEntry(position);
  } else {
    const int found = mList->indexOfSerial(qint32(mShell.currentProject().sqxh.value()));
    if (found >= 0) selectListEntry(found);
  }
  return true;
}

// Expects that commandAvailable() has passed Map or Check, since showMap, checkDistrict and
// showOverlapWindow are called without a test; only closeMap may be missing.
void RegScreen::mapOrCheckCommand(bool check, const QString& gridCoordinates) {
  coords::CurrentProject project = shell().currentProject();
  project.sqxh = currentSerial();
  shell().setCurrentProject(project);
  if (!resolveEditsBeforeCommand(Reselect::Serial)) return;
  // Read again because resolveEditsBeforeCommand() may have put a newly assigned serial into the
  // shared project; writing back the earlier copy would undo that.
  project = shell().currentProject();
  project.table = mConfig.table;
  shell().setCurrentProject(project);
  shell().regState().checkCood = gridCoordinates;
  const RegServices& services = shell().services();
  if (!check) {
    services.showMap(this);
    return;
  }
  // The verdict is only told. Whatever it says, the coordinates are loaded next and the overlap
  // window opens.
  forms::tellVerdict(ui::askOver(this), services.checkDistrict(project.table, qint32(project.sqxh.value())));
  project = shell().currentProject();
  coords::Load_Project_Cood(shell().mainConn(), project);
  shell().setCurrentProject(project);
  services.showOverlapWindow(this, project);
  if (services.closeMap) services.closeMap();
}

// Only asks and deletes nothing. The result is the list row of the confirmed entry; nullopt tells
// the caller to stop, whether nothing was chosen, the entry is the new application or the user
// declined.
std::optional<int> RegScreen::askWithdrawal(const QString& what) {
  const int p = list()->currentRow();
  if (p < 0) {
    ui::information(this, QStringLiteral("请在左边选择需撤销的") + what + QStringLiteral("。"), QStringLiteral("提示"));
    return std::nullopt;
  }
  if (list()->isNewEntry(p)) return std::nullopt;  // the new application has no row to withdraw
  const QString entry = list()->item(p)->text();
  if (!ui::askYesNo(this, QStringLiteral("确实要撤销\r\n    ") + entry + QStringLiteral("   ?"), QStringLiteral("提示"),
                    ui::MsgAnswer::Yes, ui::MsgIcon::Information))
    return std::nullopt;
  return p;
}

bool RegScreen::printsStoredCase(const QString& refusal) {
  if (mCurSqxh.value() > 0) return true;
  ui::information(this, refusal, QStringLiteral("信息提示"));
  return false;
}

void RegScreen::printApprovalDocument(int index) {
  if (!printsStoredCase()) return;
  if (const auto& print = shell().services().printCase)
    print(this, index == 0 ? PrintPage::ApprovalTable : PrintPage::Licence, shell().currentProject());
}

// An empty result means that no price data is to be deleted. The question appears only with an
// upgraded database and a licence number that is not blank; in other cases the answer is empty
// without asking.
QString RegScreen::askWithdrawPrices(const QString& licence) {
  const bool withPrices =
      shell().dbUpgraded() && !strings::TrimBlanks(licence).isEmpty() &&
      ui::askYesNo(this, QStringLiteral("是否一并删除采矿权价款中许可证号为[") + licence + QStringLiteral("]的数据?"),
                   QStringLiteral("提示"), ui::MsgAnswer::Yes, ui::MsgIcon::Question);
  return withPrices ? licence : QString();
}

void RegScreen::feeScreenCommand(int index, const QString& licence) {
  RegState& state = shell().regState();
  // Stored before the test, so after the refusal the shared licence number is empty and not that
  // of an earlier case.
  state.curXkzh = licence;
  if (state.curXkzh.isEmpty()) {
    ui::information(this, QStringLiteral("未配许可证号!"), QStringLiteral("提示"));
    return;
  }
  const RegServices& services = shell().services();
  if (index == 0) {
    if (!shell().dbUpgraded()) {
      ui::information(this, QStringLiteral("数据库未升级，不能进行此操作!"), QStringLiteral("信息提示"));
      return;
    }
    if (!services.priceScreen) return;
    // Set before the call, so the price screen can already read it while it opens.
    state.jkFromRegister = true;
    services.priceScreen(this, state.curXkzh);
  } else if (services.receiptScreen) {
    services.receiptScreen(this, state.curXkzh);
  }
}

// Expects p to be the row the entry had before the list lost it. With rows 0 to 3 and row 3
// removed, the count is 3 and row 2 is chosen; with row 1 removed, the next entry has moved up and
// row 1 is chosen. If row p is the new-application entry, the row above is taken, if there is one.
void RegScreen::reselectAfterRemoval(int p) {
  const int count = mList->count();
  if (count == 0) return;
  if (p < count && mList->isNewEntry(p)) {
    if (count > 1 && p > 0) selectListEntry(p - 1);
  } else if (count <= p) {
    selectListEntry(p - 1);
  } else {
    selectListEntry(p);
  }
}

void RegScreen::reportDbError(const db::DbResult& error) {
  ui::Message message;
  message.text = db::errorText(error);
  message.title = QString();
  message.icon = ui::MsgIcon::Critical;
  ui::MessageService::instance().show(this, message);
}

// ---------------------------------------------------------------------------------------------------
// Modes

void RegScreen::enterSelectionMode(const RecordSelection& selection) {
  mPending = false;
  // Copied before the shared selection is cleared, so a caller may pass querySelection itself.
  // mCurSqxh is kept: if the case shown is among the picked rows it stays chosen, otherwise the
  // first row is.
  mWhere = selection;
  mShell.regState().querySelection.clear();
  mCommand2->show();
  applyListPanelLayout();
  Load_List(mCombo2->currentText(), mPending);
  selectionModeChanged(true);
  setModified(false);
}

void RegScreen::returnToPending() {
  // The edits of the case shown are not dropped without asking.
  if (mModified && askAndSave() == EditOutcome::Stay) return;
  mPending = true;
  mWhere.clear();
  mCommand2->hide();
  applyListPanelLayout();
  mShell.regState().querySelection.clear();
  selectionModeChanged(false);
  // Needed before Load_List(): after the answer No the edit mark is still set, and choosing an
  // entry would raise the save question again.
  setModified(false);
  if (!mConfig.pages.empty()) selectTab(mConfig.pages.front().key);
  Load_List(mCombo2->currentText(), mPending);
}

// ---------------------------------------------------------------------------------------------------
// Tabs and layout

void RegScreen::selectTab(const QString& key) {
  // pageSwitch() is called here so that a page chosen by code passes through the same focus, hook
  // and layout steps as a clicked tab.
  mPages->selectKey(key);
  pageSwitch();
}

void RegScreen::pageSwitch() {
  // The box that holds the focus (办理完成 on the approval page, the window inactive behind the
  // confirmation) may stand on the page that is hidden. Left there, the main window would hand the
  // focus to its first box on the next activation, in whichever case screen that stands, and that
  // screen would come to the front: the focus stays in this screen, on the page shown or the list.
  QWidget* focus = window()->focusWidget();
  const bool focusHere = focus && isAncestorOf(focus);
  const int shown = mPages->showSelectedPage();
  // Tested after the switch: either the box now stands on a hidden page, or Qt has already moved
  // the focus out of this screen while the page was being hidden.
  if (focusHere && (!focus->isVisibleTo(this) || !isAncestorOf(window()->focusWidget()))) keepFocusOnPage(shown);
  // The hook runs before the fitting below, so what it changes on the page is taken into account
  // there.
  pageShown(mPages->currentKey());
  switch (mConfig.afterPageSwitch) {
    case AfterPageSwitch::FitPage:
      adjust_pic(shown);
      break;
    case AfterPageSwitch::WholeLayout:
      layoutWindow();
      break;
    case AfterPageSwitch::Nothing:
      break;
  }
}

// Takes the first box of the page in tab order that is visible, enabled and reachable with Tab.
// The focus chain runs on through the whole window, so the walk stops at the first widget outside
// the page.
void RegScreen::keepFocusOnPage(int pageIndex) {
  if (QWidget* shownPage = mPages->page(pageIndex)) {
    for (QWidget* box = shownPage->nextInFocusChain(); box && shownPage->isAncestorOf(box);
         box = box->nextInFocusChain()) {
      if (box->isVisibleTo(this) && box->isEnabled() && (box->focusPolicy() & Qt::TabFocus)) {
        box->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }
  // In browse mode the list's panel is hidden, so the list is passed over and the screen itself
  // takes the focus.
  if (mList && mList->isVisibleTo(this) && mList->isEnabled())
    mList->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

void RegScreen::adjust_pic(int pageIndex) {
  reglayout::FrameInput in;
  in.inner = QSizeF(ui::pixelsToTwips(width()), ui::pixelsToTwips(height()));
  in.toolbarHeight = ui::pixelsToTwips(mToolbar->sizeHint().height());
  in.statusHeight = ui::pixelsToTwips(mStatus->sizeHint().height());
  in.tabHeight = ui::pixelsToTwips(mPages->tabBar()->sizeHint().height());
  in.pic3Width = mPic3Width;
  in.combo2Height = ui::pixelsToTwips(mCombo2->sizeHint().height());
  in.browse = mBrowse;
  const reglayout::FrameGeometry g = reglayout::layoutFrame(in);
  // Only the sizes come from the computed geometry; the tab bar and the viewport stay where they
  // are. That is what sets this apart from layoutWindow(), which places them anew.
  QRectF tab = QRectF(ui::pixelsToTwips(mPages->tabBar()->x()), ui::pixelsToTwips(mPages->tabBar()->y()), g.tab.width(),
                      g.tab.height());
  mPages->placeTabs(tab);
  const QRectF viewport(ui::pixelsToTwips(mPages->viewport()->x()), ui::pixelsToTwips(mPages->viewport()->y()),
                        g.viewport.width(), g.viewport.height());
  mPages->fit(viewport, pageIndex, true);
}

// The layout calculation works in twips, so pixel sizes are converted here. Size hints are used
// for the bars because their actual heights mean nothing before the first layout.
reglayout::FrameInput RegScreen::frameInput() const {
  reglayout::FrameInput in;
  in.inner = QSizeF(ui::pixelsToTwips(width()), ui::pixelsToTwips(height()));
  in.toolbarHeight = ui::pixelsToTwips(mToolbar->sizeHint().height());
  in.combo2Height = ui::pixelsToTwips(mCombo2->sizeHint().height());
  in.statusHeight = mBrowse ? 0 : ui::pixelsToTwips(mStatus->sizeHint().height());
  in.tabHeight = ui::pixelsToTwips(mPages->tabBar()->sizeHint().height());
  in.pic3Width = mPic3Width;
  in.command2 = QSizeF(ui::pixelsToTwips(mCommand2->width()), ui::pixelsToTwips(mCommand2->height()));
  in.browse = mBrowse;
  in.pending = mPending;
  in.hasReturnButton = mConfig.hasSelectionMode;
  return in;
}

void RegScreen::layoutWindow() {
  // A minimized window has no room for the pages, and fitting them to it would be useless.
  if (outerWidget()->isMinimized()) return;
  const reglayout::FrameInput in = frameInput();
  const reglayout::FrameGeometry g = reglayout::layoutFrame(in);

  const bool frameVisible = !mBrowse;
  mToolbar->setVisible(frameVisible);
  mCombo2->setVisible(frameVisible);
  mPic3->setVisible(frameVisible);
  mSplitter->setVisible(frameVisible);
  mStatus->setVisible(frameVisible);
  if (frameVisible) {
    mToolbar->setGeometry(ui::twipsRectToPixels(g.toolbar));
    mCombo2->setGeometry(ui::twipsRectToPixels(g.combo2));
    mPic3->setGeometry(ui::twipsRectToPixels(g.pic3));
    // Must follow the line that sizes Pic3, because the list and the button are measured from its
    // current width and height.
    applyListPanelLayout();
    mSplitter->setGeometry(ui::twipsRectToPixels(g.splitter));
    const int statusHeight = mStatus->sizeHint().height();
    mStatus->setGeometry(0, height() - statusHeight, width(), statusHeight);
  }
  mPages->placeTabs(g.tab);
  const int shown = mPages->shownPage();
  // A screen with strictScrollOnResize passes false here, while a page switch through adjust_pic()
  // passes true for each screen.
  mPages->fit(g.viewport, shown, !mConfig.strictScrollOnResize);
}

void RegScreen::applyListPanelLayout() {
  const double innerHeight = ui::pixelsToTwips(mPic3->height());
  const double innerWidth = ui::pixelsToTwips(mPic3->width());
  const bool withButton = !mPending && mConfig.hasSelectionMode;
  if (withButton) {
    // With a panel 6000 twips high and a button of 360, the list gets 6000 - 360 - 50 = 5590 and
    // the button starts at 5640, so it ends at the panel's lower edge.
    const double listHeight = innerHeight - ui::pixelsToTwips(mCommand2->height()) - 50;
    mList->setGeometry(0, 0, ui::twipsToPixels(innerWidth - 50), ui::twipsToPixels(listHeight));
    mCommand2->move(ui::twipsToPixels((innerWidth - ui::pixelsToTwips(mCommand2->width())) / 2),
                    ui::twipsToPixels(listHeight + 50));
  } else {
    mList->setGeometry(0, 0, ui::twipsToPixels(innerWidth - 50),
                       ui::twipsToPixels(innerHeight - (mConfig.hasSelectionMode ? 100 : 0)));
  }
  // Each layout of the panel sets the button's visibility from the mode, so showing or hiding it
  // elsewhere lasts only until the next one unless mPending agrees.
  mCommand2->setVisible(withButton);
}

void RegScreen::splitterDropped(int xPixels) {
  // The width is kept in mPic3Width, from which every later layout takes it, so the dropped
  // position survives a resize of the window.
  mPic3Width = reglayout::droppedPanelWidth(ui::pixelsToTwips(xPixels), ui::pixelsToTwips(mPic3->x()),
                                            ui::pixelsToTwips(outerWidget()->width()));
  layoutWindow();
}

// Gives the widget whose size and minimized state count: the MDI sub-window, or the screen itself
// when it stands alone.
QWidget* RegScreen::outerWidget() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

void RegScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!mLoaded) load();
}

void RegScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizes before load() are ignored, since the mode that decides which parts are visible is not
  // known yet.
  if (mLoaded) layoutWindow();
}

// ---------------------------------------------------------------------------------------------------
// Commands of the frame

void RegScreen::commandReadDisk() {
  if (!resolveEditsBeforeCommand(Reselect::Position)) return;
  const RegServices& services = mShell.services();
  QString chosen;
  if (services.chooseSubmitFile) {
    chosen = services.chooseSubmitFile(this);
  } else {
    QString filter = QStringLiteral("Text Files(*.txt)");
    chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                          QStringLiteral("All Files (*.*);;Text Files(*.txt)"), &filter);
  }
  if (chosen.isEmpty()) return;
  // The check and Readfile() work on this copy in the program folder and not on the chosen file.
  const QString workingCopy = ProgramFolder::filePath(QStringLiteral("zTempz.txt"));
  if (!ui::passes(this, files::SafeFileCopy(chosen, workingCopy))) return;
  if (!ui::passes(this, files::CheckSubmitFile(workingCopy))) return;
  Readfile(workingCopy);
}

void RegScreen::commandOpen() {
  // Has to come before the picker: enterSelectionMode() clears the edit mark without asking. An
  // empty choice afterwards leaves the mode and the list as they are.
  if (!resolveEditsBeforeCommand(Reselect::Position)) return;
  mShell.setQueryTable(mConfig.table);
  const RecordSelection chosen = mShell.services().pickRecords(this, mConfig.table);
  if (chosen.isEmpty()) return;
  enterSelectionMode(chosen);
}

void RegScreen::commandSave() {
  if (!Check01()) return;
  qint32 serial = qint32(mCurSqxh.value());
  if (!Save_Data(serial)) return;  // the record stays modified and SAVE enabled
  // Set before the reload so that Load_List() finds the case by its number: a new application goes
  // in as -1, and if it comes back as 1208, the entry 1208 is chosen. The edit mark is cleared
  // first too, or choosing it would raise the save question.
  mCurSqxh = db::CaseSerial(serial);
  setModified(false);
  Load_List(mCombo2->currentText(), mPending);
  // Cleared once more because caseShown() runs after showEntry() has reset the mark and may have
  // changed a box.
  setModified(false);
}

// The failure message is shown here, so a caller only has to pass the outcome on and must not
// report it again.
casestore::SaveOutcome RegScreen::storeDraft(qint32 serial, const casestore::CaseDraft& draft) {
  const casestore::SaveOutcome saved = casestore::RecordStore(mShell.mainConn(), mConfig.table).save(serial, draft);
  if (!saved.ok()) ui::MessageService::instance().show(this, saved.message());
  return saved;
}

bool RegScreen::takeOutcome(const casestore::SaveOutcome& saved, qint32& serial, QWidget* acceptBox) {
  // The acceptance text is taken over even when the save failed. The box is written only if its
  // text differs, so an equal text causes no change.
  if (acceptBox && saved.acceptance && boxText(acceptBox) != *saved.acceptance)
    setBoxText(acceptBox, *saved.acceptance);
  if (!saved.ok()) {
    // After a failed save a case without a row is again marked -1, so 0 becomes -1, while a stored
    // serial such as 1207 stays as it was.
    if (serial < 1) serial = -1;
    return false;
  }
  serial = saved.serial;
  return true;
}

void RegScreen::commandFind() {
  // A negative index means nothing was found. A hit goes through selectListEntry(), so unsaved
  // edits are asked about as with a click.
  const int index = mShell.services().findProject(this, mList);
  if (index >= 0 && index < mList->count()) selectListEntry(index);
}

// ---------------------------------------------------------------------------------------------------
// Closing

void RegScreen::closeScreen() {
  // Closing the sub-window takes the screen along and leaves no empty frame behind; Qt passes the
  // close on to closeEvent(), which can still refuse it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->close();
  } else {
    close();
  }
}

void RegScreen::closeEvent(QCloseEvent* event) {
  // mUnloaded lets a further close event pass without a second question or a second clean-up.
  if (mUnloaded || unload()) {
    mLeaveChecks->setActive(false);  // an unloaded screen checks no box that loses the focus as it closes
    event->accept();
  } else {
    event->ignore();
  }
}

bool RegScreen::unload() {
  mShell.setCurEntityOID(-1);
  if (mBrowse) {
    mShell.setRegBrowse(false);
    mModified = false;  // a viewer never asks
  }
  if (mModified && askAndSave() == EditOutcome::Stay) return false;
  // Reached only when the close is certain, so the hook may give up what the screen needs to keep
  // running.
  unloadScreen();
  // Browse mode left the handed-over selection in place; without this the next screen could take
  // the rows as its own.
  mShell.regState().querySelection.clear();
  mShell.setRegFormOpen(mConfig.formFlag, false);
  mCurSqxh = db::CaseSerial();
  mUnloaded = true;
  if (!ui::MDIChildTest(mShell.mdiArea(), 1)) mShell.setMainStatusBarVisible(true);
  return true;
}

}  // namespace forms
