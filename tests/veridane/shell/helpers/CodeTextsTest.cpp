// Code texts from the login caches and the region table, and field values to and from edit boxes.
#include "support/Reads.h"
#include "support/TempProgramFolder.h"
#include "veridane/shell/VeridaneState.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace veridane;

namespace {

// Checks the way from stored codes to shown texts and from edit box texts back to field values.
// SetUp refills both caches before each test, so lookups depend only on these few rows, and only
// the region test opens a database. Cached names are padded to 20 characters as in a fixed-width
// field, which shows where a helper trims and where it keeps the blanks. Entries of the dictionary
// cache with code 0 hold the name of their group and are not choices.
class CodeTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    state.gMineralCache = {{1, 101, QStringLiteral("煤").leftJustified(20)},
                           {2, 301, QStringLiteral("铁").leftJustified(20)}};
    state.gDicCache = {
        {1, 0, QStringLiteral("经济类型").leftJustified(20)}, {1, 110, QStringLiteral("国有").leftJustified(20)},
        {1, 120, QStringLiteral("集体").leftJustified(20)},   {5, 0, QStringLiteral("部门代码").leftJustified(20)},
        {5, 1, QStringLiteral("国土部门").leftJustified(20)}, {6, 0, QStringLiteral("开采方式").leftJustified(20)}};
  }
  VeridaneState state;
};

TEST_F(CodeTexts, DisplayTextsByFieldName) {
  // The fallback for an unknown code depends on the field: 矿种 says 未知, 项目类型 returns the code
  // itself, and dictionary fields give an empty text. Dictionary codes must match as written, so
  // 0120 does not find 120. Decimal degrees are split up: 0.5125 × 60 is 30.75 minutes, and 0.75 ×
  // 60 is 45 seconds.
  const char* const cases[][3] = {
      {"开采主矿种", "11034", "石油天然气"},
      {"开采主矿种", "301", "铁"},
      {"矿种", "999", "未知"},
      {"项目类型", "1060", "转让"},
      {"项目类型", "1070", "注销"},
      {"项目类型", "1090", "1090"},
      {"项目类型", "20", "变更"},
      {"项目类型", "100", "100"},
      {"项目类型", "", ""},
      {"委托办理", "", "否"},
      {"委托办理", "2", "是"},
      {"国内国外", "", "自营"},
      {"缴费状态", "1", "已缴"},
      {"经济类型", "120", "集体"},
      {"经济类型", "0120", ""},
      {"主管部门", "1", "国土部门"},
      {"开采方式", "1", ""},
      {"没有的字段", "1", ""},
      {"东经起", "114.5125", "114°30′45″"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readValue(Code_To_Text(state, QString::fromUtf8(c[0]), QString::fromUtf8(c[1]))), QString::fromUtf8(c[2]))
        << c[0] << " " << c[1];
}

TEST_F(CodeTexts, RegionNamesAreLookedUpWithTheCodeBound) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  state.gMainConn = std::make_unique<db::Connection>();
  ASSERT_TRUE(state.gMainConn->openFile(folder.filePath(QStringLiteral("采矿权.SYS"))).ok);
  // Emptying the table in the temporary copy leaves one known row, so the results do not depend on
  // the staged data.
  ASSERT_TRUE(state.gMainConn->execute("delete from 行政区代码").ok);
  ASSERT_TRUE(state.gMainConn->insertRow("行政区代码", {"代码", "名称"}, {"110000", "北京市"}).ok);
  EXPECT_EQ(readValue(Code_To_Text(state, "所在行政区", "110000")), "北京市");
  // The quoted text would match every row if it were spliced into the SQL; bound as a value it
  // matches none. 999999 is well formed but has no row.
  for (const char* bad : {"", "abc", "1' or '1'='1", "999999"})
    EXPECT_EQ(readValue(Code_To_Text(state, "所在行政区", QString::fromUtf8(bad))), "") << bad;
}

TEST_F(CodeTexts, ComboListsFromTheCaches) {
  // Group 1 lists code and padded name, while group 5 lists the trimmed name alone. Group 6 holds
  // only its heading and so gives no items.
  EXPECT_EQ(comboDicItems(state, 1, false), (QStringList{"110. " + QStringLiteral("国有").leftJustified(20),
                                                         "120. " + QStringLiteral("集体").leftJustified(20)}));
  EXPECT_EQ(comboDicItems(state, 5, false), QStringList{"国土部门"});
  EXPECT_TRUE(comboDicItems(state, 6, false).isEmpty());
  // With the flag set the list comes from the mineral cache, which has two entries; no dictionary
  // entry has group 0.
  EXPECT_EQ(comboDicItems(state, 0, true).size(), 2);
  EXPECT_EQ(GetMineralName2(state.gMineralCache, 101), "煤");
  EXPECT_EQ(GetMineralName2(state.gMineralCache, 7), "");
  EXPECT_EQ(Make_Level_Filter("130000 河北省", true), "Left(许可证号, 6)='130000'");
  EXPECT_EQ(Make_Level_Filter("130000 河北省", false), "");
}

TEST_F(CodeTexts, FieldValuesToAndFromEditBoxes) {
  EXPECT_EQ(Field_Show_Text(5, QVariant(QStringLiteral(".5"))), "0.5");
  EXPECT_EQ(Field_Show_Text(3, QVariant()), "");
  EXPECT_EQ(Field_Show_Text(7, QDate(2007, 3, 5)), "2007/3/5");
  // 1899-12-30 is day zero of OLE dates, so it stands for no date and is shown as blank.
  EXPECT_EQ(Field_Show_Text(7, QDate(1899, 12, 30)), "");
  EXPECT_EQ(Field_Show_Text(202, QStringLiteral("abc")), "abc");
  EXPECT_EQ(Field_Show_Text(11, true), "");

  // An empty box saves Null, but a single blank counts as a number and saves 0. Numbers are read
  // up to the first character that does not fit, and a date with month 13 becomes Null.
  // Kind::Empty is distinct from Null.
  EXPECT_EQ(Field_Save_Value(3, "").kind, SavedValue::Kind::Null);
  EXPECT_EQ(Field_Save_Value(3, " ").value.toDouble(), 0);
  EXPECT_EQ(Field_Save_Value(5, "12abc").value.toDouble(), 12);
  EXPECT_EQ(Field_Save_Value(7, "2007/13/01").kind, SavedValue::Kind::Null);
  EXPECT_EQ(Field_Save_Value(7, "2007/12/01").value.toDate(), QDate(2007, 12, 1));
  EXPECT_EQ(Field_Save_Value(11, "x").kind, SavedValue::Kind::Empty);
}

}  // namespace
