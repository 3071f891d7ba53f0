// Conditions of the query windows: builder terms give the windows' where-texts, a hand-edited
// expression is read back into terms, and nothing typed — by term or by hand — reaches the database
// except as a quoted value.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/query/ConditionParser.h"
#include "veltrane/query/ConditionTrial.h"

#include <gtest/gtest.h>

using namespace query;

namespace {

// The declared types decide which values the parser accepts for a column: a quoted 'abc' is
// refused for the SmallInt 项目类型, and Like is refused for the Double 投资额.
std::vector<db::ColumnInfo> registerColumns() {
  return {{"矿山名称", db::ado::VarWChar, 50},
          {"项目类型", db::ado::SmallInt, 2},
          {"受理日期", db::ado::Date, 8},
          {"变更类型", db::ado::VarWChar, 10},
          {"投资额", db::ado::Double, 8}};
}

TEST(ConditionTest, TermsRenderAsTheWindowsWriteThem) {
  // Each text starts with the term's own space, and a number is written as typed, so "1010 " keeps
  // its trailing space. Only the date cases depend on fileDatabase: DATEVALUE('...') for a file
  // database, a plain quoted text otherwise. In the last case each quote inside the value is
  // doubled, which keeps the whole input one literal.
  struct Case {
    ConditionTerm term;
    bool fileDatabase;
    QString text;
  } cases[] = {
      {{"矿山名称", "Like", "%铁%", ValueKind::Text}, true, " 矿山名称 Like '%铁%'"},
      {{"受理日期", ">=", "2003-1-1", ValueKind::Date}, true, " 受理日期 >= DATEVALUE('2003-1-1')"},
      {{"受理日期", ">=", "2003-1-1", ValueKind::Date}, false, " 受理日期 >= '2003-1-1'"},
      {{"项目类型", "=", "1010 ", ValueKind::Number}, true, " 项目类型 = 1010 "},
      {{"变更类型", "Like", "___1_", ValueKind::Text}, true, " 变更类型 Like '___1_'"},
      {{"投资额", "=", "0", ValueKind::Number}, true, " 投资额 = 0"},
      {{"矿山名称", "=", "", ValueKind::Text}, true, " 矿山名称 = ''"},
      {{"矿山名称", "=", "x' or '1'='1", ValueKind::Text}, true, " 矿山名称 = 'x'' or ''1''=''1'"},
  };
  for (const Case& c : cases) EXPECT_EQ(renderTerm(c.term, c.fileDatabase), c.text) << c.text.toStdString();

  // The connector brings a space on both sides and the next term brings its leading one, hence the
  // two spaces after "and". The optional third argument changes only the connector words.
  const Condition two = {{ConditionPart::Term, {"矿山名称", "Like", "%金%", ValueKind::Text}},
                         {ConditionPart::And, {}},
                         {ConditionPart::Term, {"项目类型", "=", "1010 ", ValueKind::Number}}};
  EXPECT_EQ(renderCondition(two, true), " 矿山名称 Like '%金%' and  项目类型 = 1010 ");
  EXPECT_EQ(renderCondition(two, true, {"And", "Or"}), " 矿山名称 Like '%金%' And  项目类型 = 1010 ");
}

TEST(ConditionTest, HandEditedTextIsReadBackIntoTerms) {
  // The input mixes "like", "OR" and "datevalue" in odd case; the terms come back in the standard
  // spelling. The parsed form does not depend on the engine: a DATEVALUE read here is rendered as
  // a plain quoted date when the second argument is false.
  const auto parsed = parseCondition(
      " (矿山名称 like '%铁%' OR 矿山名称 = 'O''Neil') and  受理日期 >= datevalue('2003-1-1')", registerColumns());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(renderCondition(*parsed, false),
            "( 矿山名称 Like '%铁%' or  矿山名称 = 'O''Neil') and  受理日期 >= '2003-1-1'");
  // The other direction: a plain quoted text compared with a Date column is taken as a date and
  // gains DATEVALUE, with its slashes kept as typed.
  EXPECT_EQ(renderCondition(*parseCondition("受理日期 >= '2003/01/01'", registerColumns()), true),
            " 受理日期 >= DATEVALUE('2003/01/01')");
  // Blank text is an accepted condition without parts, which differs from the empty result that
  // means refusal.
  EXPECT_EQ(parseCondition("  ", registerColumns()), Condition{});
}

TEST(ConditionTest, AnythingButTermsIsRefused) {
  const QStringList refused = {
      "矿山名称 = 'a'; delete from 采矿申请登记",       // a second statement
      "矿山名称 = 'a' -- comment",                      // a comment
      "矿山名称 = 'a' /* x */",                         //
      "项目类型 = (select max(项目类型) from 参数表)",  // a sub-select
      "申请人 = 'a'",                                   // a column the table lacks
      "矿山名称 = 矿山名称",                            // a name as value
      "项目类型 = 'abc'",                               // a text for a number column
      "项目类型 = 1e5",                                 //
      "受理日期 >= DATEVALUE('no date')",               // no date
      "投资额 Like '%1%'",                              // Like on a number
      "矿山名称 Like '%金%' and ",                      // a dangling connector
      "(矿山名称 = 'a'",                                // unbalanced
      "矿山名称 = 'a')",                                //
      "矿山名称 = 'a",                                  // an open quote
      "1=1",                                            //
      "矿山名称 = 'a' or 1=1",                          //
      "矿山名称 = \"a\"",                               //
      "not 矿山名称 = 'a'",                             //
  };
  // Refusal shows as a result without a value; a new kind of forbidden input belongs in the list
  // above.
  for (const QString& text : refused) EXPECT_FALSE(parseCondition(text, registerColumns())) << text.toStdString();
}

// Runs the conditions against a real register table holding three rows, once for each engine.
class ConditionDatabaseTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the inserts
    // below would still run.
    if (IsSkipped()) return;
    data.addRight(schema::kRegisterTable, 1, "1100000510002", 1010, "金山金矿");
    data.addRight(schema::kRegisterTable, 2, "1100000810001", 1040, "银河铁矿");
    // The only row with a quote in its name and the only one given a 受理日期 here; the quoted-name
    // and date cases count on it.
    data.insert(schema::kRegisterTable,
                {{"申请序号", 3}, {"项目类型", 1010}, {"矿山名称", "O'Neil矿"}, {"受理日期", QDate(2004, 5, 6)}});
  }
  int matching(const QString& sql) {
    // An empty condition means all rows, so count gets a where-text that is true for each of them.
    // This text goes straight to the database and not through the parser, which would refuse it.
    return data.count(schema::kRegisterTable, sql.isEmpty() ? QStringLiteral("1=1") : sql);
  }
};

