/*
 * Exercises calculations behind the map window with plain values, opening no window, database or
 * map library. Most tests feed literal inputs through one function and compare the result exactly
 * or within a small tolerance; the larger ones walk a table of cases and print the case on
 * failure. State carries over in two places: the tool test keeps one counter array through all its
 * clicks, and the line-reading test continues from the position its first call returned.
 */
#include "veltrane/map/FocusView.h"
#include "veltrane/map/MeasureText.h"
#include "veltrane/map/QueryToolSwitch.h"
#include "veltrane/map/ScrollMap.h"
#include "veltrane/map/TypedCoords.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryToolSwitchTest, ClicksSwitchToolsOnAndOffAsTheCountersSay) {
  std::array<int, 5> counters{2, 2, 2, 2, 2};
  struct Step {
    mapwindow::QueryTool tool;
    bool on;
  };
  // The order matters because all steps share the counters. The fourth click returns PointSeek
  // from 3 to 2, so the fifth takes it to 3 and reports on; left at 3, it would reach 4 and report
  // off.
  const Step steps[] = {
      {mapwindow::QueryTool::PointSeek, true},   // 3
      {mapwindow::QueryTool::PointSeek, false},  // 4 → back to 2
      {mapwindow::QueryTool::PointSeek, true},   // 3
      {mapwindow::QueryTool::RadiusSeek, true},  // point query's counter back to 2
      {mapwindow::QueryTool::PointSeek, true},   // on again after another tool
      {mapwindow::QueryTool::DistrictSeek, true}, {mapwindow::QueryTool::DistrictSeek, false},
  };
  for (const Step& step : steps) EXPECT_EQ(mapwindow::clickQueryTool(counters, step.tool), step.on) << int(step.tool);
  EXPECT_EQ(counters, (std::array<int, 5>{2, 2, 2, 2, 2}));  // every tool at rest again
}

TEST(FocusViewTest, TheReturnViewIsThreeTimesTheFigureAboutItsCentre) {
  const mapwindow::FocusView view = mapwindow::focusViewOf({1000, 500, 3000, 1500, false});  // 2 km by 1 km
  EXPECT_DOUBLE_EQ(view.centerX, 2000);
  EXPECT_DOUBLE_EQ(view.centerY, 1000);
  // The order is left, top, right, bottom, with y growing upwards: 2000 ∓ 3000 gives -1000 and
  // 5000, 1000 ± 1500 gives 2500 and -500.
  EXPECT_EQ(view.rect, (std::array<double, 4>{-1000, 2500, 5000, -500}));  // 6 km by 3 km
}

TEST(MeasureTextTest, LengthsAndAreasShowThreeDecimals) {
  EXPECT_EQ(MeasureText::kilometres(1234.5678), "1.235公里");
  EXPECT_EQ(MeasureText::squareKilometres(2500000), "2.500平方公里");
  EXPECT_EQ(MeasureText::squareKilometres(1200000 + 300000), "1.500平方公里");
  EXPECT_EQ(MeasureText::squareKilometres(0), "0.000平方公里");
  // A selected length below one kilometre has no leading zero, while the area text above keeps it.
  EXPECT_EQ(MeasureText::selectedLength(500), ".500公里");
  EXPECT_EQ(MeasureText::selectedLength(12500), "12.500公里");
}

TEST(ScrollMapTest, StepsMoveByAFifthAndStopAtThePlaneMapsEdge) {
  const mapengine::MapRect visible{0, 0, 100, 50, false};
  const mapengine::MapRect full{-200, -200, 200, 200, false};
  struct Case {
    int dir;
    mapengine::MapPoint centre;
    int code;
    bool moves;
    mapengine::MapPoint expected;
    double scale;
  };
  // With a step of 0.2, the 100 by 50 view moves 20 across and 10 up or down, and direction 8 does
  // both: (50, 25) becomes (30, 15). Directions 9 and 10 keep the centre and multiply or divide
  // the scale by 0.8. From x = 190 a step right would reach 210, past the edge at 200.
  const Case cases[] = {
      {3, {50, 25}, 0, true, {70, 25}, 1000},
      {1, {50, 25}, 0, true, {50, 35}, 1000},
      {8, {50, 25}, 0, true, {30, 15}, 1000},
      {9, {50, 25}, 0, true, {50, 25}, 800},
      {10, {50, 25}, 0, true, {50, 25}, 1250},
      {3, {190, 25}, 0, false, {}, 0},           // would leave the plane map: refused whole
      {3, {190, 25}, 1, true, {210, 25}, 1000},  // a projected map of 400 units is not limited
      {3, {250, 25}, 0, true, {270, 25}, 1000},  // a centre already outside may move
  };
  for (const Case& c : cases) {
    const auto step = mapwindow::ScrollMap(c.dir, 0.2, visible, c.centre, 1000, full, c.code);
    ASSERT_EQ(step.has_value(), c.moves) << c.dir;
    // A refused step has no value to read, so the expected centre and scale of such a case are
    // placeholders that are not compared.
    if (!step) continue;
    EXPECT_DOUBLE_EQ(step->centre.x, c.expected.x) << c.dir;
    EXPECT_DOUBLE_EQ(step->centre.y, c.expected.y) << c.dir;
    EXPECT_DOUBLE_EQ(step->scale, c.scale) << c.dir;
  }
}

