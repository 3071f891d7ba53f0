/*
 * Checks the helpers that the record checks share: classifying points, looking up codes,
 * validating the area grid and preselecting combo entries. The lookups are plain calls with values
 * at the edges of what they accept. The grid tests build their rows with gridOf and pass them to
 * Check_Area_Grid, while a ScriptedMessages guard supplies the answers and records the messages.
 * That guard has to exist and hold its answers before the check is called. The combo tests cover
 * the search for an entry first and then its effect on a real widget.
 */
#include "support/ScriptedMessages.h"

#include "common/core/helpers/StatFormats.h"
#include "veridane/checks/CheckHelpers.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/ComboData.h"

#include <gtest/gtest.h>
#include <QComboBox>

using namespace veridane;

using namespace checks;

// Kind 1 is a pair in degrees, longitude first, and kind 2 a plane pair, northing first. 0 means
// neither, as for a longitude of 70 or an easting of nine digits.
TEST(CheckHelpers, PointKinds) {
  EXPECT_EQ(Get_Point_Kind(70, 30), 0);
  EXPECT_EQ(Get_Point_Kind(113.5, 30.2), 1);
  EXPECT_EQ(Get_Point_Kind(3500000, 38500000), 2);
  EXPECT_EQ(Get_Point_Kind(3500000, 100000000), 0);
}

// The text must match exactly: a leading blank already gives 0, the result for an unknown or empty
// text.
TEST(CheckHelpers, AcquisitionCodes) {
  EXPECT_EQ(Get_qdfs("探矿权转采矿权"), 1);
  EXPECT_EQ(Get_qdfs("竞争出让"), 2);
  EXPECT_EQ(Get_qdfs("协议出让"), 3);
  EXPECT_EQ(Get_qdfs("无偿"), 4);
  EXPECT_EQ(Get_qdfs(" 无偿"), 0);
  EXPECT_EQ(Get_qdfs(""), 0);
}

// Membership follows no numeric range: 19 and 210 belong to the list while 20 does not, so a
// comparison with a limit cannot replace it.
TEST(CheckHelpers, UpperLevelLists) {
  EXPECT_TRUE(Is_Upper_Mineral(52404));
  EXPECT_FALSE(Is_Upper_Mineral(52405));
  EXPECT_TRUE(Is_Upper_Mineral(320015));
  EXPECT_FALSE(Is_Upper_Mineral(320016));
  EXPECT_FALSE(Is_Upper_EcoType(20));
  EXPECT_TRUE(Is_Upper_EcoType(19));
  EXPECT_TRUE(Is_Upper_EcoType(210));
  EXPECT_FALSE(Is_Upper_EcoType(6));
}

TEST(CheckHelpers, TrimDotDropsOnePoint) {
  EXPECT_EQ(strings::Trim_Dot("."), "");
  EXPECT_EQ(strings::Trim_Dot("a.."), "a.");
  EXPECT_EQ(strings::Trim_Dot("a"), "a");
  EXPECT_EQ(strings::Trim_Dot(""), "");
}

namespace {

using coords::grid::GridRows;

// A grid from rows of cells 1 to 5 ("" for an empty cell).
GridRows gridOf(const QList<QStringList>& rows) {
  // The lists count from 0 and the grid cells from 1. A row with fewer than five texts leaves its
  // remaining cells unset.
  GridRows grid;
  grid.setDataRows(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) grid.setCell(r + 1, c + 1, rows[r][c]);
  return grid;
}

// A vertex with a number but blank coordinates. Accepted cases use it, so this check does not
// insist on coordinates.
const QStringList kPoint{"1", "", ""};

}  // namespace

