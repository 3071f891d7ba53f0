// The preview window offscreen (zoom, page menu, scroll bars, closing), the licence copy's
// continuation pages, the print options dialog and the printer choice dialog.
#include "common/core/runtime/VbNumbers.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/ui/Twips.h"
#include "support/PdfPrinterJobs.h"
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/L_FrmPreviewSetup.h"
#include "veltrane/printing/L_frmPreview.h"
#include "veltrane/printing/SetPrinter.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

using namespace report;

namespace {

// Fills the list that a layout spreads over its pages: entry i is stored at listBase + i, so 40
// entries take slots 11 to 50. Call it before binding, because binding works out the pages and
// cell texts from these values.
void fillList(ReportEngine& e, int count) {
  e.clearValues();
  for (int i = 1; i <= count; ++i) e.reportValues[size_t(10 + i)] = QStringLiteral("v%1").arg(i);
  e.listBase = 10;
  e.listCount = count;
}

// The scroll bar maximum worked out independently of the window, in steps of 2000 twips. A view of
// 20000 in a window of 10000 with margin 500 gives (20000 - 9500) / 2000 = 5.25, floored to 5,
// plus 1 = 6. A view that fits gives a negative quotient, and qMax lifts the result to 1.
int expectedMaximum(double viewTwips, double windowTwips, double margin) {
  return qMax(1, int(std::floor((viewTwips - (windowTwips - margin)) / 2000)) + 1);
}

}  // namespace

// Closing the preview has to undo two things: the layout header in the engine is cleared, and the
// printer gets back the paper it had before the job. The checks on both stand after the inner
// block, when the window is closed and destroyed.
TEST(ReportPreview, OpensOnOnePageWithTheDefaultZoomAndClosesBack) {
  ScriptedMessages::Guard guard;
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  // No list is filled, so there is a single page, which is why the page button is disabled and its
  // menu empty.
  ASSERT_TRUE(f.loadAndBind(90));
  // The print routine had set the job's paper; closing the window gives the former one back.
  f.printer->setPaperSize(printing::PaperB4);
  // The order matters: B4 has to be set before this call, which replaces it with the job's A4
  // landscape while the former paper is kept for the return.
  printing::SetJobPaper(*f.printer, printing::PaperA4, printing::Landscape, false);
  {
    L_frmPreview preview(f.context);
    EXPECT_EQ(preview.windowTitle(), "打印预览");
    EXPECT_DOUBLE_EQ(preview.zoom(), 0.75);
    EXPECT_FALSE(preview.pagesButton()->isEnabled());
    EXPECT_TRUE(preview.pageEntries().isEmpty());
    // The view is as wide as all sheets side by side, scaled by the zoom and then converted from
    // twips to pixels.
    EXPECT_EQ(preview.view()->width(), ui::twipsToPixels(0.75 * f.engine.pagesAcross * f.engine.printWidth, &preview));
    preview.show();
    preview.reject();
  }
  EXPECT_EQ(f.engine.header.fColS, 0);
  EXPECT_EQ(f.engine.header.fCaseNumber, 0);
  EXPECT_EQ(f.printer->paperSize(), printing::PaperB4);
  EXPECT_EQ(f.printer->orientation(), printing::Portrait);
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

// Choosing a page does more than change its number: the cells are bound again, so the grid holds
// the texts of page 2.
TEST(ReportPreview, PageMenuChoosesTheBoundPage) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillList(f.engine, 40);
  ASSERT_TRUE(f.loadAndBind(90));
  L_frmPreview preview(f.context);
  EXPECT_TRUE(preview.pagesButton()->isEnabled());
  // 15 entries fit on a page, so 40 make three pages of 15, 15 and 10. The captions have a space
  // before the number, the keys passed to chooseMenuEntry do not.
  EXPECT_EQ(preview.pageEntries(), (QStringList{"Page 1", "Page 2", "Page 3"}));
  preview.chooseMenuEntry(QStringLiteral("Page2"));
  EXPECT_EQ(f.engine.currentPage, 2);
  // Cell (1, 3) is the first list cell, and page 2 continues after the 15 entries of page 1.
  EXPECT_EQ(f.engine.reportCells.at(1, 3).fText, "v16");
  EXPECT_EQ(f.engine.reportCells.at(3, 8).fText, "第2 页  共3 页");
}

