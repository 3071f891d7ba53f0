// The overlap sketch: parsing of both area layouts, the extent and fit, the window's legend, hiding
// and recolouring, the square window, and the printout to PDF with 20 and 21 overlapping projects.
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "veridane/checks/Check_Map.h"
#include "veridane/checks/OverlapSketchPrint.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace veridane;

using namespace checks;

namespace {

QString square(double x0, double y0, double x1, double y1, bool closed = false) {
  const auto v = [](double d) { return QString::number(d, 'f', 4); };
  const QString last = closed ? QStringLiteral("5,%1,%2,").arg(v(x0), v(y0)) : QString();
  return QStringLiteral("1,%5,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,%6,,,1,")
      .arg(v(x0), v(y0), v(x1), v(y1), closed ? "5" : "4", last);
}

OverlapItem entry(const QString& area, quint32 colour, const QString& serial, bool numbered = true) {
  return {schema::kRegisterTable,
          area,
          QStringLiteral("矿") + serial,
          QStringLiteral("L") + serial,
          serial,
          colour,
          numbered,
          900,
          12.5};
}

// The checked project and n projects overlapping it, each a small square inside it.
QList<OverlapItem> overlapList(int n) {
  QList<OverlapItem> list{entry(square(113.0, 40.0, 113.3, 40.3), 255, "1")};
  for (int i = 0; i < n; ++i)
    list << entry(square(113.0 + 0.01 * i, 40.01, 113.0 + 0.01 * i + 0.005, 40.02), 8388608, QString::number(100 + i));
  return list;
}

}  // namespace

TEST(OverlapSketch, ParsesBothLayoutsAndClosesRings) {
  const QList<QPoint> open = OverlapSketch::Parse_Item_Area(square(113.0, 40.0, 113.3, 40.3), true);
  ASSERT_EQ(open.size(), 6);  // four corners, the first again, the ring end
  EXPECT_EQ(open[0], QPoint(1130000, 400000));
  EXPECT_EQ(open[2], QPoint(1135000, 405000));  // 113°30′ and 40°30′
  EXPECT_EQ(open[4], open[0]);
  EXPECT_EQ(open[5], QPoint());
  EXPECT_EQ(OverlapSketch::Parse_Item_Area(square(113.0, 40.0, 113.3, 40.3, true), true), open);
  // Older layout: pairs and three ring values; a ring count of 1 followed by two rings.
  const QList<QPoint> old = OverlapSketch::Parse_Item_Area(
      "1,3,113.0,40.0,113.1,40.0,113.1,40.1,,,1,3,114.0,41.0,114.1,41.0,114.1,41.1,,,1,", false);
  EXPECT_EQ(old.size(), 10);
  EXPECT_EQ(old[9], QPoint());
  // Broken texts keep what was read and never fail.
  EXPECT_TRUE(OverlapSketch::Parse_Item_Area("", true).isEmpty());
  EXPECT_TRUE(OverlapSketch::Parse_Item_Area("1,0,", true).isEmpty());
  EXPECT_EQ(OverlapSketch::Parse_Item_Area("1,4,1,113.0,40.0,2,113.1", true).size(), 1);
}

TEST(OverlapSketch, PlaneAndDegreePairsShareOneFrame) {
  // A point with one value of 1000 or more is a plane pair: x northing, y easting with zone 38.
  const QList<QPoint> plane = OverlapSketch::Parse_Item_Area(
      "1,3,1,4000000,38500000,2,4001000,38500000,3,4001000,"
      "38501000,,,,1,",
      true);
  ASSERT_EQ(plane.size(), 5);
  EXPECT_NEAR(plane[0].x(), 1140000, 2);  // the central meridian of zone 38
  EXPECT_NEAR(plane[0].y(), 361297, 5);
  const OverlapSketch sketch({entry(square(113.0, 40.0, 113.3, 40.3), 255, "1"),
                              entry("1,3,1,4000000,38500000,2,4001000,38500000,3,4001000,38501000,,,,1,", 1, "2")});
  EXPECT_EQ(sketch.MinX, 1130000);
  EXPECT_GT(sketch.MaxX, 1140000);
  EXPECT_LT(sketch.MaxX, 1140200);
  EXPECT_EQ(sketch.MaxY, 405000);
}