// A row with a star in its first cell closes the ring above it; its cells 2 and 3 hold the
// elevations and cell 5 the nature. Two points followed by a star in row 3 are refused with that
// row number. An empty point number is a fault, a single blank still counts as a vertex. The limit
// of 8 is in bytes, so five Chinese characters make 10 and fail while eight ASCII characters pass.
TEST(CheckHelpers, AreaGridFaultsAndAnswers) {
  struct Case {
    const char* what;
    QList<QStringList> rows;
    QList<ui::MsgAnswer> answers;
    bool accepted;
    QStringList messages;
  };
  const QStringList ringEnd{"*", "100", "50", "", "1"};
  const Case cases[] = {
      {"an empty grid", {}, {}, true, {}},
      {"a ring of two points", {kPoint, kPoint, ringEnd}, {}, false, {"第3行以上区域拐点个数小于3..."}},
      {"an empty point number", {kPoint, {"", "1", "2"}}, {}, false, {"第2行<拐点号>列中必须填写数值..."}},
      {"a blank point number is a vertex", {{" "}, kPoint, kPoint, ringEnd}, {}, true, {}},
      {"nature 2", {kPoint, kPoint, kPoint, {"*", "1", "0", "", "2"}}, {}, false, {"第4行<性质>数据填写错误..."}},
      {"nature -2", {kPoint, kPoint, kPoint, {"*", "1", "0", "", "-2"}}, {}, false, {"第4行<性质>数据填写错误..."}},
      {"nature 0 and 1.4",
       {kPoint, kPoint, kPoint, {"*", "1", "0", "", "0"}, kPoint, kPoint, kPoint, {" * ", "1", "0", "", "1.4"}},
       {},
       true,
       {}},
      {"elevations missing, No",
       {kPoint, kPoint, kPoint, {"*", "", "0", "", "1"}},
       {ui::MsgAnswer::No},
       false,
       {"第4行<标高>数据不全,继续?"}},
      {"elevations missing, Yes",
       {kPoint, kPoint, kPoint, {"*", "", "0", "", "1"}, kPoint},
       {ui::MsgAnswer::Yes},
       true,
       {"第4行<标高>数据不全,继续?"}},
      {"a point number of 10 bytes", {{"一二三四五"}}, {}, false, {"第1行<拐点号>数据填写超长(>8)..."}},
      {"eight ASCII characters", {{"12345678"}}, {}, true, {}},
  };
  for (const Case& c : cases) {
    ScriptedMessages::Guard guard;
    // Answers are handed out only where the check asks: No at the missing elevations refuses the
    // grid, Yes lets it go on.
    guard.messages.answers.assign(c.answers.begin(), c.answers.end());
    GridRows grid = gridOf(c.rows);
    EXPECT_EQ(Check_Area_Grid(grid, 2), c.accepted) << c.what;
    EXPECT_EQ(guard.messages.texts(), c.messages) << c.what;
    // The question carries the warning title and plain faults the error title, told apart by the
    // buttons.
    for (const ui::Message& m : guard.messages.shown)
      EXPECT_EQ(m.title, m.buttons == ui::MsgButtons::YesNo ? u"警告" : u"错误") << c.what;
  }
}

TEST(CheckHelpers, AreaGridFillsAnEmptyNature) {
  ScriptedMessages::Guard guard;
  GridRows grid = gridOf({kPoint, kPoint, kPoint, {"*", "1", "0", "", " "}});
  EXPECT_TRUE(Check_Area_Grid(grid, 2));
  // The check writes into the grid it is given: a blank nature becomes "1". A caller that checks a
  // copy would lose this value.
  EXPECT_EQ(grid.cell(4, 5), "1");
}

// A code is searched for as the code with its dot, anywhere in an entry, and the first hit wins.
// Plain entries match on a part of their text, and an empty or unknown value gives -1.
TEST(CheckHelpers, ComboEntryForPlainAndCodeNameEntries) {
  const QStringList codes{"11. 国有独资", "1. 国有", "2. 集体"};
  EXPECT_EQ(comboEntryFor(codes, "1"), 0);  // "11. " comes first and also holds "1. "
  EXPECT_EQ(comboEntryFor(codes, "2"), 2);
  EXPECT_EQ(comboEntryFor({"0. 其他", "甲0"}, "0"), 1);  // 0 never picks a code-name entry
  EXPECT_EQ(comboEntryFor(codes, ""), -1);
  EXPECT_EQ(comboEntryFor({"地下开采", "露天开采"}, "露天"), 1);
  EXPECT_EQ(comboEntryFor(codes, "9"), -1);
}

TEST(CheckHelpers, SetComboDataShowsAnUnlistedValueOnlyWhenTyped) {
  QComboBox editable;
  editable.setEditable(true);
  editable.addItems({"1. 国有", "2. 集体"});
  Set_Combo_Data(&editable, "乙");
  EXPECT_EQ(editable.currentIndex(), -1);
  EXPECT_EQ(editable.currentText(), "乙");
  Set_Combo_Data(&editable, "2");
  EXPECT_EQ(editable.currentIndex(), 1);
  QComboBox list;
  list.addItems({"1. 国有", "2. 集体"});
  // Selecting an entry first makes the -1 below meaningful: an unlisted value has to remove the
  // old selection, or the box would go on showing a value the record does not have.
  list.setCurrentIndex(0);
  Set_Combo_Data(&list, "乙");
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(list.currentText(), "");
}
