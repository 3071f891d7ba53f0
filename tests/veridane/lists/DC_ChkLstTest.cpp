// The check-list viewer opened offscreen on a few ticked projects: its load, paging and buttons,
// the status panels, a change of paper or layout from the settings, and the print command's paper
// question and size check.
#include "veridane/lists/DC_ChkLst.h"

#include "support/ScriptedMessages.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veridane/checks/CheckState.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QTemporaryDir>

using namespace veridane;

using namespace lists;

namespace {

// Each test builds plain state objects, opens a window on generated rows and those same objects,
// and reads the outcome from both. Data runs both ways: the window writes page count, current page
// and print range into the shared list state, while the settings callback changes paper or layout
// there for the window to pick up. The message guard comes first in each test, since the window
// can already show a message while it is being constructed. The state is declared before the
// window and so outlives it.
const QString kDCChkLstTick = QStringLiteral("√");

// Makes rows of 22 cells: the tick, then 21 empty ones, of which cell 1 takes the running number
// and cell 3 the name. Numbers start at 1, so a count of 24 ends with "24" and "矿山24".
QList<QStringList> tickedRowsInDCChkLst(int count) {
  QList<QStringList> rows;
  for (int i = 1; i <= count; ++i) {
    QStringList cells{kDCChkLstTick};
    for (int c = 1; c <= 21; ++c) cells << QString();
    cells[1] = QString::number(i);
    cells[3] = QStringLiteral("矿山%1").arg(i);
    rows << cells;
  }
  return rows;
}

// An outputPage of 2 gives the 420×297mm sheet and 1 the 297×210mm one; zero printers leaves the
// window with browsing only. Tests may change these objects between clicks, because the window
// goes on using them after construction.
struct Fixture {
  VeridaneState state;
  CheckState checks;
  ListState lists;
  Fixture(qint16 outputPage = 2, qint16 printers = 1) {
    state.gWorkMode = 1;
    state.gPrinterCount = printers;
    checks.gCheckPara[1].outputPage = outputPage;
  }
};

// Which of the four page buttons are enabled, in the order 页首 上页 下页 页尾.
std::array<bool, 4> pageButtons(const DC_ChkLst& window) {
  // These keys are the ones click() takes as well, so a renamed key has to change in both places.
  return {window.toolAction(QStringLiteral("PAGE_STA"))->isEnabled(),
          window.toolAction(QStringLiteral("PAGE_UP"))->isEnabled(),
          window.toolAction(QStringLiteral("PAGE_DN"))->isEnabled(),
          window.toolAction(QStringLiteral("PAGE_END"))->isEnabled()};
}

using Buttons = std::array<bool, 4>;

TEST(DC_ChkLstTest, OpensOnTheFirstPageWithItsButtons) {
  ScriptedMessages::Guard guard;
  // Three rows fit on one page, so no button has anywhere to go. Twenty-four need three pages, and
  // from the first only the two forward buttons work.
  const struct {
    int ticked;
    qint16 pages;
    Buttons buttons;
  } cases[] = {{3, 1, {false, false, false, false}}, {24, 3, {false, false, true, true}}};
  for (const auto& c : cases) {
    Fixture f;
    DC_ChkLst window(tickedRowsInDCChkLst(c.ticked), false, f.state, f.checks, f.lists);
    SCOPED_TRACE(c.ticked);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Veridane清单"));
    EXPECT_EQ(f.lists.page.pageCount, c.pages);
    // curPage counts from 0 but the print range from 1: for 24 rows the opening state is page 0
    // with a range of 1 to 3.
    EXPECT_EQ(f.lists.page.curPage, 0);
    EXPECT_EQ(f.lists.page.printFrom, 1);
    EXPECT_EQ(f.lists.page.printTo, c.pages);
    EXPECT_EQ(pageButtons(window), c.buttons);
    EXPECT_TRUE(window.toolAction(QStringLiteral("SAVE"))->isEnabled());
    EXPECT_TRUE(window.toolAction(QStringLiteral("PRINT"))->isEnabled());
    EXPECT_EQ(window.statusPanel(1)->text(), QStringLiteral("浏览清单第1页(共%1页)...").arg(c.pages));
    EXPECT_EQ(window.statusPanel(2)->text(), QStringLiteral("打印页面:420×297mm"));
    const QDate today = QDate::currentDate();
    // Month and day carry no leading zero, so 5 March reads 3月5日.
    EXPECT_EQ(window.statusPanel(3)->text(),
              QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
    // The layout's defaults, taken by a viewer that finds none.
    EXPECT_EQ(window.sheet().document().title.text(0, 0), kCheckListTitle);
    EXPECT_EQ(window.sheet().document().pages.at(0).body.text(0, 1), QStringLiteral("1"));
  }
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DC_ChkLstTest, DelineationLayoutTakesItsOwnColumns) {
  ScriptedMessages::Guard guard;
  Fixture f;
  // The second argument picks the delineation layout; the rows themselves are built the same way
  // for both layouts.
  DC_ChkLst window(tickedRowsInDCChkLst(2), true, f.state, f.checks, f.lists);
  EXPECT_EQ(window.sheet().columns().ColCount, 17);
  EXPECT_EQ(window.sheet().document().pages.at(0).head.text(0, 2), QStringLiteral("矿区名称"));
  EXPECT_EQ(window.sheet().document().pages.at(0).body.text(0, 2), QString());  // list column 2, empty here
}

TEST(DC_ChkLstTest, PagingMovesThroughThePages) {
  ScriptedMessages::Guard guard;
  Fixture f;
  DC_ChkLst window(tickedRowsInDCChkLst(24), false, f.state, f.checks, f.lists);
  // The steps depend on their order, each starting where the last one ended: 0, 2, 1, 0, 1. The
  // middle page is reached from both sides and must enable all four buttons each time.
  const struct {
    const char* key;
    qint16 page;
    Buttons buttons;
  } steps[] = {{"PAGE_END", 2, {true, true, false, false}},
               {"PAGE_UP", 1, {true, true, true, true}},
               {"PAGE_STA", 0, {false, false, true, true}},
               {"PAGE_DN", 1, {true, true, true, true}}};
  for (const auto& s : steps) {
    window.click(QString::fromLatin1(s.key));
    SCOPED_TRACE(s.key);
    EXPECT_EQ(f.lists.page.curPage, s.page);
    EXPECT_EQ(pageButtons(window), s.buttons);
    // After paging the total stands without the brackets used on opening, after a rebuild and
    // after printing. The number shown is curPage + 1, so PAGE_END's 2 reads 第3页.
    EXPECT_EQ(window.statusPanel(1)->text(), QStringLiteral("浏览清单第%1页共3页...").arg(s.page + 1));
  }
  // The page shown stands at the margins, half a centimetre higher than the first page's heading.
  EXPECT_EQ(window.sheet().document().pages.at(1).head.top, 567);
}

TEST(DC_ChkLstTest, NoPrinterAllowsBrowsingOnly) {
  ScriptedMessages::Guard guard;
  Fixture f(2, 0);
  // Twelve rows make a second page, which gives PAGE_DN somewhere to go.
  DC_ChkLst window(tickedRowsInDCChkLst(12), false, f.state, f.checks, f.lists);
  EXPECT_EQ(guard.messages.texts(), QStringList{QStringLiteral("没有安装任何打印机，只能进行浏览操作...")});
  EXPECT_FALSE(window.toolAction(QStringLiteral("PRINT"))->isEnabled());
  EXPECT_TRUE(window.toolAction(QStringLiteral("SAVE"))->isEnabled());
  window.click(QStringLiteral("PAGE_DN"));
  EXPECT_EQ(f.lists.page.curPage, 1);
}

TEST(DC_ChkLstTest, PaperChangeRebuildsTheListOnTheFirstPage) {
  ScriptedMessages::Guard guard;
  Fixture f;
  DC_ChkLst window(tickedRowsInDCChkLst(24), false, f.state, f.checks, f.lists);
  // Leaving the first page and narrowing the range to 2 makes the later checks prove a real reset,
  // not values left over from opening.
  window.click(QStringLiteral("PAGE_END"));
  f.lists.page.printFrom = 2;
  f.lists.page.printTo = 2;
  // Runs inside the PSET click. The result 2 accompanies a paper change, where the layout test
  // returns 1; gDlgResult is made nonzero so that its clearing can be seen.
  window.runSettings = [&f] {
    f.checks.gCheckPara[1].outputPage = 1;
    f.state.gDlgResult = 2;
    return quint8(2);
  };
  window.click(QStringLiteral("PSET"));
  EXPECT_EQ(f.lists.page.curPage, 0);
  EXPECT_EQ(f.lists.page.pageCount, 3);
  EXPECT_EQ(f.lists.page.printFrom, 1);
  EXPECT_EQ(f.lists.page.printTo, 3);
  EXPECT_FLOAT_EQ(f.lists.page.viewScale[0], 0.7f);
  EXPECT_FLOAT_EQ(f.lists.page.viewScale[1], 0.7f);
  EXPECT_EQ(pageButtons(window), (Buttons{false, false, true, true}));
  EXPECT_EQ(window.statusPanel(1)->text(), QStringLiteral("浏览清单第1页(共3页)..."));
  EXPECT_EQ(window.statusPanel(2)->text(), QStringLiteral("打印页面:297×210mm"));
  EXPECT_EQ(f.state.gDlgResult, 0);
  const ListDocument& doc = window.sheet().document();
  EXPECT_EQ(doc.pageWidth, 16832);
  EXPECT_EQ(doc.pageHeight, 11905);
  EXPECT_EQ(doc.pages.at(0).body.rowHeight(0), 397);
  EXPECT_EQ(doc.pages.at(2).body.text(0, 0), QStringLiteral("24"));
  // The 567-twip left edge of the larger sheet is scaled too: 567 × 0.7 = 396.9, rounded to 397.
  EXPECT_EQ(doc.pages.at(2).head.left, 397);
}

TEST(DC_ChkLstTest, LayoutChangeRenewsTheTitleAndMovesGridsWhenNextShown) {
  ScriptedMessages::Guard guard;
  Fixture f;
  DC_ChkLst window(tickedRowsInDCChkLst(12), false, f.state, f.checks, f.lists);
  window.runSettings = [&f] {
    ListSet& set = f.lists.set(ListKind::CheckList);
    set.title = QStringLiteral("核 对 清 单");
    set.leftMargin = 2.0f;
    return quint8(1);
  };
  window.click(QStringLiteral("PSET"));
  const ListDocument& doc = window.sheet().document();
  EXPECT_EQ(doc.title.text(0, 0), QStringLiteral("核 对 清 单"));
  // The title text is new at once, but the grids keep their old place until their page is next
  // shown. The new margin is 2.0 × 567 = 1134 twips: PAGE_DN applies it to the second page, and
  // going back applies it to the title.
  EXPECT_EQ(doc.pages.at(0).head.left, 567);
  EXPECT_EQ(f.lists.page.pageCount, 2);
  window.click(QStringLiteral("PAGE_DN"));
  EXPECT_EQ(doc.pages.at(1).head.left, 1134);
  window.click(QStringLiteral("PAGE_STA"));
  EXPECT_EQ(doc.title.left, 1134);
}

// A printer that cannot take A3.
class NoA3Printer : public printing::ProgramPrinter {
 public:
  NoA3Printer()
      : ProgramPrinter(std::make_unique<printing::FixedPrinterCatalog>(
            QList<printing::PrinterInfo>{{"测试打印机", "PDF", "本机"}}, QStringLiteral("测试打印机"))) {}
  // For A3 the && stops before the base class is reached, so the paper set earlier stays in force.
  // Other sizes are left to the base class.
  bool setPaperSize(int paperCode) override {
    return paperCode != printing::PaperA3 && ProgramPrinter::setPaperSize(paperCode);
  }
};

TEST(DC_ChkLstTest, PrintAsksAboutTheWrongPaperAndRefusesAListBeyondIt) {
  ScriptedMessages::Guard guard;
  Fixture f;
  QTemporaryDir out;
  NoA3Printer printer;
  printer.setPdfOutput(out.filePath(QStringLiteral("list.pdf")));
  printer.setPaperSize(printing::PaperA4);
  DC_ChkLst window(tickedRowsInDCChkLst(3), false, f.state, f.checks, f.lists);
  window.setPrinter(&printer);
  const QString question = QStringLiteral("打印设置错误，应为[A3横向],是否继续?");

  // Answering No ends the command at the question, so no size message follows.
  guard.messages.answers = {ui::MsgAnswer::No};
  window.click(QStringLiteral("PRINT"));
  EXPECT_EQ(guard.messages.texts(), QStringList{question});

  // Messages pile up across clicks, so the first question is cleared before the second run. Yes
  // gets past the question, and the size check then refuses a list laid out for 420×297mm on A4
  // paper.
  guard.messages.shown.clear();
  guard.messages.answers = {ui::MsgAnswer::Yes};
  window.click(QStringLiteral("PRINT"));
  EXPECT_EQ(guard.messages.texts(), (QStringList{question, QStringLiteral("打印内容超过打印页面设置大小...")}));
  EXPECT_EQ(guard.messages.shown.at(1).title, QStringLiteral("错误"));
  EXPECT_EQ(window.statusPanel(1)->text(), QStringLiteral("浏览清单第1页(共1页)..."));
  EXPECT_EQ(printer.paperSize(), printing::PaperA4);
}

TEST(DC_ChkLstTest, AnA4ListThatFitsGoesToThePrintJob) {
  ScriptedMessages::Guard guard;
  // Output page 1 lays the list out for A4, which this printer accepts, so the size check has no
  // reason to refuse it.
  Fixture f(1);
  QTemporaryDir out;
  NoA3Printer printer;
  printer.setPdfOutput(out.filePath(QStringLiteral("list.pdf")));
  DC_ChkLst window(tickedRowsInDCChkLst(3), false, f.state, f.checks, f.lists);
  window.setPrinter(&printer);
  window.click(QStringLiteral("PRINT"));
  EXPECT_FALSE(guard.messages.texts().contains(QStringLiteral("打印内容超过打印页面设置大小...")));
  EXPECT_EQ(window.statusPanel(1)->text(), QStringLiteral("浏览清单第1页(共1页)..."));
}

}  // namespace