// Zoom, view size and scroll range depend on each other: a menu entry sets the zoom, the view is
// resized to match, and the bar maxima follow from the view and the window.
TEST(ReportPreview, ZoomSizesTheViewAndTheScrollBarsFollow) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  // The size is changed in the database before loading, since LoadReport reads it from there.
  // 20000 twips each way is more than one sheet holds and gives two by two sheets.
  ASSERT_TRUE(f.layouts.execute("update tReport set fWidth = 20000, fHeight = 20000 where ID = 91"));
  ASSERT_TRUE(f.loadAndBind(91));
  L_frmPreview preview(f.context);
  preview.resize(1000, 700);
  preview.show();
  ASSERT_EQ(f.engine.pagesAcross, 2);
  ASSERT_EQ(f.engine.pagesDown, 2);
  preview.chooseMenuEntry(QStringLiteral("p800"));
  EXPECT_DOUBLE_EQ(preview.zoom(), 8);
  const double baseWidth = 2 * f.engine.printWidth, baseHeight = 2 * f.engine.printHeight;
  EXPECT_EQ(preview.view()->width(), ui::twipsToPixels(8 * baseWidth, &preview));
  EXPECT_EQ(preview.view()->height(), ui::twipsToPixels(8 * baseHeight, &preview));
  // The outer size of the window, frame included, is what the scroll range is measured against, so
  // the client size would not do here.
  const double windowWidth = ui::pixelsToTwips(preview.frameGeometry().width(), &preview);
  const double windowHeight = ui::pixelsToTwips(preview.frameGeometry().height(), &preview);
  // The view is measured back from its pixels, since rounding to whole pixels could otherwise put
  // the expected maximum one step off. The margin differs by direction: 500 for the width, 1600
  // for the height.
  EXPECT_EQ(preview.horizontalBar()->maximum(),
            expectedMaximum(ui::pixelsToTwips(preview.view()->width(), &preview), windowWidth, 500));
  EXPECT_EQ(preview.verticalBar()->maximum(),
            expectedMaximum(ui::pixelsToTwips(preview.view()->height(), &preview), windowHeight, 1600));
  // One step moves the view 2000 twips.
  const int left = preview.view()->x();
  preview.horizontalBar()->setValue(1);
  // The view rests at 180 twips with the bar at 0, so the first step puts it at -1820.
  EXPECT_EQ(preview.view()->x(), ui::twipsToPixels(180 - 2000, &preview));
  EXPECT_NE(preview.view()->x(), left);
  // A view smaller than the window gives both bars the maximum 1.
  preview.chooseMenuEntry(QStringLiteral("p25"));
  EXPECT_DOUBLE_EQ(preview.zoom(), 0.25);
  // The window is enlarged after the zoom has gone down, so the bars must be worked out again on a
  // resize as well, not just on a change of zoom.
  preview.resize(3000, 2500);
  EXPECT_EQ(preview.horizontalBar()->maximum(), 1);
  EXPECT_EQ(preview.verticalBar()->maximum(), 1);
}

// The context carries its own printer, here the PDF one, and the preview must use that for
// measuring as well as for printing.
TEST(ReportPreview, WithoutASystemPrinterThePreviewShowsAndPrintsOnThePdfPrinter) {
  ScriptedMessages::Guard guard;
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_TRUE(f.loadAndBind(90));
  PdfPrinterJobs jobs(f.dir.path());
  ReportContext context{f.engine, jobs.printer, f.layouts, false};
  L_frmPreview preview(context);
  EXPECT_TRUE(guard.messages.shown.isEmpty());  // no "no printer" message
  // Opening the preview measures the sheet anew on the context's printer, replacing what binding
  // on the fixture's printer had found.
  EXPECT_EQ(f.engine.printWidth, jobs.printer.scaleWidth());
  EXPECT_EQ(preview.DircetPrint(), PrintOutcome::Printed);
  EXPECT_EQ(pdfPageCount(jobs.lastFile()), 1);
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

// For layout 12 the pages after the first leave out some boxes, cover a cell and use the second
// offset pair. Going back to page 1 must undo all of it, because both pages share the same engine
// state.
TEST(ReportPreview, LicenceCopyContinuationPagesHideTheirPartsAndShift) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillList(f.engine, 18);
  ASSERT_TRUE(f.loadAndBind(90));
  // The fixture's layout 90 is loaded first and then passed off as 12, so the special rules apply
  // to a small grid with known contents.
  f.engine.reportId = 12;
  // Six boxes plus the unused slot 0. The header's count is set to match on the next line, so that
  // the two agree.
  f.engine.reportCases.resize(7);
  f.engine.header.fCaseNumber = 6;
  f.engine.offsetX2 = 20;
  f.engine.offsetY2 = 5;
  L_frmPreview preview(f.context);
  preview.chooseMenuEntry(QStringLiteral("Page2"));
  EXPECT_TRUE(f.engine.reportCases[3].hidden);
  EXPECT_TRUE(f.engine.reportCases[6].hidden);
  EXPECT_FALSE(f.engine.reportCases[2].hidden);
  EXPECT_TRUE(f.engine.reportCells.at(2, f.engine.header.fRowS - 2).covered);
  // The second pair is (20, 5), and a continuation page is shifted a further 150 to the left: 20 -
  // 150 = -130. The vertical offset is used as it is.
  EXPECT_EQ(f.engine.offsetsForPage(2), QPointF(-130, 5));
  preview.chooseMenuEntry(QStringLiteral("Page1"));
  EXPECT_FALSE(f.engine.reportCases[3].hidden);
  EXPECT_FALSE(f.engine.reportCells.at(2, f.engine.header.fRowS - 2).covered);
  EXPECT_EQ(f.engine.offsetsForPage(1), QPointF(f.engine.offsetX, f.engine.offsetY));
}

