// The check of the coordinate grid's rows: every message in order, the three strengths, the
// questions and their answers.
#include "common/core/coords/grid/GridCheck.h"

#include "support/ScriptedMessages.h"
#include "tests/common/core/GridRowsFixture.h"

#include <gtest/gtest.h>

using namespace coords::grid;

namespace {

// The check as a window runs it: its questions asked and its fault shown through the message service.
bool checkShown(GridRows& rows, int type, int testFlg, int& blocks) {
  // The questions go to the message service while the check runs, and a fault is shown after it
  // has returned. Only the plain yes or no is left for the caller, so tests that need the refusal
  // itself call Check_ZB_Rows directly.
  return ui::shownValue(nullptr, Check_ZB_Rows(rows, type, testFlg, blocks, ui::askOver(nullptr)));
}

// The end row holds the mark, the start elevation, the lower stop elevation, the label and the
// nature.
const QStringList kEnd = {"*", "850", "600", "A", "1"};

struct CheckCase {
  const char* name;
  GridRows rows;
  int type;
  // As the table shows, 0 is the full check, 1 lets missing or equal elevations pass but refuses
  // an empty grid, and 2 also accepts an empty grid, a coordinate that is not a number and a
  // missing end mark.
  int testFlg;
  bool accepted;
  QString message;  // the only message expected ("" for none)
  // The blocks closed by the time the check ended, so 0 where the first block is refused.
  int blocks;
};

// The row count is raised first so that the end row exists when its cells are set. Grid columns
// count from 1 and the list from 0, hence i + 1.
GridRows geo(std::initializer_list<QStringList> points, const QStringList& end = kEnd) {
  GridRows rows = gridRowsOf(points);
  rows.setDataRows(rows.dataRows() + 1);
  for (int i = 0; i < end.size(); ++i) rows.setCell(rows.dataRows(), i + 1, end[i]);
  return rows;
}

// Packed degrees, so 117.3000 means 117°30′. The list only refers to its array, which lives as
// long as the program because the list stands at namespace scope; a local list returned from a
// function would be left dangling.
const std::initializer_list<QStringList> kGeoTriangle = {
    {"1", "117.3000", "39.5000"}, {"2", "117.4000", "39.5000"}, {"3", "117.4000", "39.5500"}};

class GridCheckCases : public testing::TestWithParam<CheckCase> {};

TEST_P(GridCheckCases, Outcome) {
  // A copy is needed because the parameter is const, while the check may write a default nature
  // into the rows.
  CheckCase c = GetParam();
  ScriptedMessages::Guard scripted;
  // No case expects -1, so a count that the check failed to set would show.
  int blocks = -1;
  EXPECT_EQ(checkShown(c.rows, c.type, c.testFlg, blocks), c.accepted);
  // Comparing the whole list also proves that no second message followed the first.
  EXPECT_EQ(scripted.messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
  EXPECT_EQ(blocks, c.blocks);
}

// Most cases change one thing in an otherwise valid triangle, so the message can only come from
// that change. Text lengths count in GBK bytes: four Chinese characters make 8 and pass, five make
// 10 and are refused. A nature of 0.5 reads as 0 and passes, while 1.5 and -1.5 are refused, which
// fits rounding halves to even: 0, 2 and -2.
std::vector<CheckCase> checkCases() {
  const int G = kGeographicType;
  const int P = kPlaneType;
  // The bounds themselves are valid: 70 to 140 for longitude, 0 to 55 for latitude, 1000000 to
  // 10000000 for plane X and 10000000 to 100000000 for plane Y. The refused values lie just
  // outside, such as 69.5959 and 55.0001, one second off in packed degrees. Plane points in
  // accepted cases stay within 5000 of their neighbour, as a longer step would raise a question
  // instead of a plain result.
  return {
      {"empty_full", GridRows(), G, 0, false, "坐标数据不完整...", 0},
      {"empty_flag1", GridRows(), G, 1, false, "坐标数据不完整...", 0},
      {"empty_flag2", GridRows(), G, 2, true, "", 0},
      {"triangle", geo(kGeoTriangle), G, 0, true, "", 1},
      {"no_point_number", geo({{"1", "117.3", "39.5"}, {"", "117.4", "39.5"}, {"3", "117.4", "39.55"}}), G, 0, false,
       "第2行<拐点号>列中必须填写数值...", 0},
      {"blank_point_number_is_not_empty",
       geo({{"1", "117.3", "39.5"}, {" ", "117.4", "39.5"}, {"3", "117.4", "39.55"}}), G, 0, true, "", 1},
      {"two_points", geo({{"1", "117.3", "39.5"}, {"2", "117.4", "39.5"}}), G, 0, false,
       "第3行以上区域拐点个数小于3...", 0},
      {"nature_1_5", geo(kGeoTriangle, {"*", "850", "600", "", "1.5"}), G, 0, false, "第4行<性质>数据填写错误...", 0},
      {"nature_minus_1_5", geo(kGeoTriangle, {"*", "850", "600", "", "-1.5"}), G, 0, false,
       "第4行<性质>数据填写错误...", 0},
      {"nature_text_reads_0", geo(kGeoTriangle, {"*", "850", "600", "", "abc"}), G, 0, true, "", 1},
      {"nature_half_reads_0", geo(kGeoTriangle, {"*", "850", "600", "", "0.5"}), G, 0, true, "", 1},
      {"equal_elevations", geo(kGeoTriangle, {"*", "600", "600", "", "1"}), G, 0, false,
       "第4行<止标高>应小于<起标高>...", 0},
      {"equal_elevations_flag1", geo(kGeoTriangle, {"*", "600", "600", "", "1"}), G, 1, true, "", 1},
      {"equal_elevations_flag2", geo(kGeoTriangle, {"*", "600", "600", "", "1"}), G, 2, true, "", 1},
      {"missing_elevation_flag1", geo(kGeoTriangle, {"*", "", "600", "", "1"}), G, 1, true, "", 1},
      {"point_number_8_bytes", geo({{"一二三四", "117.3", "39.5"}, {"2", "117.4", "39.5"}, {"3", "117.4", "39.55"}}), G,
       0, true, "", 1},
      {"point_number_10_bytes", geo({{"一二三四五", "117.3", "39.5"}, {"2", "117.4", "39.5"}, {"3", "117.4", "39.55"}}),
       G, 0, false, "第1行<拐点号>数据填写超长(>8)...", 0},
      {"not_numeric", geo({{"1", "117.3", "39.5"}, {"2", "117.4", "x"}, {"3", "117.4", "39.55"}}), G, 0, false,
       "第2行<坐标>列必须输入数据值...", 0},
      {"not_numeric_flag2", geo({{"1", "117.3", "39.5"}, {"2", "117.4", "x"}, {"3", "117.4", "39.55"}}), G, 2, true, "",
       1},
      {"longitude_bounds", geo({{"1", "70", "0"}, {"2", "140", "55"}, {"3", "140", "55"}}), G, 0, true, "", 1},
      {"longitude_out", geo({{"1", "69.5959", "39.5"}, {"2", "117.4", "39.5"}, {"3", "117.4", "39.55"}}), G, 0, false,
       "第1行<经度坐标>列数据超范围...", 0},
      {"latitude_out", geo({{"1", "117.3", "39.5"}, {"2", "117.4", "55.0001"}, {"3", "117.4", "39.55"}}), G, 0, false,
       "第2行<纬度坐标>列数据超范围...", 0},
      // Minutes or seconds of 60 and more are refused like any other value out of range.
      {"latitude_minutes_75", geo({{"1", "117.3", "39.5"}, {"2", "117.4", "39.7559"}, {"3", "117.4", "39.55"}}), G, 0,
       false, "第2行<纬度坐标>列数据超范围...", 0},
      {"longitude_seconds_60", geo({{"1", "117.3060", "39.5"}, {"2", "117.4", "39.5"}, {"3", "117.4", "39.55"}}), G, 0,
       false, "第1行<经度坐标>列数据超范围...", 0},
      {"minutes_seconds_59", geo({{"1", "117.5959", "39.5959"}, {"2", "117.4", "39.5"}, {"3", "117.4", "39.55"}}), G, 0,
       true, "", 1},
      {"plane_bounds", geo({{"1", "1000000", "10000000"}, {"2", "1000000", "10004000"}, {"3", "1003000", "10004000"}}),
       P, 0, true, "", 1},
      {"plane_x_upper_bound",
       geo({{"1", "10000000", "100000000"}, {"2", "9999000", "100000000"}, {"3", "9999000", "99999000"}}), P, 0, true,
       "", 1},
      {"plane_x_out", geo({{"1", "999999.99", "38500000"}}), P, 0, false, "第1行<X_坐标>列数据超范围...", 0},
      {"plane_y_out", geo({{"1", "4400000", "100000000.01"}}), P, 0, false, "第1行<Y_坐标>列数据超范围...", 0},
      {"plane_5000_apart",
       geo({{"1", "4400000", "38500000"}, {"2", "4405000", "38500000"}, {"3", "4405000", "38503000"}}), P, 0, true, "",
       1},
      {"no_end_mark", gridRowsOf(kGeoTriangle), G, 0, false, "最后一个区域没有结束标记...", 0},
      {"no_end_mark_flag2", gridRowsOf(kGeoTriangle), G, 2, true, "", 0},
      {"star_with_blanks", geo(kGeoTriangle, {" * ", "850", "600", "", "1"}), G, 0, true, "", 1},
  };
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, GridCheckCases, testing::ValuesIn(checkCases()),
                         [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(GridCheck, QuestionsGoOnOnYesAndStopOnNo) {
  // The second point is 5000.01 from the first. Exactly 5000 passes without a question, as the
  // case plane_5000_apart shows.
  const GridRows far =
      geo({{"1", "4400000", "38500000"}, {"2", "4405000.01", "38500000"}, {"3", "4405000", "38503000"}});
  // Equal neighbours raise the question for plane coordinates; the case longitude_bounds has two
  // equal geographic points and passes without one.
  const GridRows same = geo({{"1", "4400000", "38500000"}, {"2", "4400000", "38500000"}, {"3", "4401000", "38503000"}});
  const GridRows noElevation = geo(kGeoTriangle, {"*", "", "", "", "1"});
  struct Case {
    GridRows rows;
    int type;
    QString question;
  } cases[] = {{far, kPlaneType, "第2行区域坐标填写不合理(与上点相差超过5000米),继续?"},
               {same, kPlaneType, "第2行区域坐标填写不合理(与上点相同),继续?"},
               {noElevation, kGeographicType, "第4行<标高>数据不全,继续?"}};
  for (Case& c : cases) {
    for (ui::MsgAnswer answer : {ui::MsgAnswer::Yes, ui::MsgAnswer::No}) {
      ScriptedMessages::Guard scripted;
      scripted.messages.answers = {answer};
      // Each answer gets its own copy, so that changes made by the first run cannot reach the
      // second.
      GridRows rows = c.rows;
      int blocks = -1;
      EXPECT_EQ(checkShown(rows, c.type, 0, blocks), answer == ui::MsgAnswer::Yes);
      // This must stop the test on failure, because the next lines read the first message.
      ASSERT_EQ(scripted.messages.shown.size(), 1);
      EXPECT_EQ(scripted.messages.shown[0].text, c.question);
      EXPECT_EQ(scripted.messages.shown[0].title, "警告");
      EXPECT_EQ(scripted.messages.shown[0].buttons, ui::MsgButtons::YesNo);
    }
  }
}

TEST(GridCheck, FaultsAreErrorsAndStopAtTheFirst) {
  ScriptedMessages::Guard scripted;
  GridRows rows = geo(kGeoTriangle);
  // The triangle and its end row fill rows 1 to 4. Rows 5 and 6 get point numbers but no
  // coordinates, so both are faulty, yet only row 5 may be reported.
  rows.setDataRows(8);  // a second block with empty rows
  rows.setCell(5, ColPointNo, "1");
  rows.setCell(6, ColPointNo, "2");
  int blocks = -1;
  EXPECT_FALSE(checkShown(rows, kGeographicType, 0, blocks));
  ASSERT_EQ(scripted.messages.shown.size(), 1);
  EXPECT_EQ(scripted.messages.shown[0].text, "第5行<坐标>列必须输入数据值...");
  EXPECT_EQ(scripted.messages.shown[0].title, "错误");
  EXPECT_EQ(scripted.messages.shown[0].icon, ui::MsgIcon::Warning);
  EXPECT_EQ(blocks, 1);  // the blocks closed before the fault
}

TEST(GridCheck, HandsTheFaultBackWithoutShowingIt) {
  ScriptedMessages::Guard scripted;
  GridRows rows = geo(kGeoTriangle);
  rows.setCell(2, ColX, "abc");
  int blocks = -1;
  // A fault must come back as the refusal and not be put as a question, so any call fails the
  // test. The No is there only because the lambda has to return an answer.
  const ui::Ask neverAsked = [](const ui::Message& m) {
    ADD_FAILURE() << m.text.toStdString();
    return ui::MsgAnswer::No;
  };
  const ui::Refusable<bool> checked = Check_ZB_Rows(rows, kGeographicType, 0, blocks, neverAsked);
  EXPECT_FALSE(checked.value);
  // The refusal is dereferenced below, so the test must end here if there is none.
  ASSERT_TRUE(checked.refusal);
  EXPECT_EQ(checked.refusal->text, "第2行<坐标>列必须输入数据值...");
  EXPECT_EQ(checked.refusal->buttons, ui::MsgButtons::Ok);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

TEST(GridCheck, WithoutAnAskEachQuestionTakesItsDefaultYes) {
  // The first two points are equal, which would normally raise the question. With an empty Ask it
  // counts as answered with Yes, so a caller that needs a real decision has to pass one.
  GridRows rows = geo({{"1", "4400000", "38500000"}, {"2", "4400000", "38500000"}, {"3", "4401000", "38501000"}});
  int blocks = -1;
  const ui::Refusable<bool> checked = Check_ZB_Rows(rows, kPlaneType, 0, blocks, ui::Ask());
  EXPECT_TRUE(checked.value);
  EXPECT_FALSE(checked.refusal);
}

TEST(GridCheck, ANoToAQuestionRefusesWithoutAFault) {
  GridRows rows = geo({{"1", "4400000", "38500000"}, {"2", "4400000", "38500000"}, {"3", "4401000", "38501000"}});
  int blocks = -1;
  const ui::Refusable<bool> checked =
      Check_ZB_Rows(rows, kPlaneType, 0, blocks, [](const ui::Message&) { return ui::MsgAnswer::No; });
  // False without a refusal is how a caller tells a No from a fault: the user has already seen the
  // question, and there is nothing more to show.
  EXPECT_FALSE(checked.value);
  EXPECT_FALSE(checked.refusal);
}

TEST(GridCheck, FirstPointIsNotComparedWithThePreviousBlock) {
  ScriptedMessages::Guard scripted;
  GridRows rows = geo({{"1", "4400000", "38500000"}, {"2", "4401000", "38500000"}, {"3", "4401000", "38501000"}});
  const int end = rows.dataRows();
  rows.setDataRows(end + 4);
  // The first point here equals the last point of the block before. Comparing across the end row
  // would raise the question about equal points, so the comparison has to start anew with each
  // block.
  const QStringList second[] = {
      {"4", "4401000", "38501000"}, {"5", "4402000", "38501000"}, {"6", "4402000", "38502000"}, kEnd};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < second[i].size(); ++c) rows.setCell(end + 1 + i, c + 1, second[i][c]);
  int blocks = 0;
  EXPECT_TRUE(checkShown(rows, kPlaneType, 0, blocks));
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_EQ(blocks, 2);
}

TEST(GridCheck, EmptyNatureBecomesOne) {
  ScriptedMessages::Guard scripted;
  // A lone blank counts as empty for the nature, whereas a blank point number in the table above
  // counts as filled in.
  GridRows rows = geo(kGeoTriangle, {"*", "850", "600", "", " "});
  int blocks = 0;
  EXPECT_TRUE(checkShown(rows, kGeographicType, 0, blocks));
  // The default lands in the caller's rows, here in the end row of the triangle.
  EXPECT_EQ(rows.cell(4, ColNature), "1");
}

TEST(GridCheck, PackedDegreesAndDistance) {
  EXPECT_DOUBLE_EQ(Get_Divi_Degree(""), 0);
  EXPECT_DOUBLE_EQ(Get_Divi_Degree("117"), 117);
  // The digits after the point are read by position, so 3 stands for 30 minutes: 117 + 30/60 =
  // 117.5.
  EXPECT_DOUBLE_EQ(Get_Divi_Degree("117.3"), 117.5);
  // The conversion does not check ranges: 75 minutes and 99 seconds simply add up to 39 + 1.25 +
  // 0.0275 = 40.2775. Refusing them is left to Check_ZB_Rows.
  EXPECT_DOUBLE_EQ(Get_Divi_Degree("39.7599"), 39 + 75.0 / 60 + 99.0 / 3600);
  // Digits after the seconds are cut off, not rounded, so 2599 gives 25 seconds and not 26.
  EXPECT_DOUBLE_EQ(Get_Divi_Degree("117.302599"), 117 + 30.0 / 60 + 25.0 / 3600);
  EXPECT_DOUBLE_EQ(Point_Dist(0, 0, 3, 4), 5);
  EXPECT_DOUBLE_EQ(Point_Dist(3, 4, 0, 0), 5);
}

}  // namespace