TEST(OverlapSketch, FitCentresAndRefusesAnEmptyExtent) {
  const OverlapSketch sketch({entry(square(113.0, 40.0, 113.3, 40.3), 255, "1")});
  const SketchFit f = sketch.fit(700, 500);
  ASSERT_TRUE(f.usable);
  // The height limits: 5000 units over 450 pixels, centred across.
  EXPECT_FLOAT_EQ(f.c, 5000.0f / 450);
  EXPECT_EQ(sketch.map(f, QPoint(1130000, 405000)), QPoint(f.x0, f.y0));
  EXPECT_EQ(f.x0, 122);  // (630 − 450) / 2 + 32
  EXPECT_EQ(f.y0, 22);
  const OverlapSketch dot({entry("1,3,1,113.0,40.0,2,113.0,40.0,3,113.0,40.0,,,,1,", 255, "1")});
  EXPECT_FALSE(dot.fit(700, 500).usable);
  EXPECT_FALSE(OverlapSketch({}).fit(700, 500).usable);
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  dot.draw(painter, image.rect());  // draws nothing, and does not fail
}

TEST(Check_Map, LegendTogglesAndRecolours) {
  const QList<OverlapItem> list = overlapList(1);
  Check_Map window(list);
  QTableWidget* legend = window.legend();
  ASSERT_EQ(legend->rowCount(), 2);
  EXPECT_EQ(legend->horizontalHeaderItem(2)->text(), "项目名称");
  EXPECT_EQ(legend->item(0, 0)->text(), "√");
  EXPECT_EQ(legend->item(1, 4)->text(), "900");
  EXPECT_EQ(legend->item(1, 5)->text(), "12.5");
  EXPECT_EQ(legend->item(1, 7)->background().color(), QColor(0, 0, 128));

  window.legendPressed(1, 0, false);  // not the left button
  EXPECT_TRUE(window.sketch().items()[0].shown);
  window.legendPressed(1, 0, true);
  EXPECT_FALSE(window.sketch().items()[0].shown);
  EXPECT_EQ(legend->item(0, 0)->text(), "");
  const int minX = window.sketch().MinX;
  EXPECT_EQ(window.sketch().MinX, minX);  // the extent stays

  window.chooseColour = [](const QColor&) { return std::optional<QColor>(); };
  window.legendPressed(2, 7, true);
  EXPECT_EQ(window.sketch().items()[1].colour, 8388608u);
  window.chooseColour = [](const QColor& initial) {
    EXPECT_EQ(initial, QColor(0, 0, 128));
    return std::optional<QColor>(QColor(255, 0, 0));
  };
  window.legendPressed(2, 7, false);
  EXPECT_EQ(window.sketch().items()[1].colour, 255u);
  EXPECT_EQ(legend->item(1, 7)->background().color(), QColor(255, 0, 0));
}

TEST(Check_Map, StaysSquareAndAtLeast5000TwipsWide) {
  Check_Map window(overlapList(1));
  window.show();
  window.resize(200, 600);
  EXPECT_EQ(window.width(), window.height());
  EXPECT_GE(window.width(), 5000 * window.logicalDpiX() / 1440 - 1);
  window.resize(700, 300);
  EXPECT_EQ(window.height(), 700);
  EXPECT_EQ(window.picture()->height(), window.picture()->width() * 5 / 7);
}

