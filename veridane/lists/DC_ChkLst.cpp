/*
 * Lays the ticked projects out as a check list in pages and lets the user leaf through it, change
 * its settings, save it as a workbook and print it. mSheet holds the document and mPage draws it,
 * while page count, current page and scale lie in mLists.page. The steps build on each other:
 * applyPaper sets the page size, Init_Grids prepares the pages, Fill_Pages puts in the rows and
 * Show_Page places the current page. The constructor runs them all, so the list is complete before
 * the window is shown.
 */
#include "veridane/lists/DC_ChkLst.h"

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

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace veridane::lists {

namespace {

// One value selects the parameter set, the list layout, the help topic and the kind of workbook,
// which keeps the four in step.
constexpr ListKind kKind = ListKind::CheckList;
constexpr int kPageOffset = 45;   // twips between the view's edge and a page that fits it
constexpr int kMinWidth = 7000;   // twips
constexpr int kMinHeight = 5000;  // twips
constexpr int kGridFrame = 10;    // twips a body grid's frame adds to its rows

QString todayText() {
  const QDate today = QDate::currentDate();
  return QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day());
}

}  // namespace

DC_ChkLst::DC_ChkLst(const QList<QStringList>& tickedRows, bool delineationLayout, VeridaneState& state,
                     CheckState& checks, ListState& lists, QWidget* parent)
    : QDialog(parent),
      mRows(tickedRows),
      mDelineation(delineationLayout),
      mState(state),
      mChecks(checks),
      mLists(lists) {
  // printer() is evaluated when the settings are opened, not here, so building the window creates
  // no printer object.
  runSettings = [this] { return runListSettings(this, kKind, mState, para(), mLists, &printer()); };
  buildWindow();
  load();
}

DC_ChkLst::~DC_ChkLst() = default;

CheckPara& DC_ChkLst::para() {
  return mChecks.gCheckPara[static_cast<int>(kKind)];
}

ListSet& DC_ChkLst::set() {
  return mLists.set(kKind);
}

void DC_ChkLst::buildWindow() {
  setWindowTitle(QStringLiteral("Veridane清单"));
  ui::HelpWindow::setContext(this, listHelpTopic(kKind));
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setMinimumSize(ui::twipsToPixels(kMinWidth, this), ui::twipsToPixels(kMinHeight, this));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // click compares these keys, so a button needs a branch there under the same text.
  ViewerBar bar = makeViewerBar(this,
                                {{"SAVE", "保存", "保存清单到Excel文件", QStyle::SP_DialogSaveButton},
                                 {"PAGE_STA", "页首", "翻页到页首", QStyle::SP_MediaSkipBackward},
                                 {"PAGE_END", "页尾", "翻页到页尾", QStyle::SP_MediaSkipForward},
                                 {"PAGE_UP", "上页", "上一页", QStyle::SP_MediaSeekBackward},
                                 {"PAGE_DN", "下页", "下一页", QStyle::SP_MediaSeekForward},
                                 {"PSET", "设置", "项目清单范围设置", QStyle::SP_FileDialogDetailedView},
                                 {"PRINT", "打印", "打印", QStyle::SP_FileDialogListView},
                                 {"QUIT", "返回", "退出", QStyle::SP_DialogCloseButton},
                                 {"HELP", "帮助", "获得帮助信息", QStyle::SP_DialogHelpButton}},
                                [this](const QString& key) { click(key); });
  mToolbar = bar.toolbar;
  mActions = bar.actions;
  mProgress = bar.progress;
  layout->addWidget(bar.row);

  mView = new QScrollArea(this);
  mView->setObjectName(QStringLiteral("VIEWPIC"));
  mView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mPageHost = new QWidget;
  mPage = new ListPageView(mSheet.document(), set(), mLists.page, mPageHost);
  mPage->setObjectName(QStringLiteral("TABPIC"));
  // The host is created without a parent, and setWidget makes the scroll area its owner. The
  // scroll area doesn't resize it and the page has no layout inside it, so fitPage must size both
  // by hand.
  mView->setWidget(mPageHost);
  layout->addWidget(mView, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("PAGESTA"));
  status->setSizeGripEnabled(false);
  for (int i = 0; i < 3; ++i) {
    mPanels[i] = new QLabel(status);
    mPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addWidget(mPanels[i], i == 0 ? 1 : 0);
  }
  layout->addWidget(status);
}

