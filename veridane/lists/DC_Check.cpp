/*
 * Runs the window in which the projects of one register are listed, ticked, coloured, marked as
 * reconciled and passed on to the check-list viewer. Toolbar keys arrive in click, pop-up entries
 * call their methods directly, and both work on mList, which mModel presents to mGrid. After mList
 * changes the model has to be reloaded, and Show_Status has to run when the number of ticks may
 * differ. The constructor only builds the widgets; open must follow to set up the filter, the
 * columns and the rows. The filter lies in the shared check state behind para().
 */
#include "veridane/lists/DC_Check.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "forms/shell/LOADPROM.h"
#include "veridane/checks/CheckState.h"
#include "veridane/checks/LEGEND_T.h"
#include "veridane/checks/ListGridModel.h"
#include "veridane/checks/ListWindowFrame.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/checks/SetPic.h"
#include "veridane/lists/ListSettings.h"
#include "veridane/lists/Proj_Find.h"
#include "veridane/shell/ToolButtons.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

namespace veridane::lists {

namespace {

// The reconciliation list works on the parameter set and page layout of work context 1.
constexpr int kWorkMode = 1;

// Qt stacks override cursors, so each one set needs its own restore. Tying the pair to a scope
// keeps them matched on every way out of it.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// These colours only fill the legend window. The rows get theirs through the model's colour mode,
// so a colour changed here alone would make the legend disagree with the list.
QList<LegendFrame> legendFrames() {
  return {{QStringLiteral(" 核对状态 "),
           {{QColor(220, 255, 220), QStringLiteral("- 已核对")}, {QColor(220, 220, 255), QStringLiteral("- 未核对")}}},
          {QStringLiteral(" 项目类型 "),
           {{QColor(255, 255, 255), QStringLiteral("- 未知")},
            {QColor(220, 255, 220), QStringLiteral("- 新立")},
            {QColor(255, 220, 220), QStringLiteral("- 变更")},
            {QColor(255, 224, 192), QStringLiteral("- 延续")},
            {QColor(255, 255, 192), QStringLiteral("- 换证")}},
           2}};
}

}  // namespace

// Only kinds 2 and 0 have titles of their own; any other value gets the common one.
QString checkListTitle(qint16 kind) {
  if (kind == 2) return QStringLiteral("划 定 矿 区 范 围 数 据 整 理 核 对 清 单");
  if (kind == 0) return QStringLiteral("采 矿 权 档 案 数 据 整 理 核 对 清 单");
  return kCheckListTitle;
}

float checkListLeftMargin(qint16 kind) {
  return kind == 2 ? 1.5f : 1.0f;
}

DC_Check::DC_Check(VeridaneState& state, CheckState& checks, ListState& lists, CheckListViewer showCheckList,
                   QWidget* parent)
    : QWidget(parent), mState(state), mChecks(checks), mLists(lists), mShowCheckList(std::move(showCheckList)) {
  setWindowTitle(QStringLiteral("数据核对"));
  ui::HelpWindow::setContext(this, kHelpContext);
  buildToolbar();
  mModel = new checks::ListGridModel(mList, this);
  mGrid = checks::makeListGrid(this, mModel, QStringLiteral("宋体"));
  connect(mGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    updatePopupEntries();
    mPopup->popup(mGrid->viewport()->mapToGlobal(at));
  });
  // In a scroll area the mouse events go to the viewport, so a filter on the grid itself would not
  // see the clicks on its cells.
  mGrid->viewport()->installEventFilter(this);
  mStatus = checks::makeStatusPanels(this, mPanels);
  buildPopup();
  mSetPic = new checks::SetPic(para(), mState, this, checks::SetPic::Use::Reconciliation);
  connect(mSetPic, &checks::SetPic::accepted, this, &DC_Check::settingsConfirmed);
  connect(mSetPic, &checks::SetPic::closed, this, &DC_Check::closeSettings);
  // Kept as a replaceable function so that findProject doesn't depend on a dialog. Whatever takes
  // its place must return an empty text when nothing was chosen.
  findKey = [this](const QList<QStringList>& rows, bool delineation) {
    Proj_Find finder(rows, reconcileListSource(delineation), this);
    finder.exec();
    return finder.findKey();
  };
}

