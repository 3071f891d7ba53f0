/*
 * Runs the window that lists projects, lets the user tick them and checks the ticked ones. The
 * parameter set of the current work mode gives the list query; Load_Project_List fills the list
 * with it and keeps it, and Run_Checks reads the records again with the same query. Toolbar and
 * menu commands meet in click or in the pop-up's own handlers, and both keep their actions in one
 * map. After the list changes, the model is reloaded before the rows are painted or counted, since
 * the grid shows the list through the model.
 */
#include "veridane/checks/DC_Test.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckRun.h"
#include "veridane/checks/Chk_Database.h"
#include "veridane/checks/Err_Select.h"
#include "veridane/checks/Err_Show.h"
#include "veridane/checks/Err_Totle.h"
#include "veridane/checks/ErrorTables.h"
#include "veridane/checks/LEGEND_T.h"
#include "veridane/checks/ListGridModel.h"
#include "veridane/checks/ListWindowFrame.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/checks/LoadedOverlapRows.h"
#include "veridane/checks/OverlapSearch.h"
#include "veridane/checks/SetPic.h"
#include "veridane/shell/RudCheckIni.h"
#include "veridane/shell/ToolButtons.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

namespace veridane::checks {

namespace {

// Shows the wait cursor for a scope. Qt stacks override cursors, so each one set must be restored
// once, on early returns too.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The order of the build matters: buildToolbar assigns the whole action map and buildPopup then
// adds to it, so the reverse order would lose the pop-up's actions. The grid needs the model, and
// the model refers to mList.
DC_Test::DC_Test(VeridaneState& state, CheckState& checks, Services services, QWidget* parent)
    : QWidget(parent), mState(state), mChecks(checks), mServices(std::move(services)) {
  setWindowTitle(QStringLiteral("数据检查"));
  ui::HelpWindow::setContext(this, kHelpContext);
  buildToolbar();
  mModel = new ListGridModel(mList, this);
  mGrid = makeListGrid(this, mModel);
  connect(mGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showPopup(mGrid->viewport()->mapToGlobal(at)); });
  mGrid->viewport()->installEventFilter(this);
  connect(mGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // A click in the tick column highlights whole rows and turns their ticks over.
    if (index.column() != 0) return;
    toggleHighlightedTicks();
  });
  mStatus = makeStatusPanels(this, mPanels);
  buildPopup();
  mSetPic = new SetPic(para(), mState, this);
  // Accepted settings may bring another register kind, so the columns are set up before the list
  // is read again.
  connect(mSetPic, &SetPic::accepted, this, [this] {
    Init_List_Columns();
    closeSettings();
    Load_Project_List();
  });
  connect(mSetPic, &SetPic::closed, this, &DC_Test::closeSettings);
  // Called at the start of every run, so each run gets fresh lookups; another function may be put
  // in its place.
  makeLookups = [this] { return runLookups(); };
}

DC_Test::~DC_Test() = default;

// Dereferences the main connection, which Run_Checks has tested before it asks for lookups. The
// ticks at the start of the run decide the kind: below kLoadedRunRows the lookups go to the
// database, from that number on they are loaded.
std::unique_ptr<CheckLookups> DC_Test::runLookups() {
  // A run over many rows reads the register once and answers from memory; a few rows ask the
  // database record by record, which is quicker than reading everything.
  if (mList.checkedCount() < kLoadedRunRows)
    return std::make_unique<DbCheckLookups>(*mState.gMainConn, mState, overlapQuery(nullptr));
  // The overlap search gets the same row store through overlapQuery, which shares its ownership.
  auto rows = std::make_shared<LoadedOverlapRows>();
  auto lookups = std::make_unique<LoadedCheckLookups>(*mState.gMainConn, mState, overlapQuery(rows));
  lookups->preload(para().registerKind);
  return lookups;
}

