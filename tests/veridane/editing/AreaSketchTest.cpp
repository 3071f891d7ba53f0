// The area sketch of the editors' grid: the box it reads and narrows, the grids it refuses, and the
// colours of main areas and cut-outs on an image.
#include "support/ScriptedMessages.h"

#include "veridane/editing/AreaSketch.h"
#include "veridane/editing/AreaSketchPage.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace veridane;

using namespace coords::grid;

namespace {

const QString kScreenBox = QStringLiteral("(210,1800)-(8000,8500)");

// Grid rows from lines of cells 1 to 5 separated by "|".
GridRows gridOf(const QStringList& lines) {
  GridRows rows;
  rows.setDataRows(int(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    const QStringList cells = lines[r].split(u'|');
    for (int c = 0; c < cells.size(); ++c) rows.setCell(r + 1, c + 1, cells[c]);
  }
  return rows;
}

// A square of 0.01 degree: 116°00′ to 116°00′36″ east, 40°00′ to 40°00′36″ north.
const QStringList kAreaSketchSquare = {"1|116.0000|40.0000", "2|116.0036|40.0000", "3|116.0036|40.0036",
                                       "4|116.0000|40.0036", "*|0|0|矿|1"};

class AreaSketchTest : public testing::Test {
 protected:
  bool draw(const GridRows& rows, const QString& box = kScreenBox, SketchTarget target = {},
            SketchOptions options = {}) {
    image.fill(Qt::white);
    QPainter painter(&image);
    result = Draw_Area_Sketch(painter, rows, box, options, target, state);
    return result.outcome == SketchOutcome::Drawn;
  }
  int pixelsOf(const QColor& colour) const {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  }

  ScriptedMessages::Guard scripted;
  QImage image{600, 650, QImage::Format_RGB32};
  SketchState state;
  SketchResult result;
};

TEST_F(AreaSketchTest, BoxIsNarrowedByItsMarginsThenCentred) {
  ASSERT_TRUE(draw(gridOf(kAreaSketchSquare)));
  // After the margins: 697, 2219, 7513, 8081; the square is limited by the height and centred across.
  EXPECT_EQ(state.box, (SketchBox{1174, 2219, 7036, 8081}));
  EXPECT_FLOAT_EQ(state.areaMinX, 116.0f);
  EXPECT_FLOAT_EQ(state.areaMaxY, 40.0036f);

  SketchTarget printer;
  printer.print = true;
  SketchBox box;
  parseSketchBox(kScreenBox, box, printer);
  EXPECT_EQ(box, (SketchBox{1052, 3900, 10400, 13950}));
  // After the margins 1636, 4528, 9816, 13322; on the page the width limits and the square is centred
  // down the page.
  ASSERT_TRUE(draw(gridOf(kAreaSketchSquare), kScreenBox, printer));
  EXPECT_EQ(state.box, (SketchBox{1636, 4835, 9816, 13015}));
}

TEST_F(AreaSketchTest, BoxTextEdgesThatAreNotReadKeepTheirValues) {
  struct Case {
    const char* text;
    SketchBox expected;
  };
  const Case cases[] = {{"(210,1800)-(8000,8500)", {210, 1800, 8000, 8500}},
                        {"(10.5,20)-x", {10, 20, 3, 4}},  // only the first pair; 10.5 to the even 10
                        {"no pairs", {1, 2, 3, 4}},
                        {",(1)", {1, 2, 3, 4}},
                        {"(a,7)-(9,b)", {0, 7, 9, 0}}};
  for (const Case& c : cases) {
    SketchBox box{1, 2, 3, 4};
    parseSketchBox(c.text, box, {});
    EXPECT_EQ(box, c.expected) << c.text;
  }
}

TEST_F(AreaSketchTest, GridsThatCannotBeDrawn) {
  struct Case {
    const char* name;
    QStringList lines;
    SketchOutcome outcome;
  };
  const SketchOutcome nothing = SketchOutcome::Nothing;
  const Case cases[] = {
      {"no data row", {}, nothing},
      {"mixed kinds in row 1", {"1|4420000|39.5", "2|116.1|39.5", "3|116.1|39.6", "*|0|0||1"}, nothing},
      {"row 1 exactly 360", {"1|360|39.5", "2|116.1|39.5", "3|116.1|39.6", "*|0|0||1"}, nothing},
      {"empty Y in row 1", {"1|116.0|", "2|116.1|39.5", "3|116.1|39.6", "*|0|0||1"}, SketchOutcome::TypeMismatch},
      {"empty elevation", {"1|116.0|39.5", "2|116.1|39.5", "3|116.1|39.6", "*|0||矿|1"}, nothing},
      {"longitude above 140", {"1|116.0|39.5", "2|140.0001|39.5", "3|116.1|39.6", "*|0|0||1"}, nothing},
      {"latitude 0", {"1|116.0|39.5", "2|116.1|0", "3|116.1|39.6", "*|0|0||1"}, nothing},
      {"two vertices", {"1|116.0|39.5", "2|116.1|39.5", "*|0|0||1"}, nothing},
      {"one point", {"1|116.0|39.5", "2|116.0|39.5", "3|116.0|39.5", "*|0|0||1"}, nothing},
      {"plane Y in no zone",
       {"1|4420000|9500000", "2|4420100|9500000", "3|4420100|9500100", "*|0|0||1"},
       SketchOutcome::ZoneError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(draw(gridOf(c.lines)));
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(pixelsOf(Qt::white), image.width() * image.height());
  }
  EXPECT_TRUE(scripted.messages.shown.isEmpty());  // the sketch itself never shows a message
  reportSketchProblem(nullptr, {SketchOutcome::TypeMismatch, {}});
  reportSketchProblem(nullptr, {SketchOutcome::ZoneError, "4420000|9500000"});
  reportSketchProblem(nullptr, {SketchOutcome::Nothing, {}});
  ASSERT_EQ(scripted.messages.shown.size(), 2);
  EXPECT_EQ(scripted.messages.shown[0].title, "Error");
  EXPECT_TRUE(scripted.messages.shown[0].text.startsWith("Error #  13 was generated by "))
      << scripted.messages.shown[0].text.toStdString();
  EXPECT_EQ(scripted.messages.shown[1].text, "错误坐标系统:4420000|9500000");
}

TEST_F(AreaSketchTest, EdgeValuesAndOpenRingsAreDrawn) {
  // 140 E and 55 N exactly; the last ring has no end row and closes as a main area.
  EXPECT_TRUE(draw(gridOf({"1|139.5|54.5", "2|140.0|54.5", "3|140.0|55.0"})));
  // A "*" row whose 性质 is "2" is a vertex: its elevations are taken as coordinates.
  EXPECT_TRUE(draw(gridOf({"1|116.0|39.5", "2|116.1|39.5", "*|116.1|39.6||2"})));
}

TEST_F(AreaSketchTest, CutOutIsPaintedWhiteAndOutlinedGreen) {
  QStringList lines = kAreaSketchSquare;
  lines << "5|116.0012|40.0012"
        << "6|116.0024|40.0012"
        << "7|116.0024|40.0024"
        << "8|116.0012|40.0024"
        << "*|0|0|空|-1";
  SketchOptions options;
  options.fillArea = true;
  ASSERT_TRUE(draw(gridOf(lines), kScreenBox, {}, options));
  EXPECT_GT(pixelsOf(QColor(0, 200, 0)), 100);
  // The main area is hatched black between the outlines, the cut-out inside is white again.
  const int centreX = (state.box.left + state.box.right) / 2 / 15;
  const int centreY = (state.box.top + state.box.bottom) / 2 / 15;
  auto blackIn = [&](int left, int top) {
    int n = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = left; x < left + 20; ++x) n += image.pixelColor(x, y) == Qt::black;
    return n;
  };
  EXPECT_EQ(blackIn(centreX - 10, centreY - 10), 0);
  EXPECT_GT(blackIn(state.box.left / 15 + 5, centreY - 10), 0);
}

TEST_F(AreaSketchTest, LabelsLeaveThePainterFontAsItWas) {
  SketchOptions options;
  options.showPointNo = true;
  options.showBodyLabel = true;
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPointSizeF(7);
  painter.setFont(font);
  EXPECT_EQ(Draw_Area_Sketch(painter, gridOf(kAreaSketchSquare), kScreenBox, options, {}, state).outcome,
            SketchOutcome::Drawn);
  EXPECT_EQ(painter.font().pointSizeF(), 7);
  painter.end();
  EXPECT_GT(pixelsOf(Qt::black), 0);
}

}  // namespace

namespace {

TEST(AreaSketchPageTest, OptionsAreSharedAndProblemsShownOncePerRedraw) {
  ScriptedMessages::Guard scripted;
  GridRows rows = gridOf({"1|116.0|", "2|116.1|39.5", "3|116.1|39.6", "*|0|0||1"});
  SketchOptions shared;
  shared.showPointNo = true;  // set by the other editor
  AreaSketchPage page(rows, shared);
  page.resize(page.sizeHint());
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  auto* fill = page.findChild<QCheckBox*>("Check2_2");
  ASSERT_NE(fill, nullptr);
  EXPECT_FALSE(fill->isChecked());  // the boxes start unticked
  fill->click();
  EXPECT_TRUE(shared.fillArea);
  EXPECT_FALSE(shared.showPointNo);  // every option follows its box
  page.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(scripted.messages.shown.size(), 1);  // the click's redraw reports the bad row once
  page.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(scripted.messages.shown.size(), 1);
}

}  // namespace
