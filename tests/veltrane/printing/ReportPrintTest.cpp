// Printing bound pages into PDF files: texts and page counts, sheets of a layout larger than the
// paper, what paper leaves out, and the preview's print command with its question and its paper.
#include "common/gui/printing/JobPaper.h"
#include "support/PdfPrinterJobs.h"
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/ReportOutput.h"
#include "veltrane/printing/ReportPrinting.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

using namespace report;

namespace {

/// The fixture's coordinate table with 18 list values (two pages).
void fillCoordinateTable(ReportEngine& e) {
  // Slots 1 to 3 feed the single texts of the layout and the list begins at 11, so the two do not
  // overlap. Old values are cleared first. With 15 entries to a page, 18 make a full page and one
  // of three.
  e.clearValues();
  for (int i = 1; i <= 18; ++i) e.reportValues[size_t(10 + i)] = QStringLiteral("v%1").arg(i);
  e.reportValues[1] = QStringLiteral("0.52");
  e.reportValues[2] = QStringLiteral("C001");
  e.reportValues[3] = QStringLiteral("发证机关：测试局");
  e.listBase = 10;
  e.listCount = 18;
}

// Splits the text at form feeds, which separate the pages. A form feed after the last page would
// add an empty entry, so callers ask for at least the expected number and take the page count from
// pdfPageCount.
QStringList pages(const QString& path) {
  return pdfText(path).split(QLatin1Char('\f'));
}

}  // namespace

// PrintAllPages binds and prints one page after the other into a single file. The texts checked
// come from fixed cells, list values, filled-in codes and boxes, and v15 and v16 mark the break
// between the pages.
TEST(ReportPrint, PrintsEveryPageOfAListIntoThePdf) {
  ScriptedMessages::Guard guard;
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillCoordinateTable(f.engine);
  ASSERT_TRUE(f.loadAndBind(90));
  // This has to come before printing, since it names the file the job will write.
  const QString pdf = f.pdfPath(QStringLiteral("list.pdf"));
  EXPECT_EQ(PrintAllPages(f.context, nullptr), PrintOutcome::Printed);
  EXPECT_EQ(pdfPageCount(pdf), 2);
  const QStringList text = pages(pdf);
  ASSERT_GE(text.size(), 2);
  for (const char* expected :
       {"矿区范围坐标表", "点号", "v1", "v15", "面积0.52平方公里，编号C001", "发证机关：测试局", "制表：打印测试"})
    EXPECT_TRUE(text[0].contains(QString::fromUtf8(expected))) << expected;
  EXPECT_TRUE(text[0].contains(QStringLiteral("第1 页"))) << text[0].toStdString();
  EXPECT_TRUE(text[0].contains(QStringLiteral("共2 页")));
  EXPECT_FALSE(text[0].contains(QStringLiteral("v16")));
  EXPECT_TRUE(text[1].contains(QStringLiteral("v16")));
  EXPECT_TRUE(text[1].contains(QStringLiteral("v18")));
  EXPECT_TRUE(text[1].contains(QStringLiteral("第2 页")));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

// A layout without a list can need several sheets as well: its 40 rows are cut after row 32. The
// merged cell that reaches across the cut has its text on the first sheet.
TEST(ReportPrint, ALayoutTallerThanTheSheetPrintsOnSeveralSheets) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_TRUE(f.loadAndBind(91));
  const QString pdf = f.pdfPath(QStringLiteral("tall.pdf"));
  ASSERT_EQ(PrintAllPages(f.context, nullptr), PrintOutcome::Printed);
  ASSERT_EQ(pdfPageCount(pdf), 2);
  const QStringList text = pages(pdf);
  // The character after the number matters, because "行1" alone would also be found in "行10" to
  // "行19".
  EXPECT_TRUE(text[0].contains(QStringLiteral("行1\n")) || text[0].contains(QStringLiteral("行1 ")));
  EXPECT_TRUE(text[0].contains(QStringLiteral("行32")));
  EXPECT_TRUE(text[0].contains(QStringLiteral("跨页合并格")));
  EXPECT_FALSE(text[0].contains(QStringLiteral("行33")));
  EXPECT_TRUE(text[1].contains(QStringLiteral("行33")));
  EXPECT_TRUE(text[1].contains(QStringLiteral("行40")));
}