// The input is checked as a whole before anything is changed. A bad number of copies must
// therefore also keep good offsets from being applied, as the two cases with 1 and 2 show. The
// limit of 300 itself is still accepted, 300.5 is not.
TEST(ReportPreviewSetup, OffsetsAreCheckedBeforeAnythingIsApplied) {
  const struct {
    const char* x;
    const char* y;
    const char* copies;
    PreviewSetupResult result;
    const char* message;
  } cases[] = {
      {"300", "-300", "2", PreviewSetupResult::Applied, nullptr},
      {"300.5", "0", "1", PreviewSetupResult::OffsetRefused, "偏移数值设置无效!"},
      {"1", "2", "abc", PreviewSetupResult::CopiesRefused, "打印份数应输入数值!"},
      {"1", "2", "0", PreviewSetupResult::CopiesRefused, "打印份数应输入数值!"},
      {"abc", "", "1", PreviewSetupResult::Applied, nullptr},  // not a number: offset 0
  };
  for (const auto& c : cases) {
    ScriptedMessages::Guard guard;
    ReportFixture f;
    ASSERT_TRUE(f.ready);
    ASSERT_TRUE(f.loadAndBind(90));
    // A value that is in the engine but not in the database. After a refusal the engine must still
    // have 7 and the column still be null, so a write to either place would show.
    f.engine.offsetX = 7;
    const PreviewSetupResult r = ApplyPreviewSetup(
        f.context, {QString::fromUtf8(c.x), QString::fromUtf8(c.y), true, QString::fromUtf8(c.copies)}, nullptr);
    EXPECT_EQ(r, c.result) << c.x << " " << c.copies;
    // Accepted offsets are stored with the layout as well as used at once, hence the look into the
    // table.
    const QVariant stored = readValue(f.layouts.scalar("select forgx from tReport where ID = 90"));
    if (c.message) {
      EXPECT_EQ(guard.messages.texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(f.engine.offsetX, 7);  // the old value is kept
      EXPECT_TRUE(stored.isNull());
      EXPECT_FALSE(f.engine.printHeading);
    } else {
      // Text that is not a number, such as "abc", has no value after the conversion and counts as
      // 0, so it is applied and not refused.
      EXPECT_EQ(f.engine.offsetX, vb::cDbl(QString::fromUtf8(c.x)).value_or(0));
      EXPECT_EQ(stored.toDouble(), vb::cDbl(QString::fromUtf8(c.x)).value_or(0));
      EXPECT_TRUE(f.engine.printHeading);
    }
  }
}

// On a continuation page of layout 12 the dialog's offsets belong to the second pair. They stay in
// the engine; the first pair and the stored forgx are not touched.
TEST(ReportPreviewSetup, ContinuationPagesEditTheSecondPairOnly) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillList(f.engine, 18);
  ASSERT_TRUE(f.loadAndBind(90));
  f.engine.reportId = 12;
  // The row is renumbered too, because the setup looks up the layout in the table by the engine's
  // reportId.
  ASSERT_TRUE(f.layouts.execute("update tReport set ID = 12 where ID = 90"));
  f.engine.currentPage = 2;
  EXPECT_EQ(ApplyPreviewSetup(f.context, {"5", "3", false, "2"}, nullptr), PreviewSetupResult::Applied);
  EXPECT_EQ(f.engine.offsetX2, 5);
  EXPECT_EQ(f.engine.offsetY2, 3);
  EXPECT_EQ(f.engine.offsetX, 0);
  EXPECT_TRUE(readValue(f.layouts.scalar("select forgx from tReport where ID = 12")).isNull());
  // currentPage was set directly and nothing was bound for it, so the covered cell shows that
  // applying the setup brings the page up to date.
  EXPECT_TRUE(f.engine.reportCells.at(2, f.engine.header.fRowS - 2).covered);
  EXPECT_EQ(f.printer->copies(), 2);

  // The dialog shows the pair of the page and the letterhead choice of the layout.
  L_FrmPreviewSetup dialog(f.context);
  EXPECT_EQ(dialog.offsetXBox()->text(), "5");
  // The number of copies starts at 1 again, although the printer was just set to 2.
  EXPECT_EQ(dialog.copiesBox()->text(), "1");
  EXPECT_FALSE(dialog.headingBox()->isEnabled());
  EXPECT_EQ(HeadingChoiceFor(2), HeadingChoice::Ticked);
  EXPECT_EQ(HeadingChoiceFor(14), HeadingChoice::Unticked);
  EXPECT_EQ(HeadingChoiceFor(11), HeadingChoice::Disabled);
}

