/*
 * Opens the single-area sheet on a small register and checks what it draws, shows and prints. The
 * fixture writes a two-block area into record 2 before a window opens, and open() hands back a
 * sheet whose first frame is finished. Drawn texts are read back from the library through a second
 * map, while printed cells are measured on the rendered PDF. Message boxes are scripted, so a test
 * sets the answers before it prints and reads the texts afterwards. The tests that measure a PDF
 * skip themselves when its tools are missing.
 */
#include "MapWindowFixture.h"
#include "SheetPdfSupport.h"

#include "veltrane/mapprint/Singl_Map.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/MapLibrary.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace mapprint::test {
namespace {

// The colour of the grid lines and the frame, searched for on the rendered page.
const QColor kBlue(0, 0, 250);

// Two plane blocks in zone 38: 200 m squares 100 m apart, 400 m across and 200 m high together.
const QString kTwoBlocks = QStringLiteral(
    "2,4,1,4400100,38500100,2,4400100,38500250,3,4400300,38500250,4,4400300,38500100,,,1号,1,"
    "4,5,4400100,38500350,6,4400100,38500500,7,4400300,38500500,8,4400300,38500350,,,2号,1,");

// The single sheet opened on the small register, printing into a PDF file; on the office, from the
// server library of the office's database, opened by a clerk.
class SinglMapTest : public MapWindowFixture {
 protected:
  void SetUp() override {
    MapWindowFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked before its state and data are used.
    if (IsSkipped() || HasFatalFailure()) return;
    // With the output file fixed in advance, printing asks for no file name.
    printer.setPdfOutput(pdf);
    state->singlMap = {};
    // Corners are listed as number, northing, easting, and the easting is led by the zone:
    // 38500100 becomes 500100 on the map. The limits 1200 and 800 come back on the sheet as
    // 区域标高：1200.00米至800.00米.
    ASSERT_TRUE(data.conn()
                    .execute(QStringLiteral("update ") + schema::kRegisterTable +
                                 QStringLiteral(" set 区域坐标=?, 采深上限=?, 采深下限=? where 申请序号=2"),
                             {kTwoBlocks, QStringLiteral("1200"), QStringLiteral("800")})
                    .ok);
  }

  std::unique_ptr<Singl_Map> open(const AreaSheetCase& sheetCase) {
    auto sheet = std::make_unique<Singl_Map>(*state, printer, false, sheetCase);
    sheet->show();
    // The canvas is measured by the tests, so its first frame has to be complete before the sheet
    // is handed over.
    sheet->rCompoundMap->waitForFrame();
    return sheet;
  }
  // Reads the stored style through a map of its own, so it sees what the sheet wrote to the
  // library, not what its window holds. A layer without a configuration gives an empty list.
  QStringList textsOf(const QString& layer, const QString& style) const {
    mapengine::CompoundMap map;
    map.attach(state->oSpaDB.handle());
    map.open(QStringLiteral("项目范围"));
    const std::optional<mapengine::LayerConfig> config = map.config(layer);
    return config ? config->annotations.value(style).texts.values() : QStringList();
  }
  /// The width of a grid cell on the printed page, mm: from a row that crosses the grid's vertical
  /// lines and the frame's right side only.
  double printedCellMm(int columns) const {
    // 254 dots per inch are exactly 10 pixels to the millimetre, hence the division by 10 below.
    const QImage page = pdfImage(pdf, 254);
    for (int y = 0; y < page.height(); y += 3) {
      const std::vector<double> lines = runMiddlesInRow(page, y, kBlue);
      // A grid of n columns has n + 1 vertical lines, and the frame adds one: 12 lines for 10
      // columns. lines[columns] is then the last grid line, and the frame's side is left out of
      // the width.
      if (int(lines.size()) == columns + 2) return (lines[size_t(columns)] - lines[0]) / columns / 10.0;
    }
    // No row matched; zero fails the comparison with 20 mm in the callers.
    return 0;
  }
  // Copies the PDF only when the screenshot directory is set. Just one engine does so, since both
  // would use the same name and QFile::copy does not replace a file.
  void keepPdf(const QString& name) const {
    if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
        !shots.isEmpty() && GetParam() == TestEngine::SQLite)
      QFile::copy(pdf, shots + QLatin1Char('/') + name);
  }

  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{QStringLiteral("测试打印机"), QStringLiteral("PDF"), QStringLiteral("本机")}},
      QStringLiteral("测试打印机"))};
  // Must stay above pdf, whose initialiser uses it; members are initialised in the order they are
  // declared.
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("area.pdf"));
};