void DC_ChkLst::load() {
  // While this is false Fill_Pages leaves the progress bar alone. It is true again for later
  // rebuilds from the settings, which do show progress.
  mLoaded = false;
  // The reconciliation list gives the layout its defaults; a viewer opened on its own does it here.
  initCheckListSet(set());
  // A missing printer disables only the print button; paging and saving still work.
  if (mState.gPrinterCount == 0) {
    ui::information(this, QStringLiteral("没有安装任何打印机，只能进行浏览操作..."));
    mActions.value(QStringLiteral("PRINT"))->setEnabled(false);
  }
  applyPaper();
  move(0, 0);
  setWindowState(windowState() | Qt::WindowMaximized);
  mSheet.Init_Columns(mDelineation);
  buildAll();
  mLoaded = true;
}

// The page size and the layout scale of the paper chosen, and the paper's panel.
void DC_ChkLst::applyPaper() {
  const CheckSheetPaper paper = checkSheetPaper(para().outputPage);
  mSheet.document().pageWidth = paper.width;
  mSheet.document().pageHeight = paper.height;
  mLists.page.viewScale = {paper.scale, paper.scale};
  mPanels[1]->setText(paper.panelText);
}

// The whole list for the paper chosen: first page templates, then every page filled.
void DC_ChkLst::buildAll() {
  ListPageState& pages = mLists.page;
  // Every build starts again at page one. The same state is handed to Init_Grids and Fill_Pages,
  // so the page count for the panel text is read only after both have run.
  pages.pageCount = 1;
  pages.curPage = 0;
  pages.printFrom = 1;
  pages.printTo = 1;
  mSheet.Init_Grids(0, set(), pages);
  Show_Page(0);
  Fill_Pages();
  mPanels[0]->setText(QStringLiteral("浏览清单第1页(共%1页)...").arg(pages.pageCount));
  mPanels[2]->setText(todayText());
}

void DC_ChkLst::Fill_Pages() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (mLoaded) {
    // One step for each ticked row; the callback below moves the bar on by one at a time.
    mProgress->setRange(0, int(mRows.size()));
    mProgress->setValue(0);
    mProgress->show();
  }
  mSheet.Fill_Pages(mRows, set(), mLists.page, [this] {
    if (mLoaded) mProgress->setValue(mProgress->value() + 1);
  });
  if (mLoaded) mProgress->hide();
  QApplication::restoreOverrideCursor();
  // Has to wait until the pages are filled, since the buttons depend on the final page count.
  setPageButtons();
  mActions.value(QStringLiteral("SAVE"))->setEnabled(true);
  Show_Page(0);
}

void DC_ChkLst::Show_Page(int mode) {
  // Only mode 0 places the current page anew. Any other mode just redraws and fits what is there,
  // as openSettings wants after it has prepared the grids itself.
  if (mode == 0) mSheet.placePage(mLists.page.curPage, set(), mLists.page);
  fitPage();
}

// Sizes the page to the paper and keeps it a little off the view's edges.
void DC_ChkLst::fitPage() {
  // Comes first because the host's size is taken from the refreshed page: with an offset of 3
  // pixels, a page 800 wide gets a host 806 wide.
  mPage->refresh();
  const int offset = ui::twipsToPixels(kPageOffset, this);
  mPage->move(offset, offset);
  mPageHost->resize(mPage->width() + 2 * offset, mPage->height() + 2 * offset);
}

void DC_ChkLst::setPageButtons() {
  const ListPageState& pages = mLists.page;
  // Pages count from 0, so of three pages number 2 is the last. With a single page both tests hold
  // and all four buttons are disabled.
  const bool first = pages.curPage == 0;
  const bool last = pages.curPage >= pages.pageCount - 1;
  mActions.value(QStringLiteral("PAGE_STA"))->setEnabled(!first);
  mActions.value(QStringLiteral("PAGE_UP"))->setEnabled(!first);
  mActions.value(QStringLiteral("PAGE_END"))->setEnabled(!last);
  mActions.value(QStringLiteral("PAGE_DN"))->setEnabled(!last);
}