// Builds the overlap search of one run and wraps it in a function. The search holds plain pointers
// to the connections and to the rows: the function keeps search and rows alive by capturing them,
// but the connections must stay open as long as it is used. An external database attached later
// takes part from the next run on.
OverlapQuery DC_Test::overlapQuery(const std::shared_ptr<LoadedOverlapRows>& rows) {
  auto search = std::make_shared<OverlapSearch>(OverlapSources{mState.gMainConn.get(), mState.gCheckConnCK.get(),
                                                               mState.gCheckConnTK.get(), mState.gCheckConnYQ.get()},
                                                para().registerKind, rows.get());
  search->preload();
  // Copied once, so the flag has to be set before the lookups are made, as click does for TEST.
  search->gShowCoordErrors = mChecks.gShowCoordErrors;
  search->coordError = [this](const QString& text) {
    ui::notify(this, text, ui::MsgIcon::Warning, QStringLiteral("提示"));
  };
  return [this, search, rows](const QString& area, const QString& key, const AreaExtent& extent) {
    const bool found = search->Find_Overlap(area, key, extent);
    // Three answers: no value when the search failed, false when nothing overlaps, true when
    // something does. The shared overlap list is replaced just in the last case, so it keeps the
    // last overlap found for the sketch.
    if (!search->lastError) return std::optional<bool>();
    if (found) mChecks.gOverlapList = search->gOverlapList;
    return std::optional<bool>(found);
  };
}

// A work mode outside 1 to 3 falls back to set 2, so mode 0 uses gCheckPara[2] and not the unused
// element 0. The reference leads into the shared state: a write through it changes the stored set.
CheckPara& DC_Test::para() {
  const int mode = mState.gWorkMode >= 1 && mState.gWorkMode <= 3 ? mState.gWorkMode : 2;
  return mChecks.gCheckPara[size_t(mode)];
}

// The keys given here are the strings click compares with; a key without a branch there does
// nothing.
void DC_Test::buildToolbar() {
  mToolbar = makeListToolbar(this);
  mActions = addToolButtons(mToolbar,
                            {{"TEST", "执行检查", "对指定数据执行检查操作", QStyle::SP_MediaPlay},
                             {"PARA", "检查参数", "设置数据检查条件参数", QStyle::SP_FileDialogDetailedView},
                             {"DATAMOD", "检查修改", "对数据进行单项目检查,并修改", QStyle::SP_FileDialogContentsView},
                             {"Find", "项目定位", "快速查找并定位项目", QStyle::SP_FileDialogInfoView},
                             {"STATS", "选择标记", "保存当前项目选择标记", QStyle::SP_DialogSaveButton},
                             {"EXIT", "返回", "退出数据核对操作,返回主界面", QStyle::SP_DialogCloseButton},
                             {"help", "帮助", "系统帮助信息", QStyle::SP_DialogHelpButton}},
                            [this](const QString& key) { click(key); });
  const auto addMenu = [this](const char* button, std::initializer_list<ToolMenuItemDef> items) {
    addToolButtonMenu(mToolbar, mActions, button, items, [this](const QString& key) { click(key); });
  };
  addMenu("PARA", {{"CONDITION", "检查条件(&C)"},
                   {nullptr, nullptr},
                   {"CONENT", "检查内容(&N)"},
                   {nullptr, nullptr},
                   {"OverLapElse", "外接数据库查重叠(&O)"}});
  addMenu("STATS", {{"SAVE", "保存选择标记(&S)"}, {nullptr, nullptr}, {"GET", "提取选择标记(&G)"}});
  addMenu("help", {{"HELP", "联机帮助(&H)"}, {nullptr, nullptr}, {"ERRHELP", "错误信息查看(&E)"}});
  // The finder and the editors when the session gave them.
  mActions.value(QStringLiteral("Find"))->setEnabled(bool(mServices.findProject));
  mActions.value(QStringLiteral("DATAMOD"))->setEnabled(bool(mServices.openEditor));
  mProgress = makeToolbarProgress(this);
}

QAction* DC_Test::toolAction(const QString& key) const {
  return mActions.value(key);
}