// Some parts show in the preview but are left off paper: cells of source type 5, and a letter's
// letterhead, which is preprinted unless printHeading is set. The same bound page is printed twice
// to compare both settings.
TEST(ReportPrint, PaperLeavesOutSourceType5AndTheLetterheadUnlessAskedFor) {
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillCoordinateTable(f.engine);
  ASSERT_TRUE(f.loadAndBind(90));
  // Changed after binding, because loading the layout again would overwrite it.
  f.engine.reportCells.at(1, 2).fSourceType = SourceNotPrinted;  // "点号"
  f.engine.reportId = 7;                                         // a letter: box 2 is its letterhead
  const QString plain = f.pdfPath(QStringLiteral("plain.pdf"));
  ASSERT_EQ(PrintAllPages(f.context, nullptr), PrintOutcome::Printed);
  QString text = pdfText(plain);
  EXPECT_FALSE(text.contains(QStringLiteral("点号")));
  EXPECT_FALSE(text.contains(QStringLiteral("制表：打印测试")));
  // A neighbouring heading is still there, so the missing texts were left out on purpose and the
  // page was not simply empty.
  EXPECT_TRUE(text.contains(QStringLiteral("X坐标")));

  f.engine.printHeading = true;
  f.engine.reportCases[1].fSourceType = SourceNotPrinted;  // other boxes of a letter print whatever their type
  const QString heading = f.pdfPath(QStringLiteral("heading.pdf"));
  ASSERT_EQ(PrintAllPages(f.context, nullptr), PrintOutcome::Printed);
  text = pdfText(heading);
  EXPECT_TRUE(text.contains(QStringLiteral("制表：打印测试")));
  EXPECT_TRUE(text.contains(QStringLiteral("发证机关：测试局")));
}

// Yes prints both pages, No just the page shown, Cancel nothing. Printing all pages binds each in
// turn, so the command must afterwards bind page 2 again for the preview.
TEST(ReportPrint, PrintCommandAsksAboutAllPages) {
  const struct {
    ui::MsgAnswer answer;
    PrintOutcome outcome;
    int pdfPages;  // -1: no file written
  } cases[] = {{ui::MsgAnswer::Yes, PrintOutcome::Printed, 2},
               {ui::MsgAnswer::No, PrintOutcome::Printed, 1},
               {ui::MsgAnswer::Cancel, PrintOutcome::Cancelled, -1}};
  for (const auto& c : cases) {
    ScriptedMessages::Guard guard;
    guard.messages.answers.push_back(c.answer);
    ReportFixture f;
    ASSERT_TRUE(f.ready);
    fillCoordinateTable(f.engine);
    ASSERT_TRUE(f.loadAndBind(90));
    // The preview would normally do these steps: measure the print area, choose the page, then
    // bind it. They are done by hand since no window is open here.
    ASSERT_TRUE(f.engine.GetPrintArea(*f.printer, nullptr));
    f.engine.currentPage = 2;
    ASSERT_TRUE(f.engine.BindPage().ok());
    const QString pdf = f.pdfPath(QStringLiteral("command.pdf"));
    EXPECT_EQ(PrintCommand(f.context, nullptr), c.outcome);
    ASSERT_EQ(guard.messages.texts(), QStringList{"是否打印全部页"});
    EXPECT_EQ(pdfPageCount(pdf), c.pdfPages);
    if (c.answer == ui::MsgAnswer::No) {
      // A single page in the file could also be page 1; v16 proves that it is the one shown.
      EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("v16")));
    }
    EXPECT_EQ(f.engine.currentPage, 2);  // the page shown stays shown
    EXPECT_EQ(f.engine.reportCells.at(1, 3).fText, "v16");
  }
}

// Layout 10 brings its own paper to the print command, which changes the printer for the job and
// then restores it. With paperManual set, the change is left out.
TEST(ReportPrint, TheLicencePrintsOnA3LandscapeAndThePaperComesBack) {
  for (const bool manual : {false, true}) {
    ReportFixture f;
    ASSERT_TRUE(f.ready);
    f.context.paperManual = manual;
    ASSERT_TRUE(f.loadAndBind(90));
    f.engine.reportId = 10;
    ASSERT_TRUE(f.printer->setPaperSize(printing::PaperA4));
    ASSERT_TRUE(f.printer->setOrientation(printing::Portrait));
    const QString pdf = f.pdfPath(QStringLiteral("licence.pdf"));
    ASSERT_EQ(PrintCommand(f.context, nullptr), PrintOutcome::Printed);
    // Paper handled by hand is left as the user set it.
    EXPECT_EQ(pdfPageSize(pdf), manual ? "595 x 842" : "1191 x 842") << manual;
    EXPECT_EQ(f.printer->paperSize(), printing::PaperA4);
    EXPECT_EQ(f.printer->orientation(), printing::Portrait);
  }
}