DC_Check::~DC_Check() = default;

// Returns a reference into the shared state, so a colour mode written through it is kept there and
// not in the window.
CheckPara& DC_Check::para() {
  return mChecks.gCheckPara[kWorkMode];
}

void DC_Check::buildToolbar() {
  mToolbar = checks::makeListToolbar(this);
  // The first text of each entry is the key that click compares, so a renamed key needs its branch
  // renamed too. STATS has no branch there: its commands are the menu entries SAVE and GET added
  // below.
  mActions = addToolButtons(mToolbar,
                            {{"CHKLST", "核对清单", "输出数据核对清单", QStyle::SP_FileDialogDetailedView},
                             {"CHKSET", "数据对象", "设置数据核对对象", QStyle::SP_FileDialogListView},
                             {"Find", "项目定位", "快速查找并定位项目", QStyle::SP_FileDialogInfoView},
                             {"STATS", "选择标记", "保存当前项目选择标记", QStyle::SP_DialogSaveButton},
                             {"EXIT", "返回", "退出数据核对操作,返回主界面", QStyle::SP_DialogCloseButton},
                             {"help", "帮助", "系统帮助信息", QStyle::SP_DialogHelpButton}},
                            [this](const QString& key) { click(key); });
  addToolButtonMenu(mToolbar, mActions, "STATS",
                    {{"SAVE", "保存选择标记(&S)"}, {nullptr, nullptr}, {"GET", "提取选择标记(&G)"}},
                    [this](const QString& key) { click(key); });
  // The viewer when the session gave one.
  mActions.value(QStringLiteral("CHKLST"))->setEnabled(bool(mShowCheckList));
  mProgress = checks::makeToolbarProgress(this);
}

void DC_Check::buildPopup() {
  mPopup = new QMenu(QStringLiteral("弹出菜单"), this);
  // Pop-up actions go into the same table as the toolbar's, where updatePopupEntries finds them by
  // key. An insert under a key already taken would replace the earlier action, so the keys must
  // differ across both.
  const auto item = [this](const QString& key, const char* caption, const std::function<void()>& act) {
    QAction* action = mPopup->addAction(QString::fromUtf8(caption));
    connect(action, &QAction::triggered, this, act);
    mActions.insert(key, action);
  };
  const auto sortBy = [this](bool ascending) { checks::sortByCurrentColumn(mList, mModel, mGrid, ascending); };
  // sortBy is captured by copy because the local one is gone by the time the entry is chosen.
  item(QStringLiteral("ChkMenu0"), "升序(&A)", [sortBy] { sortBy(true); });
  item(QStringLiteral("ChkMenu1"), "降序(&D)", [sortBy] { sortBy(false); });
  mPopup->addSeparator();
  item(QStringLiteral("ChkMenu3"), "标记为已核对(&Y)", [this] { Mark_Rows(true); });
  item(QStringLiteral("ChkMenu4"), "标记为未核对(&N)", [this] { Mark_Rows(false); });
  mPopup->addSeparator();
  // The place of a caption is its mode: setColourMode checks item 0, 1 or 2 when the mode has that
  // value, so the captions can't be reordered alone.
  checks::addColourMenu(
      mPopup, {"不显示颜色(&N)", "按核对状态(&C)", "按项目类型(&P)"}, mColourItems,
      [this](qint16 mode) { setColourMode(mode); },
      [this] {
        LEGEND_T legend(legendFrames(), this);
        legend.exec();
      });
  mPopup->addSeparator();
  checks::addSelectionMenu(mPopup, {"全选(&A)", "全选-不含已核对(&S)", "全不选(&N)"},
                           [this](int mode) { selectRows(mode); });
  mPopup->addSeparator();
  item(QStringLiteral("ChkMenu12"), "项目列表刷新(&R)", [this] { Load_List(); });
  item(QStringLiteral("ChkMenu13"), "项目列表导出(&F)", [this] { exportList(); });
}

// The order matters: the first step settles the register kind, the second chooses the columns for
// that kind, and the third fills them.
void DC_Check::open() {
  Init_List_Para();
  Init_Columns();
  Load_List();
}

