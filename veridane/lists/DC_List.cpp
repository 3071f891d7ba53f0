/*
 * Drives the rights list window around one ListDocument that paging, export and printing all read.
 * The toolbar enters through click; RUN empties the list, reads the rows and builds the pages in
 * one go, so turning a page only moves curPage and redraws. Page position, print range and view
 * scale live in the ListState handed in, next to the list's ListSet, not in the window itself. A
 * settings change either discards the list for new paper or rewrites titles and margins in the
 * pages already built.
 */
#include "veridane/lists/DC_List.h"

#include "common/core/ui/ErrorBox.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veridane/checks/CheckState.h"
#include "veridane/lists/ListPageView.h"
#include "veridane/lists/ListPrinting.h"
#include "veridane/lists/ListSettingsDialog.h"
#include "veridane/lists/ListWorkbook.h"
#include "veridane/lists/ViewerBar.h"
#include "veridane/shell/ToolButtons.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace veridane::lists {

namespace {

// Month and day carry no leading zero: 5 March 2024 gives 2024年3月5日.
QString longDate(const QDate& date) {
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

// The hourglass while the list is built or printed.
class BusyCursor {
 public:
  // Qt stacks override cursors, so each set needs exactly one restore; tying the pair to a scope
  // keeps them matched however the scope is left.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

DC_List::DC_List(VeridaneState& state, CheckState& checks, ListState& lists, QWidget* parent)
    : QWidget(parent), mState(state), mChecks(checks), mLists(lists) {
  setWindowTitle(QStringLiteral("矿权清单"));
  ui::HelpWindow::setContext(this, kHelpContext);
  ViewerBar bar = makeViewerBar(this,
                                {{"RUN", "生成", "生成采矿权清单", QStyle::SP_MediaPlay},
                                 {"RESET", "复位", "返回原始状态", QStyle::SP_BrowserReload},
                                 {"SAVE", "保存", "保存清单内容", QStyle::SP_DialogSaveButton},
                                 {"PAGE_STA", "页首", "翻页到页首", QStyle::SP_MediaSkipBackward},
                                 {"PAGE_END", "页尾", "翻页到页尾", QStyle::SP_MediaSkipForward},
                                 {"PAGE_UP", "上页", "上一页", QStyle::SP_MediaSeekBackward},
                                 {"PAGE_DN", "下页", "下一页", QStyle::SP_MediaSeekForward},
                                 {"PSET", "设置", "项目清单范围设置", QStyle::SP_FileDialogDetailedView},
                                 {"PRINT", "打印", "打印", QStyle::SP_FileIcon},
                                 {"QUIT", "返回", "退出", QStyle::SP_DialogCloseButton},
                                 {"HELP", "帮助", "获得帮助信息", QStyle::SP_DialogHelpButton}},
                                [this](const QString& key) { click(key); });
  mToolbar = bar.toolbar;
  mActions = bar.actions;
  mProgress = bar.progress;

  mViewport = new QScrollArea(this);
  mViewport->setObjectName(QStringLiteral("VIEWPIC"));
  mViewport->setBackgroundRole(QPalette::Dark);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("PAGESTA"));
  status->setSizeGripEnabled(false);
  const char* tips[] = {"操作状态", "截止日期", "页面大小(宽×高):毫米", "当前日期"};
  for (int i = 0; i < 4; ++i) {
    mPanels[i] = new QLabel(this);
    mPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mPanels[i]->setToolTip(QString::fromUtf8(tips[i]));
    status->addWidget(mPanels[i], i == 0 ? 1 : 0);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar.row);
  layout->addWidget(mViewport, 1);
  layout->addWidget(status);
  setMinimumSize(ui::twipsToPixels(7000, this), ui::twipsToPixels(5000, this));

  // Browsing works without a printer. PRINT stays disabled for the window's life, because neither
  // resetPageButtons nor runQuery touches that button.
  if (mState.gPrinterCount == 0) {
    ui::information(this, QStringLiteral("没有安装任何打印机，只能进行浏览操作..."), QStringLiteral("提示"));
    action(QStringLiteral("PRINT"))->setEnabled(false);
  }
  // The order from here on matters: the empty document is laid out from the list settings and the
  // paper, so both are filled first. clearList has to wait until mPageView exists, since it ends
  // in showPage, which refreshes that view.
  initRightsListSet(listSet(), mState.gUnitCode, para().cutOffDate);
  listSet().title = rightsListTitle(kind());
  mPaper = rightsPaper(para().outputPage);
  pages().viewScale = {mPaper.scale, mPaper.scale};
  mDoc = emptyRightsDocument(kind(), mPaper, listSet(), QDate::currentDate());
  mPageView = new ListPageView(mDoc, listSet(), pages(), mViewport);
  mViewport->setWidget(mPageView);
  clearList();
  setPanel(1, QStringLiteral("可生成矿权上报清单..."));
  setPanel(2, QStringLiteral("截止日期:") + longDate(para().cutOffDate));
  setPanel(3, paperSizeText(mPaper));
  setPanel(4, longDate(QDate::currentDate()));
}

DC_List::~DC_List() = default;

CheckPara& DC_List::para() {
  return mChecks.gCheckPara[3];
}

// The kind is read from the parameter set at each call and not stored, so a change made there
// counts from the next clearList or runQuery on.
RightsKind DC_List::kind() const {
  return rightsKindOf(mChecks.gCheckPara[3].registerKind);
}

// Panels are numbered from 1 and the array from 0, so panel 4 is mPanels[3]. The number is not
// checked; callers must stay within 1 to 4.
QString DC_List::panelText(int panel) const {
  return mPanels[panel - 1]->text();
}

void DC_List::setPanel(int panel, const QString& text) {
  mPanels[panel - 1]->setText(text);
}

// The view scale must follow the paper, because placePage and buildRightsList lay the grids out at
// the same mPaper.scale.
void DC_List::applyPaper() {
  mPaper = rightsPaper(para().outputPage);
  pages().viewScale = {mPaper.scale, mPaper.scale};
}

void DC_List::clearList() {
  mDoc = emptyRightsDocument(kind(), mPaper, listSet(), QDate::currentDate());
  ListPageState& state = pages();
  // An empty list still has one page, so the count is 1 and not 0. curPage counts from 0, while
  // printFrom and printTo count from 1.
  state.pageCount = 1;
  state.curPage = 0;
  state.printFrom = 1;
  state.printTo = 1;
  showPage();
  resetPageButtons();
}

void DC_List::showPage() {
  placePage(mDoc, pages().curPage, listSet(), mPaper.scale);
  mPageView->refresh();
}

void DC_List::resetPageButtons() {
  for (const char* key : {"SAVE", "PAGE_UP", "PAGE_DN", "PAGE_STA", "PAGE_END"})
    action(QString::fromLatin1(key))->setEnabled(false);
}

void DC_List::click(const QString& key) {
  mState.gDlgResult = 0;
  if (key == u"RUN") {
    // Clearing first resets page state and buttons, so runQuery only has to enable what the new
    // list allows. If it returns early for want of a connection, the empty page is what remains.
    clearList();
    runQuery();
    setPanel(1, QStringLiteral("浏览清单第1页(共%1页)...").arg(pages().pageCount));
  } else if (key == u"RESET") {
    clearList();
    setPanel(1, QStringLiteral("可生成矿权清单..."));
  } else if (key == u"SAVE") {
    saveListWorkbook(this, mDoc, ListKind::RightsList, mProgress);
  } else if (key.startsWith(u"PAGE_")) {
    turnPage(key);
  } else if (key == u"PSET") {
    openSettings();
  } else if (key == u"PRINT") {
    printList();
  } else if (key == u"QUIT") {
    quit();
  } else if (key == u"HELP") {
    ui::HelpWindow::showContext(kHelpContext);
  }
}

void DC_List::runQuery() {
  if (!mState.gMainConn) return;
  const bool ownOnly = mChecks.gCheckPara[2].ownAuthorityOnly;
  // buildRightsList receives mState, so the filter has to be in place before that call. For
  // delineations gLevelFilter is left as it stands.
  if (kind() == RightsKind::Registration) mState.gLevelFilter = Make_Level_Filter(mState.gUnitCode, ownOnly);
  RightsReadResult read;
  {
    // The inner block ends the hourglass before one of the message boxes below can open.
    const BusyCursor busy;
    read = buildRightsList(*mState.gMainConn, mState, kind(), ownOnly, listSet(), mPaper.scale, mDoc,
                           [this](int done, int total) {
                             // A report with done at 0 sizes and shows the bar; later ones only
                             // move it.
                             if (done == 0) {
                               mProgress->setRange(0, total);
                               mProgress->show();
                             }
                             mProgress->setValue(done);
                           });
    mProgress->hide();
  }
  if (!read.result || read.rows <= 0) {
    // Nothing of a failed or empty selection stays: the empty first page again.
    clearList();
    if (!read.result)
      ui::showErrorBox(this, read.result.nativeCode, QStringLiteral("Run_Query"), read.result.message);
    else
      ui::warning(this, QStringLiteral("未找到有效矿权..."), QStringLiteral("提示"));
    return;
  }
  ListPageState& state = pages();
  state.curPage = 0;
  // The count is narrowed to 16 bits, so it is capped first: 40000 pages count as 32767, where a
  // bare cast would give -25536.
  state.pageCount = qint16(qMin<qsizetype>(mDoc.pages.size(), 32767));
  // The first page is showing, so only the forward buttons come on; PAGE_STA and PAGE_UP stay off
  // as clearList left them.
  if (state.pageCount > 1) {
    action(QStringLiteral("PAGE_DN"))->setEnabled(true);
    action(QStringLiteral("PAGE_END"))->setEnabled(true);
  }
  action(QStringLiteral("SAVE"))->setEnabled(true);
  showPage();
  // A new list starts with all its counted pages as the print range.
  state.printFrom = 1;
  state.printTo = state.pageCount;
}

// Moves are clamped to the list: with 3 pages, PAGE_DN on curPage 2 gives min(2, 3) = 2 and
// PAGE_UP on 0 gives max(0, -1) = 0.
void DC_List::turnPage(const QString& key) {
  ListPageState& state = pages();
  if (key == u"PAGE_STA")
    state.curPage = 0;
  else if (key == u"PAGE_END")
    state.curPage = qint16(state.pageCount - 1);
  else if (key == u"PAGE_UP")
    state.curPage = qint16(qMax(0, state.curPage - 1));
  else if (key == u"PAGE_DN")
    state.curPage = qint16(qMin(state.pageCount - 1, state.curPage + 1));
  // With 3 pages, curPage 1 enables all four buttons, while curPage 2 is the last because 2 + 1 >=
  // 3. In a one-page list both flags are true and all four go off.
  const bool first = state.curPage == 0;
  const bool last = state.curPage + 1 >= state.pageCount;
  action(QStringLiteral("PAGE_STA"))->setEnabled(!first);
  action(QStringLiteral("PAGE_UP"))->setEnabled(!first);
  action(QStringLiteral("PAGE_END"))->setEnabled(!last);
  action(QStringLiteral("PAGE_DN"))->setEnabled(!last);
  showPage();
  setPanel(1, QStringLiteral("浏览清单第%1页共%2页...").arg(state.curPage + 1).arg(state.pageCount));
}

void DC_List::openSettings() {
  // Kept so that panel 1 gets its text back when the list survives the dialog; after result 2 the
  // list is gone and the starting text takes its place.
  const QString before = panelText(1);
  setPanel(1, QStringLiteral("执行项目清单设置..."));
  mState.gDlgResult = 0;
  const quint8 result = runListSettings(this, ListKind::RightsList, mState, para(), mLists, &printer());
  if (result == 2) {
    // The new paper must be set before clearList, which lays the empty document out on mPaper. The
    // list then has to be generated again with RUN.
    applyPaper();
    clearList();
    setPanel(1, QStringLiteral("可生成矿权上报清单..."));
    setPanel(2, QStringLiteral("截止日期:") + longDate(para().cutOffDate));
    setPanel(3, QStringLiteral("打印页面:") + paperSizeText(mPaper));
  } else {
    // Result 1 keeps the rows already read and changes only titles and placement. With a result
    // other than 1 or 2, just the panel text is put back.
    if (result == 1) {
      writeTitleTexts(mDoc, listSet(), QDate::currentDate());
      // Every page takes the new margins, so that what prints is what the pages show.
      placePages(mDoc, listSet(), mPaper.scale);
      showPage();
      setPanel(2, QStringLiteral("截止日期:") + longDate(para().cutOffDate));
    }
    setPanel(1, before);
  }
  mState.gDlgResult = 0;
}

// A printer given through setPrinter takes precedence. Otherwise one is made at first use and
// kept, so the settings dialog and printing work on the same device.
printing::ProgramPrinter& DC_List::printer() {
  if (mPrinter) return *mPrinter;
  if (!mOwnPrinter) mOwnPrinter = std::make_unique<printing::ProgramPrinter>();
  return *mOwnPrinter;
}

void DC_List::printList() {
  printing::ProgramPrinter& device = printer();
  // A false return leaves before RestorePaper. Each path past this line reaches RestorePaper,
  // including the one that refuses to print.
  if (!printing::PrepareJobPaper(device, mPaper.paperCode, printing::Landscape, false, this)) return;
  const sheets::SheetGrid& body = mDoc.pages.first().body;
  // The right and lower edges of the first page's body decide: a left of 800 and a width of 15500
  // need 16300, so a scaleWidth of 16000 is refused.
  if (device.scaleWidth() < body.left + body.width() || device.scaleHeight() < body.top + body.height()) {
    ui::warning(this, QStringLiteral("打印内容超过打印页面设置大小..."), QStringLiteral("错误"));
  } else {
    const QString before = panelText(1);
    setPanel(1, QStringLiteral("正在输出项目清单,请等候..."));
    {
      const BusyCursor busy;
      Print_Report(device, mDoc, listSet(), pages());
    }
    setPanel(1, before);
  }
  printing::RestorePaper(device, false);
}

void DC_List::quit() {
  // Inside an MDI area the parent is the frame around the list, and the frame is what has to
  // close; standing alone, the window closes itself.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
    frame->close();
  else
    close();
}

}  // namespace veridane::lists
