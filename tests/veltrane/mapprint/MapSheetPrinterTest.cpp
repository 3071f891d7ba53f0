/*
 * Prints hand-built sheets through MapSheetPrinter and measures the resulting PDF with the poppler
 * tools. The map holds a single red square of known size, so lengths and positions on paper can be
 * worked out beforehand and compared with runs of red pixels. a4Sheet supplies the starting
 * layout, tests change its paper, switches or ruler, and print sends it to the fixture's printer.
 * Messages are captured, so both the returned result and what the user is told can be checked.
 */
#include "SheetPdfSupport.h"
#include "support/PdfText.h"

#include "veltrane/mapprint/CanvasSheetMap.h"
#include "veltrane/mapprint/MapSheetPrinter.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapTestSupport.h"
#include "support/PdfPrinterJobs.h"
#include "support/ScriptedMessages.h"

#include <QFile>
#include <QTemporaryDir>

namespace mapprint::test {
namespace {

const QColor kRed(255, 0, 0);
const QColor kFrame(200, 100, 100);
constexpr int kDpi = 254;  // ten pixels per millimetre

// A plane map holding one red square 1000 m wide at (1000, 1000), and a PDF printer.
class SheetPrintFixture : public ::testing::Test {
 protected:
  // Skipping here also skips the test body, as the measurements need the PDF tools. The library is
  // attached before the map is opened, and the register layer exists before it gets its square and
  // style. Fill and line share one colour, so a run of red covers the square from edge to edge.
  void SetUp() override {
    if (!pdfToolsInstalled()) GTEST_SKIP() << "poppler-utils not installed";
    ASSERT_TRUE(map.attach(temp.library.handle()));
    ASSERT_TRUE(map.open(mapengine::EmptyLibrary::rightsMap()));
    mapengine::test::addSquare(temp.library.layer(schema::kRegisterTable), 1000, 1000, 1000);
    mapengine::DrawingStyle style;
    style.fillColour = kRed;
    style.lineColour = kRed;
    ASSERT_TRUE(map.setStyle(schema::kRegisterTable, style));
    canvas.resize(400, 300);
    canvas.setCompoundMap(&map);
    canvas.setProjection(1, 0);
    printer.setPdfOutput(pdf);
  }

  // An A4 sheet at 1 : 10000 about the square's centre, laid out as the composer does.
  MapSheet a4Sheet(bool portrait) const {
    MapSheet s;
    s.paper = 4;
    s.portrait = portrait;
    // rt is the number of preview units per millimetre of paper; the map rectangle below is the
    // print position in millimetres times rt.
    s.rt = previewScale(kPreviewWidth, 4, portrait);
    const PrintPosition p = paperPosition(4, portrait);
    s.x0 = p.x0, s.y0 = p.y0, s.x1 = p.x1, s.y1 = p.y1;
    for (const SheetSwitch on : {ShowScale, ShowDate, ShowUnit, ShowBorder, ShowAreas}) s.switches[on] = true;
    // The centre of a square reaching from 1000 to 2000 both ways. At 1 : 10000 its 1000 m come
    // out as 100 mm.
    s.centreX = 1500, s.centreY = 1500, s.scale = 10000;
    // Exactly the square's extent. The landscape test with the ruler prints this view instead of
    // going by centre and scale.
    s.view = {1000, 1000, 2000, 2000, false};
    s.title = QStringLiteral("矿业权分布图");
    s.elements.title = QRectF(1500, 150, 3000, 300);
    s.elements.map = QRectF(s.x0 * s.rt, s.y0 * s.rt, (s.x1 - s.x0) * s.rt, (s.y1 - s.y0) * s.rt);
    // Only the sizes matter at this point; autoArrange gives the labels their places.
    for (QRectF& f : s.elements.foot) f = QRectF(0, 0, 600, 135);
    s.footTexts = {QString(),
                   QStringLiteral("95-1103"),
                   QStringLiteral("1：10000"),
                   QStringLiteral("2008年5月6日"),
                   QStringLiteral("Ostrovar"),
                   QStringLiteral(" 制图人")};
    // Needs the map, title and label sizes set above. The list box is set afterwards because
    // autoArrange would move it to the corner of the frame band.
    autoArrange(s.elements);
    s.elements.list = QRectF(s.elements.map.left() + 200, s.elements.map.bottom() - 900, 1500, 900);
    // Kept equal to the number of entries in rows.
    s.rowCount = 2;
    s.rows = {{QStringLiteral("1"), QStringLiteral("一号矿")}, {QStringLiteral("2"), QStringLiteral("二号矿")}};
    return s;
  }