// Adds the pop-up's entries to the action map that buildToolbar made, so that showPopup can find
// them by key. The number in a key is the entry's place in the menu with separators counted: after
// entries 0 and 1 the separator is 2, and the next entry is ChkMenu3.
void DC_Test::buildPopup() {
  mPopup = new QMenu(QStringLiteral("弹出菜单"), this);
  const auto item = [this](const QString& key, const char* caption, const std::function<void()>& act) {
    QAction* action = mPopup->addAction(QString::fromUtf8(caption));
    connect(action, &QAction::triggered, this, act);
    mActions.insert(key, action);
  };
  const auto sortBy = [this](bool ascending) { sortByCurrentColumn(mList, mModel, mGrid, ascending); };
  item(QStringLiteral("ChkMenu0"), "升序(&A)", [sortBy] { sortBy(true); });
  item(QStringLiteral("ChkMenu1"), "降序(&D)", [sortBy] { sortBy(false); });
  mPopup->addSeparator();
  item(QStringLiteral("ChkMenu3"), "标记为已完成(&Y)", [this] { Mark_Checked(true); });
  item(QStringLiteral("ChkMenu4"), "标记为未完成(&N)", [this] { Mark_Checked(false); });
  mPopup->addSeparator();
  addColourMenu(
      mPopup, {"不显示颜色(&N)", "按检查标记(&C)", "按过期状态(&P)"}, mColourItems,
      [this](qint16 mode) { setColourMode(mode); },
      [this] {
        LEGEND_T legend(this);
        legend.exec();
      });
  mPopup->addSeparator();
  addSelectionMenu(mPopup, {"全选(&A)", "全选-不含已完成(&S)", "全不选(&N)"}, [this](int mode) { selectRows(mode); });
  mPopup->addSeparator();
  item(QStringLiteral("ChkMenu10"), "数据检查(&T)", [this] {
    // Tested here as well as in showPopup, as the run needs at least one ticked row.
    if (mList.checkedCount() > 0)
      Run_Checks();
    else
      ui::information(this, QStringLiteral("请首先选择要检查的项目..."));
  });
  item(QStringLiteral("ChkMenu11"), "数据修改(&M)", [this] { openEditor(); });
  mPopup->addSeparator();
  item(QStringLiteral("ChkMenu13"), "项目列表刷新(&R)", [this] { Load_Project_List(); });
  item(QStringLiteral("ChkMenu14"), "项目列表导出(&F)", [this] { exportList(); });
  mPopup->addSeparator();
  item(QStringLiteral("ChkMenu16"), "错误信息汇总(&T)", [this] {
    if (!listHasErrors(mList)) {
      ui::information(this, QStringLiteral("无错误信息..."));
      return;
    }
    Err_Totle summary(mList, mChecks.gErrCatalog, this);
    summary.exec();
  });
  mActions.value(QStringLiteral("ChkMenu11"))->setEnabled(bool(mServices.openEditor));
}