// The list holds the installed printers followed by the PDF printer. What is selected at first is
// the system's default printer, not the one the program is currently using, which is why another
// one is made current beforehand.
TEST(ReportSetPrinter, ListsThePrintersWithTheDefaultSelected) {
  ScriptedMessages::Guard guard;
  printing::ProgramPrinter printer(testPrinters());
  printer.makeCurrent(QStringLiteral("办公室打印机"));
  SetPrinter dialog(printer, true);
  EXPECT_EQ(dialog.windowTitle(), "打印设置");
  EXPECT_EQ(dialog.printerList()->count(), 3);  // the two installed ones and the PDF printer
  EXPECT_EQ(dialog.printerList()->itemText(2), printing::pdfPrinterName());
  EXPECT_EQ(dialog.printerList()->currentText(), "测试打印机");
  EXPECT_EQ(dialog.statusText(), "默认打印机；就绪");
  EXPECT_EQ(dialog.driverText(), "PDF");
  // The automatic box is the reverse of the manual paper flag passed in: true leaves it clear, and
  // ticking it gives paperManual() false after confirming.
  EXPECT_FALSE(dialog.automaticBox()->isChecked());
  dialog.printerList()->setCurrentIndex(0);
  EXPECT_EQ(dialog.statusText(), "就绪");
  EXPECT_EQ(dialog.portText(), "二楼");
  dialog.automaticBox()->setChecked(true);
  dialog.confirmClicked();
  EXPECT_EQ(printer.deviceName(), "办公室打印机");
  EXPECT_FALSE(dialog.paperManual());

  // A default that is not installed: the first printer is selected.
  printing::ProgramPrinter other(std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{"甲", "", ""}, {"乙", "", ""}}, QStringLiteral("丙")));
  SetPrinter second(other, false);
  EXPECT_EQ(second.printerList()->currentText(), "甲");
  EXPECT_EQ(second.statusText(), "就绪");
  EXPECT_TRUE(second.automaticBox()->isChecked());

  // No printer installed: the PDF printer alone, chosen.
  printing::ProgramPrinter none(
      std::make_unique<printing::FixedPrinterCatalog>(QList<printing::PrinterInfo>{}, QString()));
  none.makeCurrent(printing::pdfPrinterName());
  SetPrinter third(none, false);
  EXPECT_EQ(third.printerList()->count(), 1);
  EXPECT_TRUE(third.printerList()->isEnabled());
  EXPECT_EQ(third.printerList()->currentText(), printing::pdfPrinterName());
  EXPECT_EQ(third.statusText(), "就绪");
  EXPECT_EQ(third.driverText(), "PDF");
  EXPECT_EQ(third.portText(), "打印时选择文件");
  // Confirming without touching the list must keep the PDF printer as the current one.
  third.confirmClicked();
  EXPECT_TRUE(none.isPdfPrinter());
}