TEST(TypedCoordsTest, TheChecksSayWhatIsWrongWithTheLines) {
  struct Case {
    const char* text;
    bool buffer;
    bool ok;
    const char* message;
    const char* list;
  };
  // The expected list is a count followed by number, x and y for each point, every item ending in
  // a comma. Lines without numbers are numbered in sequence and blank lines are skipped, but once
  // the first line carries a number, a later line without one is an error. The lower limit of 70
  // is itself accepted. Empty text fails without a message.
  const Case cases[] = {
      {"1,117.3000,39.5400\r\n2,117.3100,39.5400\r\n3,117.3100,39.5300\r\n", false, true, "",
       "3,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,"},
      {"117.3,39.54\r\n\r\n117.31,39.54\r\n", false, true, "", "2,1,117.3,39.54,2,117.31,39.54,"},
      {"117.3,39.54\r\n117.31,39.54", false, true, "", "1,1,117.3,39.54,"},                // last line unterminated
      {"117.3,39.54\r\n117.31,39.54", true, true, "", "2,1,117.3,39.54,2,117.31,39.54,"},  // buffer completes it
      {"1,2,3,4\r\n", false, false, "输入坐标格式错!", ""},
      {"1,abc,39.5\r\n", false, false, "输入坐标有非法字符!", ""},
      {"69.5,39.5\r\n", false, false, "输入坐标数据值出范围!", ""},
      {"70,39.5\r\n", false, true, "", "1,1,70,39.5,"},
      {"1,99.5,39.5\r\n2,100.5,39.5\r\n", false, false, "第 2行数值异常,请确认!", ""},
      {"1,117.3,39.54\r\n117.31,39.54\r\n", false, false, "第 2行坐标有非法字符!", ""},
      {"", false, false, "", ""},
  };
  for (const Case& c : cases) {
    QString text = QString::fromUtf8(c.text);
    const TypedCoords::CheckResult result = TypedCoords::Check_Input_Coords(text, c.buffer);
    EXPECT_EQ(result.ok, c.ok) << c.text;
    EXPECT_EQ(result.message, QString::fromUtf8(c.message)) << c.text;
    EXPECT_EQ(result.list, QString::fromUtf8(c.list)) << c.text;
  }
}

TEST(TypedCoordsTest, VerticesComeFromDegreesOrThePlaneAndMixedPointsAreLeftOut) {
  // Degrees are packed as degrees.minutes-seconds, so 117.3000 is 117°30'00", or 117.5. The second
  // point pairs a degree-sized 5 with 20000 and is dropped, leaving two of three.
  const auto points = TypedCoords::vertices(QStringLiteral("3,1,117.3000,39.3000,2,5,20000,3,117.3100,39.3000,"));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 117.5, 1e-9);
  EXPECT_NEAR(points[0].y, 39.5, 1e-9);
  // In a plane pair the longitude comes from the second number, unlike a degree pair, where it
  // comes first.
  const auto plane = TypedCoords::vertices(QStringLiteral("1,1,4400000,20500000,"));
  ASSERT_EQ(plane.size(), 1u);
  EXPECT_NEAR(plane[0].x, 117, 1e-6);
}

TEST(TypedCoordsTest, GetLineDataSkipsShortLinesAndEndsWithoutATerminatedLine) {
  const QString text = QStringLiteral("\r\n1\r\n117.3,39.5\r\ntail");
  QString line = QStringLiteral("unchanged");
  // Lines end at the carriage return, so the line feed of the previous break stays in front of the
  // result, and a comma is appended.
  const int next = TypedCoords::Get_LineData(text, 1, line);
  EXPECT_EQ(line, "\n117.3,39.5,");
  // Only "tail" remains, without a line end: the result is -1 and the line is emptied. A start
  // beyond the text also gives -1 but leaves the line as it was, so callers must go by the return
  // value.
  EXPECT_EQ(TypedCoords::Get_LineData(text, next, line), -1);
  EXPECT_EQ(line, "");
  line = QStringLiteral("unchanged");
  EXPECT_EQ(TypedCoords::Get_LineData(text, 100, line), -1);
  EXPECT_EQ(line, "unchanged");
}

}  // namespace