// At 1:5000 a 2 cm cell covers 100 m, so ten cells are 1000 m across. The area spans 500100 to
// 500500, and centring the grid on 500300 puts its left edge at 499800, the value in the label 38
// 499800.
TEST_P(SinglMapTest, ATwoBlockAreaIsDrawnWithItsCornerNumbersInsideATenBySixGrid) {
  const auto sheet = open({schema::kRegisterTable, 2, {}, false});
  EXPECT_EQ(sheet->windowTitle(), QStringLiteral("打印矿区图"));
  EXPECT_EQ(sheet->StrName, QStringLiteral("二号矿"));
  const mapengine::MapEntity figure = state->oSpaDB.entity(sheet->figure());
  ASSERT_TRUE(figure.isValid());
  // Both blocks belong to one entity, so its bounds run from the first block's west side to the
  // second's east side.
  EXPECT_TRUE(figure.isCompound());
  EXPECT_DOUBLE_EQ(figure.bounds().minX, 500100);
  EXPECT_DOUBLE_EQ(figure.bounds().maxY, 4400300);
  EXPECT_EQ(sheet->Text2->text(), QStringLiteral("5000"));
  QStringList numbers = textsOf(QStringLiteral("Note"), QStringLiteral("标注8"));
  numbers.sort();
  EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
  const QStringList sheetTexts = textsOf(QStringLiteral("BB1"), QStringLiteral("标注1")) +
                                 textsOf(QStringLiteral("BB1"), QStringLiteral("标注5")) +
                                 textsOf(QStringLiteral("BB1"), QStringLiteral("标注6")) +
                                 textsOf(QStringLiteral("BB1"), QStringLiteral("标注8y1"));
  EXPECT_EQ(sheetTexts,
            QStringList({"   二号矿矿区范围图", "比例尺 1:5000", "区域标高：1200.00米至800.00米", "38 499800"}));
  // The view holds the grid: 1.45 × the window across, from 0.15 × it left of the grid.
  if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
      !shots.isEmpty() && GetParam() == TestEngine::SQLite) {
    sheet->rCompoundMap->waitForFrame();
    sheet->grab().save(shots + QStringLiteral("/area-sheet.png"));
  }
  // The grid is 1000 m wide, so the view must reach from 499650 or further left to 501100 or
  // further right, give or take a metre.
  const mapengine::MapRect view = sheet->rCompoundMap->visibleExtent();
  EXPECT_LE(view.minX, 499800 - 150 + 1);
  EXPECT_GE(view.maxX, 499800 + 1300 - 1);
  // Without the numbers the corners keep their points but lose their labels; 复原 ticks them again.
  sheet->Check1->click();
  EXPECT_TRUE(textsOf(QStringLiteral("Note"), QStringLiteral("标注8")).isEmpty());
  sheet->Command5->click();
  EXPECT_TRUE(sheet->Check1->isChecked());
  EXPECT_EQ(textsOf(QStringLiteral("Note"), QStringLiteral("标注8")).size(), 8);
}