TEST_P(ConditionDatabaseTest, ConditionsRunOnTheEngine) {
  struct Case {
    QString text;
    int rows;
  } cases[] = {
      {"", 3},
      {" 矿山名称 Like '%金%'", 1},
      {" 矿山名称 = 'O''Neil矿' or  项目类型 = 1040 ", 2},
      {data.conn().isFileDatabase() ? " 受理日期 >= DATEVALUE('2004-1-1')" : " 受理日期 >= '2004-1-1'", 1},
  };
  // The counts follow from SetUp: 金 occurs only in 金山金矿, giving 1; the "or" finds O'Neil矿 and the
  // 1040 row, giving 2; the date limit finds only the row of 2004-05-06.
  for (const Case& c : cases) {
    const auto sql = tryCondition(data.conn(), schema::kRegisterTable, c.text);
    ASSERT_TRUE(sql) << c.text.toStdString();
    EXPECT_EQ(matching(*sql), c.rows) << c.text.toStdString();
  }
}

TEST_P(ConditionDatabaseTest, InjectionLeavesEveryTableUnchanged) {
  // By term: a typed value is only ever a quoted text.
  const ConditionTerm typed{"矿山名称", "=", "x' or '1'='1", ValueKind::Text};
  const auto byTerm =
      tryCondition(data.conn(), schema::kRegisterTable, renderTerm(typed, data.conn().isFileDatabase()));
  ASSERT_TRUE(byTerm);
  // The name is compared with the whole typed text, which no row holds. Had the quote ended the
  // literal, '1'='1' would have matched all three rows.
  EXPECT_EQ(matching(*byTerm), 0);

  // By hand: every statement that is not a plain condition is refused before anything runs.
  const QStringList byHand = {
      "矿山名称 = 'x' or '1'='1'",
      "矿山名称 = 'x'; delete from 采矿申请登记",
      "矿山名称 = 'x'; drop table 采矿申请登记",
      "项目类型 in (select 项目类型 from 采矿申请登记)",
      "矿山名称 = 'x' --",
      "无此字段 = 1",
  };
  for (const QString& text : byHand)
    EXPECT_FALSE(tryCondition(data.conn(), schema::kRegisterTable, text)) << text.toStdString();
  // Three rows are what SetUp inserted, so a delete or drop that had got through would show in
  // these two checks.
  EXPECT_EQ(data.count(schema::kRegisterTable), 3);
  EXPECT_TRUE(data.conn().tableExists(schema::kRegisterTable));
}

// Only the TEST_P cases are repeated per engine; the plain ConditionTest cases need no database
// and run once.
INSTANTIATE_TEST_SUITE_P(Engines, ConditionDatabaseTest, bothEngines(), engineParamName);

}  // namespace