  SheetPrintResult print(const MapSheet& sheet) {
    CanvasSheetMap maps(&canvas, nullptr);
    MapSheetPrinter sheetPrinter(printer, false);
    return sheetPrinter.Print_Map(sheet, maps, nullptr);
  }

  ScriptedMessages::Guard scripted;
  // Members are destroyed in reverse order, so the canvas goes before the map it points to, and
  // the map before the library it is attached to. Keep this order.
  mapengine::test::TempLibrary temp;
  mapengine::CompoundMap map;
  mapcanvas::MapCanvas canvas;
  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{QStringLiteral("测试打印机"), QStringLiteral("PDF"), QStringLiteral("本机")}},
      QStringLiteral("测试打印机"))};
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
};

TEST_F(SheetPrintFixture, ASheetAtOneToTenThousandPrintsOneKilometreAsOneHundredMillimetres) {
  struct Case {
    bool portrait;
    double centreXmm, centreYmm;  // the middle of the map's rectangle on the paper
    const char* pageSize;
  } cases[] = {
      {true, (10 + 189) / 2.0, (31 + 195) / 2.0, "595 x 842 pts (A4)"},
      {false, (14 - 0.5 + 267 + 0.476) / 2, (35 - 7.195 + 195 - 6.578) / 2, "842 x 595 pts (A4)"},
  };
  // Upright, the middle lies at 99.5 and 113 mm. Landscape uses a map rectangle slightly shifted
  // from the print position, hence the extra terms, and its middle lies at about 140.5 and 108.1
  // mm.
  for (const Case& c : cases) {
    // Both passes share one message list, so it is emptied for the second to see its own message
    // alone.
    scripted.messages.shown.clear();
    ASSERT_EQ(print(a4Sheet(c.portrait)), SheetPrintResult::Printed) << c.portrait;
    EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("输出完毕！")});
    EXPECT_EQ(mapprint::test::pdfPages(pdf), 1);
    EXPECT_EQ(pdfPageSize(pdf), QString::fromLatin1(c.pageSize));
    if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR"); !shots.isEmpty())
      QFile::copy(
          pdf, shots + (c.portrait ? QStringLiteral("/sheet-portrait.pdf") : QStringLiteral("/sheet-landscape.pdf")));
    const QImage page = pdfImage(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    // The scan passes through the expected middle. At ten pixels per millimetre a run of 1000
    // pixels is 100 mm, and half the sum of its ends, again divided by ten, is the middle in
    // millimetres.
    const auto [left, right] = runInRow(page, int(c.centreYmm * 10), kRed);
    const auto [top, bottom] = runInColumn(page, int(c.centreXmm * 10), kRed);
    EXPECT_NEAR((right - left + 1) / 10.0, 100, 0.5) << c.portrait;
    EXPECT_NEAR((bottom - top + 1) / 10.0, 100, 0.5) << c.portrait;
    EXPECT_NEAR((left + right) / 20.0, c.centreXmm, 0.5) << c.portrait;
    // The frame's outer box 4.3 mm left of the print area.
    const double frameX = (paperPosition(4, c.portrait).x0 - 4.15) * 10;
    // The column lies 4.15 mm out, a little inside the line's outer edge, so that it meets the
    // ink: upright, (10 − 4.15) × 10 gives pixel column 58. A first value of −1 means no run of
    // that colour was found.
    EXPECT_NE(runInColumn(page, int(frameX), kFrame).first, -1) << c.portrait;
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("米"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("200"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("年"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("图"))) << text.toStdString();
    // The sheet carries this text, but a4Sheet leaves its switch off.
    EXPECT_FALSE(text.contains(QStringLiteral("95-1103"))) << "a hidden number label is not printed";
    // The foot labels read back as they read on the page, not letter by letter.
    EXPECT_EQ(pdfReadBackFaults(pdf, {QStringLiteral("2008年5月6日"), QStringLiteral("Ostrovar")}), QStringList())
        << c.portrait;
  }
}