void DC_ChkLst::click(const QString& key) {
  mState.gDlgResult = 0;
  mToolbar->repaint();
  ListPageState& pages = mLists.page;
  if (key == QLatin1String("PAGE_STA")) {
    movePage(0);
  } else if (key == QLatin1String("PAGE_END")) {
    movePage(pages.pageCount - 1);
  } else if (key == QLatin1String("PAGE_UP")) {
    movePage(pages.curPage - 1);
  } else if (key == QLatin1String("PAGE_DN")) {
    movePage(pages.curPage + 1);
  } else if (key == QLatin1String("PSET")) {
    openSettings();
  } else if (key == QLatin1String("PRINT")) {
    printList();
  } else if (key == QLatin1String("SAVE")) {
    saveListWorkbook(this, mSheet.document(), kKind, mProgress);
  } else if (key == QLatin1String("QUIT")) {
    close();
  } else if (key == QLatin1String("HELP")) {
    ui::HelpWindow::showContext(listHelpTopic(kKind));
  }
}

void DC_ChkLst::movePage(int target) {
  ListPageState& pages = mLists.page;
  // Targets outside the list are ignored, so the callers may pass curPage - 1 or curPage + 1
  // unchecked. The panel counts from 1: target 2 of five pages reads as page 3 of 5.
  if (target < 0 || target >= pages.pageCount) return;
  pages.curPage = qint16(target);
  setPageButtons();
  Show_Page(0);
  mPanels[0]->setText(QStringLiteral("浏览清单第%1页共%2页...").arg(pages.curPage + 1).arg(pages.pageCount));
}

void DC_ChkLst::openSettings() {
  mState.gDlgResult = 0;
  const quint8 result = runSettings();
  // Result 2 rebuilds the whole list for the chosen paper and returns to the first page. Another
  // result except 0 only prepares the grids again and redraws, without refilling the rows; 0
  // leaves everything as it was.
  if (result == 2) {
    applyPaper();
    buildAll();
  } else if (result != 0) {
    mSheet.Init_Grids(1, set(), mLists.page);
    Show_Page(1);
  }
  mState.gDlgResult = 0;
}

printing::ProgramPrinter& DC_ChkLst::printer() {
  // A printer set in mPrinter takes precedence. Otherwise one is created on first need and kept,
  // so the settings and the print job work with the same object.
  if (!mPrinter && !mOwnPrinter) mOwnPrinter = std::make_unique<printing::ProgramPrinter>();
  return mPrinter ? *mPrinter : *mOwnPrinter;
}

void DC_ChkLst::printList() {
  printing::ProgramPrinter& job = printer();
  const bool paperManual = false;  // the tool never hands the paper to the user
  const int paper = checkSheetPaper(para().outputPage).printerPaper;
  // Must come before the size check, which measures against the job's paper. If it refuses,
  // nothing is printed; once it has succeeded, both outcomes below reach RestorePaper.
  if (!printing::PrepareJobPaper(job, paper, printing::Landscape, paperManual, this)) return;
  const sheets::SheetGrid& body = mSheet.document().pages.at(0).body;
  // Measures the body of the first page only, position included. A body at top 1000 with height
  // 9000 needs 10010, as its frame adds 10.
  const bool fits =
      body.left + body.width() <= job.scaleWidth() && body.top + body.height() + kGridFrame <= job.scaleHeight();
  if (fits) {
    // The page message is kept and put back, because the printing message takes over its panel.
    // The repaint makes that message visible before the printing starts.
    const QString before = mPanels[0]->text();
    mPanels[0]->setText(QStringLiteral("正在输出项目清单,请等候..."));
    mPanels[0]->repaint();
    Print_Report(job, mSheet.document(), set(), mLists.page);
    mPanels[0]->setText(before);
  } else {
    ui::notify(this, QStringLiteral("打印内容超过打印页面设置大小..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
  }
  printing::RestorePaper(job, paperManual);
}

}  // namespace veridane::lists