// Moves the grid to a project the finder returns; an empty key ends the command without a change.
void DC_Test::findProject() {
  if (!mServices.findProject) return;
  if (mList.rowCount() == 0) {
    ui::notify(this, QStringLiteral("无需执行本项操作..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return;
  }
  const QString key = mServices.findProject(*this);
  if (key.isEmpty()) return;
  // The first five characters of the key carry the serial number, padded with blanks: "123  "
  // becomes "123", which is looked up in column 4.
  const QString serial = strings::TrimBlanks(key.left(5));
  showRowOfSerial(mList, mGrid, 4, serial);
}

// Needs at least one ticked row, though not the current one.
void DC_Test::openEditor() {
  if (!mServices.openEditor) return;
  if (mList.checkedCount() == 0) {
    ui::information(this, QStringLiteral("请首先选择要检查和修改的项目..."));
    return;
  }
  const int row = mGrid->currentIndex().row();
  // The editor gets the serial number of the current row if that row is ticked, otherwise an empty
  // text. Without a current row the index is -1, which the range test catches before the list is
  // read.
  const QString editSerial = row >= 0 && row < mList.rowCount() && mList.ticked(row) ? mList.cell(row, 4) : QString();
  mServices.openEditor(*this, editSerial);
  // The editor may have taken archived or deleted projects out of the list.
  mModel->reload();
  Show_List_Status();
}

// To be called once the parameters are loaded. The colour mode is stored first and reaches the
// rows when Load_Project_List paints them; the columns have to fit the register kind before
// records are added.
void DC_Test::open() {
  mSetPic->Fill_Kind_Combo();
  setColourMode(para().colourMode);
  Init_List_Columns();
  Load_Project_List();
}

// The kind decides the columns, so the model is reloaded before the widths are set; otherwise the
// grid would still have the columns of the former kind.
void DC_Test::Init_List_Columns() {
  mList.setKind(para().registerKind);
  mModel->reload();
  for (int i = 0; i < mList.columnCount(); ++i)
    mGrid->setColumnWidth(i, listColumnPixels(mGrid, mList.columns().at(i)));
  mGrid->horizontalHeader()->setMinimumHeight(ui::twipsToPixels(420, mGrid));
}

// Reads the checked marks, then the projects, and shows what was read. After a failure the rows
// read so far stay in the list and are still displayed, with their count in the status line.
void DC_Test::Load_Project_List() {
  CheckPara& p = para();
  mState.gLevelFilter = Make_Level_Filter(mState.gUnitCode, p.ownAuthorityOnly);
  // Without the parameter database the marks are a lone comma, a list with no id in it.
  const db::ReadResult<QString> read =
      mChecks.gParaConn ? Read_Checked_Ids(*mChecks.gParaConn, p.registerKind) : QStringLiteral(",");
  db::DbResult result = read.error();
  const QString& marked = *read;
  mList.clear();
  // Kept for Run_Checks, so that a run reads with the query that filled the list even if the
  // parameters have changed since.
  mLastQuery = projectListQuery(p, mState.gUnitCode);
  if (result && mState.gMainConn) {
    // The scope ends before the error box below, which therefore appears with the normal cursor.
    WaitCursor wait;
    mPanels[0]->setText(QStringLiteral("正在提取相关数据..."));
    // The mineral lookup runs inside the row callback and can't return its failure from there. It
    // leaves it in named, the callback returns false to stop the reading, and the failure becomes
    // the result unless the reading itself failed.
    db::DbResult named;
    const auto mineral = [this, &named](const QString& code) {
      const auto text = Code_To_Text(mState, schema::kMainMineral, code);
      if (!text) named = text.error();
      return *text;
    };
    result = mState.gMainConn->forEachRow(mLastQuery.sql, mLastQuery.params, [&](const db::Record& record) {
      mList.appendRecord(record, marked, p.cutOffDate, mineral);
      return named.ok;
    });
    if (result) result = named;
  }
  if (!result) ui::showErrorBox(this, result.nativeCode, QStringLiteral("DC_Test.Load_Project_List"), result.message);
  mModel->reload();
  // Row heights come after the reload, when the grid knows the new rows.
  for (int r = 0; r < mList.rowCount(); ++r) mGrid->setRowHeight(r, ui::twipsToPixels(440, mGrid));
  Paint_Rows();
  Show_List_Status();
}

void DC_Test::Show_List_Status() {
  mPanels[0]->setText(QStringLiteral("项目总数:%1  选择项目:%2").arg(mList.rowCount()).arg(mList.checkedCount()));
  mPanels[1]->setText(kindName(mList.kind()));
  mPanels[2]->setText(QStringLiteral("可以在项目列表中选择项目,进行项目修改操作..."));
  const QDate today = QDate::currentDate();
  mPanels[3]->setText(QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
}

// With an empty list nothing is painted; the mode stays in the parameter set and is applied at the
// next load that finds rows.
void DC_Test::Paint_Rows() {
  if (mList.rowCount() == 0) return;
  mModel->setColourMode(para().colourMode);
}

// Stores the mode, ticks the menu item whose index equals it and repaints. Modes 0 to 2 have an
// item; another value leaves all three unticked.
void DC_Test::setColourMode(qint16 mode) {
  para().colourMode = mode;
  for (int i = 0; i < 3; ++i) mColourItems[i]->setChecked(i == mode);
  Paint_Rows();
}

// Checks the ticked rows and shows the results, including those reached before a failure of the
// query.
void DC_Test::Run_Checks() {
  if (!mState.gMainConn) return;
  WaitCursor wait;
  // One more than the rows, so the bar isn't full while the run goes on: with 10 rows it ends at
  // 10 of 11 and is then hidden.
  mProgress->setMaximum(mList.rowCount() + 1);
  mProgress->setValue(0);
  mProgress->show();
  // The context refers to this object, so it must live until the run has returned.
  const std::unique_ptr<CheckLookups> lookups = makeLookups();
  const RecordCheckContext context{mChecks.gErrEnabled, para(), *lookups};
  // The rules may show a message in the middle of a record (a wrong coordinate system), which only
  // this thread may do: the window checks its records here, one after another, without workers.
  CheckRunHooks hooks;
  hooks.progress = [this](int done) { mProgress->setValue(done); };
  hooks.failed = [this](const db::DbResult& failure, const QString& source) {
    ui::showErrorBox(this, failure.nativeCode, source, failure.message);
  };
  // The namespace is needed, because the member function of the same name hides the free one.
  const db::DbResult result =
      checks::Run_Checks(*mState.gMainConn, mLastQuery, mList, context, mChecks.gErrCatalog, hooks);
  if (!result) ui::showErrorBox(this, result.nativeCode, QStringLiteral("DC_Test.Run_Checks"), result.message);
  mProgress->hide();
  mModel->reload();
}

// Works on the highlighted rows, not the ticked ones; a negative first row means that none is
// highlighted.
void DC_Test::Mark_Checked(bool done) {
  const auto [first, last] = highlightedRows(mGrid);
  if (!mChecks.gParaConn || first < 0) return;
  // A failure ends the command without a word, as every pop-up command does.
  if (!checks::Mark_Checked(*mChecks.gParaConn, mList, first, last, done)) return;
  mModel->reload();
  Paint_Rows();
}

// The status line is rewritten just when the helper reports a change, since it shows the number of
// ticked rows.
void DC_Test::toggleHighlightedTicks() {
  if (checks::toggleHighlightedTicks(mList, mModel, mGrid)) Show_List_Status();
}

void DC_Test::selectRows(int mode) {
  if (mList.rowCount() == 0) return;
  // The mark column and the unchecked mark are passed so that tickRows can tell completed rows
  // from open ones.
  mList.tickRows(mode, mList.markColumn(), CheckList::kUnchecked);
  mModel->reload();
  Show_List_Status();
}

// The entries are enabled anew before the menu opens, because ticks and highlighting may have
// changed since the last time.
void DC_Test::showPopup(const QPoint& global) {
  enableSortAndMarkEntries(mActions, mList, mGrid, mList.markColumn(), CheckList::kChecked);
  mActions.value(QStringLiteral("ChkMenu10"))->setEnabled(mList.checkedCount() > 0);
  mPopup->popup(global);
}

// Receives the keys of the toolbar buttons and of their drop-down menus. PARA and CONDITION share
// a branch, as do help and HELP, so the button acts like the first entry of its menu.
void DC_Test::click(const QString& key) {
  if (key == u"TEST") {
    // Set before the run starts, because the overlap search copies it when it is built: a run over
    // the list stays free of coordinate messages, while the editor asks for them.
    mChecks.gShowCoordErrors = false;
    if (mList.checkedCount() > 0)
      Run_Checks();
    else
      ui::information(this, QStringLiteral("请首先选择要检查的项目..."));
  } else if (key == u"DATAMOD") {
    mChecks.gShowCoordErrors = true;
    openEditor();
  } else if (key == u"Find") {
    findProject();
  } else if (key == u"PARA" || key == u"CONDITION") {
    openSettings();
  } else if (key == u"SAVE") {
    Save_Selection();
  } else if (key == u"GET") {
    Load_Selection();
  } else if (key == u"EXIT") {
    // The parent, if there is one, is closed first, so that no empty frame stays behind.
    if (QWidget* frame = parentWidget()) frame->close();
    close();
  } else if (key == u"ERRHELP") {
    Err_Show view(mChecks.gErrCatalog, mList.kind(), this);
    view.setWindowState(Qt::WindowMaximized);
    view.exec();
  } else if (key == u"OverLapElse") {
    Chk_Database databases(mState, rudCheckIniPath(), this);
    databases.exec();
  } else if (key == u"CONENT") {
    chooseCodes();
  } else if (key == u"help" || key == u"HELP") {
    ui::HelpWindow::showContext(kHelpContext);
  }
}

void DC_Test::openSettings() {
  showSettingsPanel(this, mSetPic, mToolbar, mGrid);
}

void DC_Test::closeSettings() {
  hideSettingsPanel(this, mSetPic, mToolbar, mGrid);
}

// Places the children by hand, so a widget added to the window needs its place in layoutListWindow
// too.
void DC_Test::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutListWindow(this, mToolbar, mGrid, mStatus, mProgress, mActions.value(QStringLiteral("help")));
}

void DC_Test::chooseCodes() {
  // Cleared first, so that a 1 left by an earlier dialog doesn't count as a confirmed choice here.
  mState.gDlgResult = 0;
  Err_Select choice(mChecks.gErrCatalog, mChecks.gErrEnabled, mState.gDlgResult, this);
  choice.setWindowState(Qt::WindowMaximized);
  choice.exec();
  // The question comes up just when rows are ticked and the choice was confirmed. A refusal keeps
  // the results on show; the new codes then apply from the next run, which reads gErrEnabled
  // afresh.
  if (mList.checkedCount() > 0 && mState.gDlgResult == 1 &&
      ui::askYesNo(this, QStringLiteral("检查范围已经改变,是否重新执行检查?")))
    Run_Checks();
}

void DC_Test::Save_Selection() {
  saveSelection(this, mList);
}

void DC_Test::Load_Selection() {
  // The status is refreshed after a successful load, as the ticks and their number may differ.
  if (loadSelection(this, mList, mModel)) Show_List_Status();
}

// The title follows the kind the list was filled for, not the parameter set, which may have
// changed since.
void DC_Test::exportList() {
  const QString title =
      mList.delineation() ? QStringLiteral("划定矿区范围数据检查列表") : QStringLiteral("采矿权数据检查列表");
  exportListGrid(this, mList, title, WidthRounding::Truncate, mProgress);
}

}  // namespace veridane::checks