TEST_F(SheetPrintFixture, WithoutASystemPrinterTheSheetGoesToThePdfPrinter) {
  MapSheet sheet = a4Sheet(true);
  sheet.switches[ShowList] = true;
  PdfPrinterJobs jobs(dir.path());
  CanvasSheetMap maps(&canvas, nullptr);
  MapSheetPrinter sheetPrinter(jobs.printer, false);
  // Uses the printer from jobs instead of the fixture's, so the output is looked up through
  // jobs.lastFile().
  ASSERT_EQ(sheetPrinter.Print_Map(sheet, maps, nullptr), SheetPrintResult::Printed);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("输出完毕！")});
  EXPECT_EQ(pdfPageSize(jobs.lastFile()), QStringLiteral("595 x 842 pts (A4)"));
  EXPECT_TRUE(pdfText(jobs.lastFile()).contains(QStringLiteral("二号矿")));
  // No file named: nothing printed and nothing said.
  jobs.cancelNext = true;
  scripted.messages.shown.clear();
  EXPECT_EQ(sheetPrinter.Print_Map(sheet, maps, nullptr), SheetPrintResult::Cancelled);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  // Still the one file of the first print: the cancelled run added none.
  EXPECT_EQ(jobs.files.size(), 1);
}

TEST_F(SheetPrintFixture, TheListPrintsItsRowsAndTheRulerItsLabels) {
  MapSheet sheet = a4Sheet(true);
  sheet.switches[ShowList] = true;
  sheet.switches[ShowRuler] = true;
  // Labels are in thousands with two decimals, so the corners 500 and 2500 read 0.50 and 2.50.
  fillPlaneRulerLabels(sheet.ruler, 500, 700, 2500, 2300);
  ASSERT_EQ(print(sheet), SheetPrintResult::Printed);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("一号矿"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("二号矿")));
  EXPECT_TRUE(text.contains(QStringLiteral("0.50")));  // the first x label, in thousands
  EXPECT_TRUE(text.contains(QStringLiteral("2.50")));
}

TEST_F(SheetPrintFixture, ALandscapeSheetWithTheRulerPrintsThePreviewExtentIntoTheMapRectangle) {
  MapSheet sheet = a4Sheet(false);
  // With the ruler on, the view's extent is fitted to the map rectangle and the scale of 1 : 10000
  // no longer sets the size. The rectangle is wider than high, so height is the limit: 184.14 −
  // 31.74 = 152.4 mm, not 100.
  sheet.switches[ShowRuler] = true;
  ASSERT_EQ(print(sheet), SheetPrintResult::Printed);
  const QImage page = pdfImage(pdf, kDpi);
  ASSERT_FALSE(page.isNull());
  // The extent's square fills the height of the map rectangle: Y0 − 3.26 to Y1 − 10.86 mm.
  const auto [top, bottom] = runInColumn(page, int((14 + 267) / 2.0 * 10), kRed);
  EXPECT_NEAR((bottom - top + 1) / 10.0, (195 - 10.86) - (35 - 3.26), 0.6);
}

TEST_F(SheetPrintFixture, APaperThePrinterDoesNotHoldIsRefusedAndNothingIsPrinted) {
  MapSheet sheet = a4Sheet(false);
  sheet.paper = 0;  // A0 on an A4 printer
  // The refusal has a result of its own, distinct from a cancelled print, and unlike that one it
  // shows a message.
  EXPECT_EQ(print(sheet), SheetPrintResult::PaperRefused);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("打印出现错误!")});
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(SheetPrintFixture, B5IsTheIsoSheetOf176By250Millimetres) {
  MapSheet sheet = a4Sheet(true);
  sheet.paper = 5;
  ASSERT_EQ(print(sheet), SheetPrintResult::Printed);
  // 176 / 25.4 × 72 is about 499 points and 250 / 25.4 × 72 about 709. Only the start is compared,
  // because the tool may add a paper name after the size.
  EXPECT_TRUE(pdfPageSize(pdf).startsWith(QStringLiteral("499 x 709"))) << pdfPageSize(pdf).toStdString();
  EXPECT_EQ(printer.paperSize(), 9) << "the printer's own paper comes back after the print";
}

}  // namespace
}  // namespace mapprint::test