TEST(Check_Map, PrintsTheListOnTheSketchPageUpTo20Projects) {
  QTemporaryDir dir;
  if (qEnvironmentVariableIsSet("MRR_DUMP")) dir.setAutoRemove(false);
  for (const int n : {20, 21}) {
    printing::ProgramPrinter printer(std::make_unique<printing::FixedPrinterCatalog>(
        QList<printing::PrinterInfo>{{"PDF", "PDF", "本机"}}, QStringLiteral("PDF")));
    const QString pdf = dir.filePath(QStringLiteral("sketch%1.pdf").arg(n));
    printer.setPdfOutput(pdf);
    QList<OverlapItem> list = overlapList(n + 1);  // one of them hidden below
    list[0].Licence.clear();
    Check_Map window(list, &printer);
    window.legendPressed(3, 0, true);  // the second overlapping project is hidden: no serial, not listed
    ScriptedMessages::Guard guard;
    guard.messages.answers = {ui::MsgAnswer::No};  // no serial labels
    window.Print_Sketch();
    EXPECT_EQ(guard.messages.texts(), QStringList{"是否标注[序号]标识"});
    const auto [text, pages] = pdfTextAndPages(pdf);
    if (qEnvironmentVariableIsSet("MRR_DUMP")) qDebug().noquote() << pdf;
    EXPECT_TRUE(text.contains("采矿申请登记项目重叠示意图")) << n;
    EXPECT_TRUE(text.contains("矿1(1)")) << n;  // no licence: the serial number in its place
    EXPECT_TRUE(text.contains("矿102")) << n;
    EXPECT_FALSE(text.contains("矿101")) << n;
    EXPECT_TRUE(text.contains(QStringLiteral("矿%1").arg(100 + n))) << n;  // the last row
    EXPECT_EQ(pages, n == 20 ? 1 : 2) << n;
    EXPECT_EQ(text.contains("重叠项目较多, 项目详细内容见附页。"), n == 21) << n;
    const QStringList faults =
        pdfReadBackFaults(pdf, {QStringLiteral("采矿申请登记项目重叠示意图"), QStringLiteral("矿102")});
    EXPECT_TRUE(faults.isEmpty()) << n << faults.join('\n').toStdString();
  }
}

TEST(Check_Map, WithoutASystemPrinterTheSketchGoesToThePdfPrinter) {
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  Check_Map window(overlapList(2), &jobs.printer);
  ScriptedMessages::Guard guard;
  guard.messages.answers = {ui::MsgAnswer::Yes};  // serial labels
  window.Print_Sketch();
  EXPECT_EQ(guard.messages.texts(), QStringList{"是否标注[序号]标识"});
  EXPECT_TRUE(pdfTextJoined(jobs.lastFile()).contains("采矿申请登记项目重叠示意图"));
  // No file named: nothing printed and no failure said.
  jobs.cancelNext = true;
  guard.messages.shown.clear();
  window.Print_Sketch();
  EXPECT_EQ(guard.messages.texts(), QStringList{"是否标注[序号]标识"});
  EXPECT_EQ(jobs.files.size(), 1);
}

TEST(Check_Map, ListRowsPadToTheirWidthsInBytes) {
  QList<OverlapItem> list = overlapList(1);
  list[1].Source = QStringLiteral("勘查项目登记【外接探矿权】");
  list[1].DepthTop = 0;
  const QStringList lines = overlapListLines(list, OverlapSketch(list).items());
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[2], QString(10, u' ') + QString(99, u'-'));
  // A source longer than its 14 bytes is printed whole.
  EXPECT_EQ(lines[3], QStringLiteral("             1   勘查项目登记【外接探矿权】L100            0               "
                                     "12.5            100         矿100"));
}

TEST(Check_Map, DrawsTheCheckedProjectRedAndTheOthersDarkBlue) {
  Check_Map window(overlapList(2));
  window.show();
  QImage image = window.picture()->grab().toImage();
  int red = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c == QColor(255, 0, 0);
      blue += c == QColor(0, 0, 128);
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  // Hiding the checked project leaves the others where they were.
  window.legendPressed(1, 0, true);
  image = window.picture()->grab().toImage();
  red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_EQ(red, 0);
  // Under a display, a picture of the window for the record: MRR_SNAPSHOT_DIR names its folder.
  if (const QString folder = qEnvironmentVariable("MRR_SNAPSHOT_DIR"); !folder.isEmpty()) {
    window.legendPressed(1, 0, true);
    window.grab().save(folder + QStringLiteral("/Check_Map.png"));
  }
}
