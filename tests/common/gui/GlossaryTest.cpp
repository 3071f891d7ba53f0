// Lookups in the general glossary and the mineral codes, with names and codes bound.
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/helpers/Glossary.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "support/Reads.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh SQLite file with the two glossary tables, created from the declared
// schema and filled with a few rows. The lookups read it through mConn and return either a value
// or an error, which readValue unpacks. The mineral name lookup at the end needs no database, as
// it searches a list handed to it.
class GlossaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mConn.createFile(mDir.filePath("glossary.db")));
    for (const char* table : {"综合词表", "矿产代码词表"}) {
      ASSERT_TRUE(mConn.execute(db::createTableSql(*db::schemaTable(table), db::Dialect::SQLite)));
    }
    // Code 0 holds the heading of a category. 120 stands before 110 so that the order has to come
    // from the query, and one name ends in blanks to show where trimming happens.
    const std::vector<QVariantList> glossary{
        {1, 0, "经济类型"}, {1, 120, "集体企业"}, {1, 110, "国有企业"}, {1, 130, "O'Brien合资"},
        {2, 0, "开采方式"}, {2, 1, "露天开采"},   {2, 2, "地下开采  "},
    };
    ASSERT_TRUE(mConn.executeMany("insert into 综合词表 (类别, 代码, 名称) values (?,?,?)", glossary));
    ASSERT_TRUE(mConn.execute(
        "insert into 矿产代码词表 (矿类, 矿产代码, 矿产名称, 设计规模) values (70010, 11001, '煤', '万吨/年')"));
  }
  QTemporaryDir mDir;
  db::Connection mConn;
};

TEST_F(GlossaryTest, ComboEntriesLeaveOutTheHeadingInCodeOrder) {
  EXPECT_EQ(readValue(glossary::dicComboEntries(mConn, 1, true)),
            (QStringList{"110. 国有企业", "120. 集体企业", "130. O'Brien合资"}));
  // Without codes the names come back trimmed, unlike the coded entries on the next line.
  EXPECT_EQ(readValue(glossary::dicComboEntries(mConn, 2, false)), (QStringList{"露天开采", "地下开采"}));
  EXPECT_EQ(readValue(glossary::dicComboEntries(mConn, 2, true)).last(), "2. 地下开采  ");  // the name as stored
  EXPECT_TRUE(readValue(glossary::dicComboEntries(mConn, 9, true)).isEmpty());

  QComboBox combo;
  combo.addItem("old");
  ASSERT_TRUE(ui::Fill_Combo_Dic(mConn, 1, &combo, true));
  // Three entries and not four: filling replaces the old item.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), "110. 国有企业");
}

TEST_F(GlossaryTest, NamesAndCodes) {
  EXPECT_EQ(readValue(glossary::Get_Dic_Name(mConn, 1, 120)), "集体企业");
  EXPECT_EQ(readValue(glossary::Get_Dic_Name(mConn, 2, 2)), "地下开采");  // trimmed
  EXPECT_EQ(readValue(glossary::Get_Dic_Name(mConn, 1, 999)), "");
  EXPECT_EQ(readValue(glossary::Get_Dic_Code(mConn, 1, "国有企业")), 110);
  EXPECT_EQ(readValue(glossary::Get_Dic_Code(mConn, 1, "O'Brien合资")),
            130);  // a quote in the name is bound, not pasted
  // The whole text is compared as one name; no row has it, and an unknown name gives 0.
  EXPECT_EQ(readValue(glossary::Get_Dic_Code(mConn, 1, "x' or '1'='1")), 0);
  // The name exists, but in category 1, so a search in category 2 does not find it.
  EXPECT_EQ(readValue(glossary::Get_Dic_Code(mConn, 2, "国有企业")), 0);
}

TEST_F(GlossaryTest, DesignScaleUnit) {
  EXPECT_EQ(readValue(glossary::GetDesignScaleUnit(mConn, "11001")), "万吨/年");
  // The code is matched as a number: blanks and the leading zero drop out, leaving 11001.
  EXPECT_EQ(readValue(glossary::GetDesignScaleUnit(mConn, " 011001 ")), "万吨/年");
  EXPECT_EQ(readValue(glossary::GetDesignScaleUnit(mConn, "")), "");
  EXPECT_EQ(readValue(glossary::GetDesignScaleUnit(mConn, "99999")), "");
  EXPECT_EQ(readValue(glossary::GetDesignScaleUnit(mConn, "11001 or 1=1")), "");
  db::Connection closed;
  EXPECT_FALSE(glossary::GetDesignScaleUnit(closed, "11001").ok());  // a read that fails is no empty unit
}

TEST(Glossary, MineralNameFromTheCache) {
  const std::vector<glossary::MineralCode> cache{{70010, 11001, "煤                  "},
                                                 {70010, 12, "铁                  "}};
  EXPECT_EQ(glossary::GetMineralName(cache, "11001"), "煤");
  // Codes are compared by number here too, so 012 finds 12, and the padding blanks are cut from
  // the name.
  EXPECT_EQ(glossary::GetMineralName(cache, "012"), "铁");
  EXPECT_EQ(glossary::GetMineralName(cache, "13"), "未知");
  EXPECT_EQ(glossary::GetMineralName({}, "12"), "未知");
}

}  // namespace
