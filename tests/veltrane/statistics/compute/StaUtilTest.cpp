// The statistics helpers: the own-level condition, the display texts of coded columns, the matching
// of superseded licence numbers and the mineral classes.
#include "veltrane/statistics/compute/StaUtil.h"

#include <gtest/gtest.h>

using namespace stats;

// The condition holds only a placeholder, and the prefix travels as its one parameter, so the two
// must be passed on together. The prefix is the start of the unit code cut to the length, with one
// exception: 010000 becomes 100000, hence "10" and not "01" for length 2. A null prefix in the
// table marks the switched-off filter, which must add nothing to a query.
TEST(StaUtil, LevelFilterBindsTheAuthorityPrefix) {
  const struct {
    const char* unitCode;
    bool on;
    int length;
    const char* condition;
    const char* prefix;
  } cases[] = {
      {"410000 河南省", true, 6, "Left(许可证号, 6)=?", "410000"},
      {"410000 河南省", true, 2, "Left(许可证号, 2)=?", "41"},
      {"010000 部", true, 6, "Left(许可证号, 6)=?", "100000"},
      {"010000 部", true, 2, "Left(许可证号, 2)=?", "10"},
      {"41'000 x", true, 6, "Left(许可证号, 6)=?", "41'000"},  // bound, never pasted
      {"410000 河南省", false, 6, "", nullptr},
  };
  for (const auto& c : cases) {
    const LevelFilter f = Make_Level_Filter(QString::fromUtf8(c.unitCode), c.on, c.length);
    EXPECT_EQ(f.condition, QString::fromUtf8(c.condition)) << c.unitCode;
    if (c.prefix) {
      ASSERT_EQ(f.params.size(), 1);
      EXPECT_EQ(f.params[0].toString(), QString::fromUtf8(c.prefix));
      EXPECT_EQ(f.andClause(), QStringLiteral(" and ") + f.condition);
    } else {
      EXPECT_TRUE(f.params.isEmpty());
      EXPECT_EQ(f.andClause(), QString());
    }
  }
}

TEST(StaUtil, FieldValueTextChoosesTheConversionByColumn) {
  // The entry with code 0 carries the name of its group. Some names are padded with blanks, which
  // the display text must not show.
  const std::vector<glossary::DicEntry> dic{{1, 0, "经济类型"},   {1, 110, "国有企业            "},
                                            {1, 120, "集体企业"}, {9, 0, "部门代码"},
                                            {9, 5, "国土部门"},   {11, 0, "勘查阶段"},
                                            {11, 2, "详查"},      {12, 0, "地质调查"},
                                            {12, 3, "区调"}};
  const std::vector<glossary::MineralCode> minerals{{70010, 11001, "煤                  "}};
  const glossary::CodeCaches caches{dic, minerals};
  // Unknown values end differently by column: a mineral gives 未知, a glossary column an empty text,
  // and 项目类型 the value itself. Glossary codes are not matched as numbers, so "0110" finds nothing
  // although "110" does. 11034 gets its name although the mineral cache here lacks it.
  const struct {
    const char* field;
    const char* value;
    const char* text;
  } cases[] = {
      {"东经起", "116.5", "116°30′00″"},
      {"北纬止", "", "0°00′00″"},
      {"开采主矿种", "11001", "煤"},
      {"开采矿种", "11034", "石油天然气"},
      {"矿种代码", "99999", "未知"},
      {"项目类型", "1030", "延续"},
      {"项目类型", "30", "延续"},
      {"项目类型", "1000", "已登记"},
      {"项目类型", "1050", "1050"},
      {"项目类型", "105", "105"},
      {"项目类型", "ab", "ab"},
      {"国内国外", "1", "涉外"},
      {"勘查开采", "0", "勘查"},
      {"缴费状态", "", "待缴"},
      {"委托办理", "", "否"},
      {"委托办理", "2", "是"},
      {"经济类型", "110", "国有企业"},
      {"经济类型", "0110", ""},
      {"经济类型", "130", ""},
      {"主管部门", "5", "国土部门"},
      {"工作类别", "3", "区调"},
      {"原勘查程度", "2", "详查"},
      {"无此类别", "1", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Field_Value_Text(QString::fromUtf8(c.field), QString::fromUtf8(c.value), caches),
              QString::fromUtf8(c.text))
        << c.field << " " << c.value;
}

TEST(StaUtil, ALicenceIsSupersededOnlyWithinOneFormerNumber) {
  SupersededNumbers seen;
  seen.add("4100000510001");
  seen.add("4100000520002(分立)");
  // An empty number must leave no trace, or the empty licence below would count as superseded.
  seen.add("");
  // The third case is the tail 0001 of the first number followed by the head 410000052 of the
  // second. It would be found if the numbers were searched as one text without a break between
  // them.
  const struct {
    const char* licence;
    bool superseded;
  } cases[] = {
      {"4100000510001", true},
      {"4100000520002", true},   // inside a split number
      {"0001410000052", false},  // across the end of one number and the start of the next
      {"4100000520002(分立)", true},
      {"41000005", true},  // a shorter text inside one number
      {"", false},
      {"4100000530003", false},
  };
  for (const auto& c : cases) EXPECT_EQ(seen.contains(QString::fromUtf8(c.licence)), c.superseded) << c.licence;
  seen.clear();
  EXPECT_FALSE(seen.contains("4100000510001"));
}

TEST(StaUtil, MineralClassIsThatOfTheFirstEntryOfTheCode) {
  // 11001 stands twice, and the first class, 70010, must win over 70099. A code without an entry
  // gives class 0.
  const MineralClasses classes({{70010, 11001, "煤"}, {70099, 11001, "again"}, {70020, 22001, "铁"}});
  EXPECT_EQ(classes.Get_Mineral_Class(11001), 70010);
  EXPECT_EQ(classes.Get_Mineral_Class(22001), 70020);
  EXPECT_EQ(classes.Get_Mineral_Class(5), 0);
  // The kind is the digit before the last, so the long and the short form agree: 1030 and 30 both
  // give 3. A single digit has none and gives an empty text.
  EXPECT_EQ(kindDigit("1020"), "2");
  EXPECT_EQ(kindDigit("30"), "3");
  EXPECT_EQ(kindDigit("1"), "");
}