TEST_P(SinglMapTest, AnA4SheetPrintsItsCellsAtTwoCentimetres) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "poppler-utils not installed";
  const auto sheet = open({schema::kRegisterTable, 2, {}, false});
  // On the PDF printer the file is proposed under the sheet's title, not the window's.
  printer.setPdfOutput(QString());
  ASSERT_TRUE(printer.makeCurrent(printing::pdfPrinterName()));
  QString proposed;
  // The chooser records the proposed name but returns the test's own path, so the PDF still lands
  // in the temporary directory.
  printer.setPdfFileChooser([&](QWidget*, const QString& name) {
    proposed = name;
    return pdf;
  });
  sheet->cmdPrint();
  EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(QStringLiteral("二号矿矿区范围图"))) << proposed.toStdString();
  // Ten cells of 20 mm take 200 mm and fit on A4 landscape, so no question about the paper may
  // appear.
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(pdfPages(pdf), 1);
  EXPECT_EQ(pdfPageSize(pdf), QStringLiteral("842 x 595 pts (A4)"));
  keepPdf(QStringLiteral("area-sheet-a4.pdf"));
  EXPECT_NEAR(printedCellMm(10), 20, 0.2);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("二号矿矿区范围图"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("比例尺 1:5000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("4400300"))) << text.toStdString();
  EXPECT_FALSE(state->singlMap.Fprint);
}

TEST_P(SinglMapTest, ATypedScaleGrowsTheGridAndPrintsOnA3AfterTheQuestion) {
  if (!pdfToolsInstalled()) GTEST_SKIP() << "poppler-utils not installed";
  const auto sheet = open({schema::kRegisterTable, 2, {}, false});
  sheet->Text2->setText(QStringLiteral("2000"));
  // setText only fills the field; this call applies the typed scale.
  sheet->scaleEntered();
  EXPECT_EQ(state->singlMap.Flag, 1);
  // At 1:2000 a cell covers 40 m, so the 400 m wide area alone takes ten cells instead of four.
  // Row is the count across, as the printed check with 16 columns below shows.
  EXPECT_EQ(state->singlMap.Row, 16);
  EXPECT_EQ(state->singlMap.Col, 10);
  EXPECT_EQ(textsOf(QStringLiteral("BB1"), QStringLiteral("标注5")), QStringList{QStringLiteral("比例尺 1:2000")});
  messages.answers = {ui::MsgAnswer::Ok};
  sheet->cmdPrint();
  // 16 cells of 20 mm need 320 mm, more than the 297 mm of A4 landscape.
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("超过A4，请用A3,确定打印吗？")});
  ASSERT_EQ(pdfPages(pdf), 1);
  EXPECT_EQ(pdfPageSize(pdf), QStringLiteral("1191 x 842 pts (A3)"));
  keepPdf(QStringLiteral("area-sheet-a3.pdf"));
  EXPECT_NEAR(printedCellMm(16), 20, 0.2);
  // Cancel on the question prints nothing.
  QFile::remove(pdf);
  // The earlier PDF is removed first, so a file found after this answer could only come from the
  // cancelled print.
  messages.answers = {ui::MsgAnswer::Cancel};
  sheet->cmdPrint();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_P(SinglMapTest, OnScreenTheTextsShrinkWithTheGridAsThePaperHasThem) {
  // A cell is 2 cm on paper: on screen the sheet's millimetre texts are reduced as the cell is, at
  // the automatic scale (1:5000, D = 100 m) and at a typed one (1:2000, D = 40 m), and follow a zoom.
  const auto sheet = open({schema::kRegisterTable, 2, {}, false});
  mapcanvas::MapCanvas& canvas = *sheet->rCompoundMap;
  // Turns a cell of D metres into pixels, then into millimetres on the screen, and compares it
  // with its 20 mm on paper. A cell of 40 pixels at 96 dpi is 10.58 mm, a text scale of 0.53. The
  // canvas is captured by reference, so each call uses the current zoom.
  const auto cellScale = [&canvas](double D) { return D / canvas.metresPerPixel() * 25.4 / canvas.logicalDpiX() / 20; };
  EXPECT_LT(canvas.textScale(), 0.6);
  EXPECT_NEAR(canvas.textScale(), cellScale(100), 0.01 * cellScale(100));
  // Zooming leaves the grid's cell at 100 m and changes only the metres per pixel, so the same D
  // still applies.
  canvas.setScaleAndCentre(canvas.scale() / 2, canvas.centre());
  EXPECT_NEAR(canvas.textScale(), cellScale(100), 0.01 * cellScale(100));
  sheet->Text2->setText(QStringLiteral("2000"));
  sheet->scaleEntered();
  EXPECT_NEAR(canvas.textScale(), cellScale(40), 0.01 * cellScale(40));
}

TEST_P(SinglMapTest, AnInvalidScalePutsTheAutomaticOneBack) {
  const auto sheet = open({schema::kRegisterTable, 2, {}, false});
  // A valid scale is typed first, so the check can tell the automatic 5000 from the last accepted
  // 2000.
  sheet->Text2->setText(QStringLiteral("2000"));
  sheet->scaleEntered();
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"abc", "请输入数值!"}, {"0.5", "超过范围!"}, {"1000000001", "超过范围!"}};
  for (const Case& c : cases) {
    // Shown messages add up, so they are cleared to leave just the one for this input.
    messages.shown.clear();
    sheet->Text2->setText(QString::fromLatin1(c.typed));
    sheet->scaleEntered();
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(sheet->Text2->text(), QStringLiteral("5000"));
  }
  EXPECT_EQ(state->singlMap.Flag, 1);
}