// The whole path in one call: set the job's paper, find the layout by name, load and bind it,
// print, close and restore the paper. Just the values are filled in beforehand; nothing is loaded
// by the test.
TEST(ReportPrint, PrintReportRunsTheWholeJobAndGivesThePaperBack) {
  ScriptedMessages::Guard guard;
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillCoordinateTable(f.engine);
  ASSERT_TRUE(f.printer->setPaperSize(printing::PaperB4));
  const QString pdf = f.pdfPath(QStringLiteral("job.pdf"));
  EXPECT_EQ(
      PrintReport(f.context,
                  {QStringLiteral("坐标测试表"), printing::PaperA4, printing::Landscape, ReportOutputMode::Direct},
                  nullptr),
      ReportOutcome::Done);
  EXPECT_EQ(pdfPageCount(pdf), 2);
  EXPECT_EQ(f.printer->paperSize(), printing::PaperB4);
  EXPECT_EQ(f.printer->orientation(), printing::Portrait);
  EXPECT_EQ(f.engine.header.fColS, 0);  // the window's closing reset the layout header

  // The paper is given back on the failing path too. A3 is asked for here, so a forgotten return
  // would show as a size other than B4.
  EXPECT_EQ(
      PrintReport(f.context,
                  {QStringLiteral("没有的格式"), printing::PaperA3, printing::Landscape, ReportOutputMode::Direct},
                  nullptr),
      ReportOutcome::LayoutNotFound);
  EXPECT_EQ(f.printer->paperSize(), printing::PaperB4);  // given back although nothing printed
  // The guard spans both calls, so the single message also proves that the successful job said
  // nothing.
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_TRUE(guard.messages.texts().front().contains(QStringLiteral("没有的格式")));
}

// The output folder does not exist, so the file cannot be created. That must come back as Failed,
// not Cancelled, with one message for the user.
TEST(ReportPrint, PrintFailuresAreReportedAsFailures) {
  ScriptedMessages::Guard guard;
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_TRUE(f.loadAndBind(91));
  f.printer->setPdfOutput(f.dir.filePath(QStringLiteral("no-such-folder/out.pdf")));
  EXPECT_EQ(PrintAllPages(f.context, nullptr), PrintOutcome::Failed);
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_TRUE(guard.messages.texts().front().startsWith(QStringLiteral("打印失败")));
}

// The PDF printer asks for a file name when the job starts. One question must serve the whole
// document, although it has two pages.
TEST(ReportPrint, WithoutASystemPrinterTheDocumentGoesToThePdfPrinter) {
  ScriptedMessages::Guard guard;
  ReportFixture f;
  ASSERT_TRUE(f.ready);
  fillCoordinateTable(f.engine);
  ASSERT_TRUE(f.loadAndBind(90));
  PdfPrinterJobs jobs(f.dir.path());
  ReportContext context{f.engine, jobs.printer, f.layouts, false};
  EXPECT_EQ(PrintAllPages(context, nullptr), PrintOutcome::Printed);
  EXPECT_EQ(jobs.questions, 1);
  // The file proposed is named after the document, not after a folder.
  ASSERT_EQ(jobs.proposed.size(), 1);
  EXPECT_EQ(QFileInfo(jobs.proposed[0]).fileName(), f.engine.header.fReportNote + QStringLiteral(".pdf"));
  EXPECT_FALSE(f.engine.header.fReportNote.isEmpty());
  EXPECT_EQ(pdfPageCount(jobs.lastFile()), 2);
  EXPECT_TRUE(pdfText(jobs.lastFile()).contains(QStringLiteral("矿区范围坐标表")));
  EXPECT_TRUE(guard.messages.shown.isEmpty());

  // The clerk names no file: nothing printed, nothing said.
  jobs.cancelNext = true;
  EXPECT_EQ(PrintAllPages(context, nullptr), PrintOutcome::Cancelled);
  EXPECT_EQ(jobs.files.size(), 1);
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}