// Waits for the release because a drag has then finished highlighting its rows. The event is
// passed on and not consumed, so the grid still handles it.
bool DC_Check::eventFilter(QObject* watched, QEvent* event) {
  // A click or a drag in the tick column turns the ticks of the rows it went over.
  if (watched == mGrid->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && mGrid->currentIndex().column() == 0)
    toggleHighlightedTicks();
  return QWidget::eventFilter(watched, event);
}

void DC_Check::Init_List_Para() {
  // The kind restarts at 登记矿权; the panel shows the stored filter.
  mSetPic->Fill_Kind_Combo();
  for (int i = 0; i < 3; ++i) mColourItems[i]->setChecked(i == para().colourMode);
  initCheckListSet(mLists.set(ListKind::CheckList));
}

void DC_Check::Init_Columns() {
  mList.setKind(para().registerKind);
  mModel->reload();
  for (int c = 0; c < int(mList.columns().size()); ++c) {
    const double widthMm = mList.columns().at(c).widthMm;
    // A column without a width is hidden but keeps its index, so fixed positions such as
    // kStatusColumn hold for every kind.
    mGrid->setColumnHidden(c, widthMm <= 0);
    if (widthMm > 0) mGrid->setColumnWidth(c, checks::listColumnPixels(mGrid, mList.columns().at(c)));
  }
  mGrid->horizontalHeader()->setMinimumHeight(ui::twipsToPixels(440, mGrid));
}

void DC_Check::Load_List() {
  CheckPara& p = para();
  // Worked out again at each load, since the settings may have changed ownAuthorityOnly in the
  // meantime.
  mState.gLevelFilter = Make_Level_Filter(mState.gUnitCode, p.ownAuthorityOnly);
  db::DbResult result = db::DbResult::success();
  if (mState.gMainConn) {
    // The cursor lasts only to the end of this block, so the error box further down opens with the
    // normal one.
    WaitCursor wait;
    mPanels[0]->setText(QStringLiteral("正在提取相关数据..."));
    // Loading keeps the event loop from running, so without a forced repaint the message would not
    // appear until the work was over.
    mPanels[0]->repaint();
    // The change and extension tables are read once, on the first row that asks for a former licence.
    checks::LoadedCheckLookups lookups(*mState.gMainConn, mState);
    const auto progress = [this](int done, int total) {
      // The bar gets its range and appears with the first row, so a result without rows never
      // shows it.
      if (done == 1) {
        mProgress->setMaximum(total);
        mProgress->show();
      }
      mProgress->setValue(done);
    };
    result =
        loadReconcileList(*mState.gMainConn, mChecks.gParaConn.get(), p, mState.gUnitCode, lookups, mList, progress);
    mProgress->hide();
  } else {
    // Without a connection the list is emptied and result stays a success, so no error box
    // follows.
    mList.clear();
  }
  // A failed query leaves the rows read until then and says why.
  if (!result) ui::showErrorBox(this, result.nativeCode, QStringLiteral("DC_Check.Load_List"), result.message);
  // Runs after success, failure and a missing connection alike, so the grid shows exactly what
  // mList now holds.
  mModel->reload();
  mGrid->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(340, mGrid));
  Color_Rows();
  Show_Status();
}

void DC_Check::Color_Rows() {
  mModel->setColourMode(para().colourMode);
}

