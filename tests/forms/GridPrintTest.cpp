// Printing of the area sketch: one page to the program's printer, checked through its PDF rendered
// by pdftoppm; a printing failure is reported as one.
#include "tests/forms/GridGraphFixture.h"
#include "tests/forms/GridSketchImage.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "forms/grid/SketchFrame.h"
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/ProgramFont.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace gridtest;

namespace {

class GridPrintTest : public GridGraphTest {
 protected:
  void SetUp() override {
    GridGraphTest::SetUp();
    printer.setPdfOutput(pdfPath());
    graph.setPrinter(&printer);
    load(kTwoBlocks);
    graph.Graph_Draw(0);
  }
  QString pdfPath() const { return folder.filePath("sketch.pdf"); }
  void print() { child<QAbstractButton>("PrintCom")->click(); }
  // The first page of the PDF at 40 dots per inch, without smoothing; a null image without pdftoppm.
  QImage renderedPage() {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return {};
    const QString prefix = folder.filePath("page");
    QProcess::execute("pdftoppm",
                      {"-r", "40", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdfPath(), prefix});
    return QImage(prefix + ".png");
  }

  QTemporaryDir folder;
  printing::ProgramPrinter printer;
};

TEST_F(GridPrintTest, PlanViewPrintsNorthUpAtOneScale) {
  child<QAbstractButton>("ZCHK1_0")->click();
  child<QAbstractButton>("ZCHK1_1")->click();
  print();
  ASSERT_EQ(scripted.messages.texts(), QStringList{"打印完成！"});
  EXPECT_EQ(scripted.messages.shown[0].title, "信息提示");
  EXPECT_EQ(scripted.messages.shown[0].icon, ui::MsgIcon::Information);
  const QImage page = renderedPage();
  if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
  const ColourSpot north = findColour(page, qRgb(255, 0, 0));
  const ColourSpot south = findColour(page, qRgb(128, 127, 0));
  ASSERT_GT(north.count, 0);
  ASSERT_GT(south.count, 0);
  EXPECT_LT(north.box.bottom(), south.box.top());  // north up, as on screen
  // One scale both ways on a portrait page: 北矿体 stays twice as wide as high.
  EXPECT_NEAR(double(north.box.width()) / north.box.height(), 2.0, 0.15);
  EXPECT_GT(north.box.width(), page.width() / 5);
}

TEST_F(GridPrintTest, TheBlockNamesReadBackAsPrinted) {
  const ProgramFontGuard programFont;  // the labels print in the application's font
  print();
  ASSERT_EQ(scripted.messages.texts(), QStringList{"打印完成！"});
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  const QStringList faults = pdfReadBackFaults(pdfPath(), {QStringLiteral("北矿体"), QStringLiteral("南矿体")});
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(GridPrintTest, VerticalProjectionAndUntickedBlocks) {
  child<QRadioButton>("ZOption2_1")->click();
  print();
  const QImage page = renderedPage();
  if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
  const ColourSpot red = findColour(page, qRgb(255, 0, 0));
  ASSERT_GT(red.count, 0);
  // The drawing lies within the page, between one and nine elevenths of its width (before turning).
  EXPECT_GT(red.box.left(), page.width() / 11 - 3);
  EXPECT_LT(red.box.right(), page.width() * 9 / 11 + 3);
  EXPECT_LT(red.box.bottom(), page.height());
}

TEST_F(GridPrintTest, NothingTickedStillPrintsAPage) {
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  auto* list = child<QTableWidget>("BGlist");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  print();
  EXPECT_EQ(scripted.messages.texts().last(), "打印完成！");
  const QImage page = renderedPage();
  if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
  EXPECT_TRUE(allWhite(page));
}

TEST_F(GridPrintTest, FailureIsReportedAsFailure) {
  printer.setPdfOutput(folder.filePath("missing/folder/sketch.pdf"));
  print();
  ASSERT_EQ(scripted.messages.shown.size(), 1);
  EXPECT_TRUE(scripted.messages.shown[0].text.startsWith("打印失败！"))
      << scripted.messages.shown[0].text.toStdString();
  EXPECT_EQ(scripted.messages.shown[0].icon, ui::MsgIcon::Critical);
}

TEST_F(GridPrintTest, APrinterThatCannotStartSaysWhy) {
  printing::ProgramPrinter missing(
      std::make_unique<printing::FixedPrinterCatalog>(QList<printing::PrinterInfo>{{"坏打印机", "", ""}}, "坏打印机"));
  graph.setPrinter(&missing);
  print();
  ASSERT_EQ(scripted.messages.texts(), QStringList{"打印失败！\n打印机无法开始打印: 坏打印机 未接受打印作业"});
  EXPECT_EQ(scripted.messages.shown[0].icon, ui::MsgIcon::Critical);
}

TEST_F(GridPrintTest, WithoutASystemPrinterTheSketchGoesToThePdfPrinter) {
  PdfPrinterJobs jobs(folder.path());
  graph.setPrinter(&jobs.printer);
  print();
  EXPECT_EQ(scripted.messages.texts(), QStringList{"打印完成！"});
  EXPECT_EQ(pdfPages(jobs.lastFile()), 1);
  // No file named: nothing printed and nothing said.
  jobs.cancelNext = true;
  scripted.messages.shown.clear();
  print();
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_EQ(jobs.files.size(), 1);
}

TEST_F(GridPrintTest, WithoutBlocksNothingIsPrinted) {
  load("");  // the sketch frame's redraw reports the empty grid
  scripted.messages.shown.clear();
  child<QAbstractButton>("PrintCom")->click();
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_FALSE(QFile::exists(pdfPath()));
}

}  // namespace