// A licence number, when given, finds the record: a known one gives 一号矿 and an unknown one a
// message. The delineation case goes by its number with the last flag set. Number 0 without a
// licence opens an empty sheet and shows no message.
TEST_P(SinglMapTest, TheRecordIsFoundByTableLicenceOrDelineation) {
  data.insert(schema::kDelineationTable, {{QStringLiteral("申请序号"), 9},
                                          {QStringLiteral("矿区名称"), QStringLiteral("划定区")},
                                          {QStringLiteral("区域坐标"), kTwoBlocks}});
  struct Case {
    AreaSheetCase sheetCase;
    const char* name;
    const char* message;
  } cases[] = {
      {{schema::kCancellationTable, 77, QStringLiteral("C100000201001"), false}, "一号矿", ""},
      {{schema::kExtensionTable, 77, QStringLiteral("C100000209999"), false}, "", "许可证号在库内不存在!"},
      {{schema::kDelineationTable, 9, {}, true}, "划定区", ""},
      {{schema::kRegisterTable, 0, {}, false}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    const auto sheet = open(c.sheetCase);
    EXPECT_EQ(sheet->StrName, QString::fromUtf8(c.name));
    EXPECT_EQ(messages.texts().join(QString()), QString::fromUtf8(c.message));
  }
}

TEST_P(SinglMapTest, AGeographicAreaIsLabelledInDegrees) {
  const auto sheet = open({schema::kRegisterTable, 1, {}, false});
  ASSERT_TRUE(state->oSpaDB.entity(sheet->figure()).isValid());
  const QStringList top = textsOf(QStringLiteral("BB1"), QStringLiteral("标注3"));
  // The loop below would pass on an empty list, so the labels have to exist first.
  ASSERT_FALSE(top.isEmpty());
  for (const QString& label : top) EXPECT_TRUE(label.endsWith(QStringLiteral("″"))) << label.toStdString();
}

TEST_P(SinglMapTest, AnAreaOnWholeKilometresStandsOutFromTheGridWithItsNumbersBesideTheCorners) {
  // A 1 km square whose sides lie on grid lines.
  ASSERT_TRUE(data.conn()
                  .execute(QStringLiteral("update ") + schema::kRegisterTable +
                               QStringLiteral(" set 区域坐标=? where 申请序号=2"),
                           {QStringLiteral("1,4,1,4401000,38501000,2,4401000,38502000,3,4402000,38502000,"
                                           "4,4402000,38501000,,,1号,1,")})
                  .ok);
  const auto sheet = open({schema::kRegisterTable, 2, {}, false});
  mapcanvas::MapCanvas& canvas = *sheet->rCompoundMap;
  // Refreshes and waits before grabbing, so that the image shows the latest change and not the
  // frame before it.
  const auto image = [&canvas] {
    canvas.refresh();
    canvas.waitForFrame();
    return canvas.grab().toImage();
  };
  const auto pixel = [&canvas](const QImage& shot, double easting, double northing) {
    const std::optional<QPointF> at = canvas.mapToWindow({easting, northing});
    // A point outside the window gives an invalid colour with red 0, which fails the check for red
    // above 200.
    return at ? shot.pixelColor(at->toPoint()) : QColor();
  };
  const QImage numbered = image();
  if (const QString shots = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
      !shots.isEmpty() && GetParam() == TestEngine::SQLite)
    sheet->grab().save(shots + QStringLiteral("/area-sheet-whole-km.png"));
  // The boundary is drawn over the grid lines it runs along, in its own colour.
  for (const auto& [easting, northing] : {std::pair{501500.0, 4401000.0}, std::pair{502000.0, 4401500.0}}) {
    const QColor seen = pixel(numbered, easting, northing);
    EXPECT_GT(seen.red(), 200) << easting << " " << northing;
    EXPECT_LT(seen.blue(), 100) << easting << " " << northing;
  }
  // The numbers keep off the corners' circles: round each corner nothing changes when they go.
  sheet->Check1->click();
  const QImage bare = image();
  // 0.5 mm in pixels plus a margin of 2: at 96 dpi 1.89 + 2 = 3.89, cut to 3, so a square of 7 by
  // 7 pixels is compared round the corner.
  const double clear = 0.5 / 25.4 * canvas.logicalDpiX() + 2;  // the circle's reach, pixels
  for (const auto& [easting, northing] : {std::pair{501000.0, 4401000.0}, std::pair{502000.0, 4402000.0}}) {
    const QPointF at = *canvas.mapToWindow({easting, northing});
    for (int dx = -int(clear); dx <= int(clear); ++dx)
      for (int dy = -int(clear); dy <= int(clear); ++dy)
        EXPECT_EQ(numbered.pixel(at.toPoint() + QPoint(dx, dy)), bare.pixel(at.toPoint() + QPoint(dx, dy)))
            << easting << " " << northing << " at " << dx << "," << dy;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, SinglMapTest, libraryEngines(), engineParamName);

}  // namespace
}  // namespace mapprint::test