void DC_Check::Show_Status() {
  // Also replaces the loading message that Load_List left in this panel.
  mPanels[0]->setText(QStringLiteral("项目总数:%1  选择项目:%2").arg(mList.rowCount()).arg(mList.checkedCount()));
  mPanels[1]->setText(checks::kindName(mList.kind()));
  mPanels[2]->setText(QStringLiteral("可以在项目列表中选择项目,输出核对清单..."));
  const QDate today = QDate::currentDate();
  mPanels[3]->setText(QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
}

void DC_Check::setColourMode(qint16 mode) {
  // The mode has to be stored first, because Color_Rows reads it back through para().
  para().colourMode = mode;
  for (int i = 0; i < 3; ++i) mColourItems[i]->setChecked(i == mode);
  Color_Rows();
}

void DC_Check::toggleHighlightedTicks() {
  if (checks::toggleHighlightedTicks(mList, mModel, mGrid)) Show_Status();
}

void DC_Check::selectRows(int mode) {
  if (mList.rowCount() == 0) return;
  // The status column and the text of an unreconciled row go along for mode 1, which leaves out
  // the rows already reconciled.
  mList.tickRows(mode, ReconcileList::kStatusColumn, ReconcileList::kUnreconciled);
  mModel->reload();
  Show_Status();
}

void DC_Check::updatePopupEntries() {
  checks::enableSortAndMarkEntries(mActions, mList, mGrid, ReconcileList::kStatusColumn, ReconcileList::kReconciled);
}

void DC_Check::Mark_Rows(bool reconciled) {
  const auto [first, last] = checks::highlightedRows(mGrid);
  // Marks are written through gParaConn, while a list can be loaded with gMainConn alone, so a
  // filled list doesn't prove that marking is possible. A negative first row means that nothing is
  // highlighted.
  if (!mChecks.gParaConn || first < 0) return;
  // A failure ends the command without a word, as every pop-up command does.
  if (!lists::Mark_Rows(*mChecks.gParaConn, mList, first, last, reconciled)) return;
  mModel->reload();
  Color_Rows();
}

void DC_Check::Save_Selection() {
  checks::saveSelection(this, mList);
}

void DC_Check::Load_Selection() {
  if (checks::loadSelection(this, mList, mModel)) Show_Status();
}

void DC_Check::findProject() {
  if (mList.rowCount() == 0) {
    ui::notify(this, QStringLiteral("无需执行本项操作..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return;
  }
  const QString key = findKey(mList.rows(), mList.delineation());
  if (key.isEmpty()) return;
  // The first five characters of the key hold the serial, filled up with blanks: a key that begins
  // with "12" and three blanks gives "12".
  const QString serial = strings::TrimBlanks(key.left(5));
  checks::showRowOfSerial(mList, mGrid, 1, serial);
}

void DC_Check::openCheckList() {
  // The toolbar button is disabled without a viewer, but this method is public and can be called
  // directly, and calling an empty std::function would throw.
  if (!mShowCheckList) return;
  if (mList.checkedCount() == 0) {
    ui::information(this, QStringLiteral("请首先选择要核对的项目..."));
    return;
  }
  mShowCheckList(mList.tickedRows(), mList.delineation(), this);
}

void DC_Check::click(const QString& key) {
  if (key == u"CHKLST") {
    openCheckList();
  } else if (key == u"CHKSET") {
    openSettings();
  } else if (key == u"Find") {
    findProject();
  } else if (key == u"SAVE") {
    Save_Selection();
  } else if (key == u"GET") {
    Load_Selection();
  } else if (key == u"EXIT") {
    // The surrounding frame is closed first when there is one; without a parent the window just
    // closes itself.
    if (QWidget* frame = parentWidget()) frame->close();
    close();
  } else if (key == u"help") {
    ui::HelpWindow::showContext(kHelpContext);
  }
}

void DC_Check::openSettings() {
  checks::showSettingsPanel(this, mSetPic, mToolbar, mGrid);
}

void DC_Check::closeSettings() {
  checks::hideSettingsPanel(this, mSetPic, mToolbar, mGrid);
}

// Title and margin are set anew from the kind, replacing whatever the set held: kind 2 gets a
// margin of 1.5, the others 1.0. The columns are rebuilt before the load because another kind may
// bring other columns.
void DC_Check::settingsConfirmed() {
  const qint16 kind = para().registerKind;
  ListSet& set = mLists.set(ListKind::CheckList);
  set.title = checkListTitle(kind);
  set.leftMargin = checkListLeftMargin(kind);
  Init_Columns();
  closeSettings();
  Load_List();
}

void DC_Check::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  checks::layoutListWindow(this, mToolbar, mGrid, mStatus, mProgress, mActions.value(QStringLiteral("help")));
}

void DC_Check::exportList() {
  // Uses the same progress bar as Load_List.
  checks::exportListGrid(this, mList, QStringLiteral("Veridane列表"), checks::WidthRounding::Nearest, mProgress);
}

}  // namespace veridane::lists
