// Decoding of stored codes into names: case kinds by the kind of right, minerals, the yes/no columns
// and the glossary categories.
#include "common/core/helpers/CodeToName.h"

#include <gtest/gtest.h>

namespace {

// The caches are built from the two vectors, and members initialise in declaration order, so they
// must stay declared last.
struct Fixture {
  // The entry with code 0 carries its category's name, the others its values: 1 under 部门代码 is 国土部,
  // whose trailing blank must not reach the result.
  std::vector<glossary::DicEntry> dic{{1, 0, "部门代码"},         {1, 1, "国土部 "}, {1, 2, "水利部"},
                                      {2, 0, "国家规划区域类别"}, {2, 3, "规划区"},  {3, 0, "其他类别"},
                                      {3, 7, "只在后面"}};
  std::vector<glossary::MineralCode> minerals{{1, 101, "煤  "}};
  glossary::CodeCaches caches{dic, minerals};
};

TEST(CodeToName, CaseKindsFollowTheKindOfRight) {
  struct Case {
    qint16 kind;
    const char* code;
    const char* expected;
  };
  // The same code reads differently by kind: 1010 is 新立 for kind 2 but 新立中 for kind 1. Kinds 1 to
  // 3 give an unknown code back unchanged; kinds 0 and 4 give an empty text.
  const Case cases[] = {
      {2, "1010", "新立"},     {2, "1040", "保留"},   {2, "60", "换证中"},   {2, "70", "注销中"},
      {2, "1050", "1050"},     {2, "", ""},           {1, "1010", "新立中"}, {1, "10", "新立"},
      {1, "100", "100"},       {1, "1050", "1050"},   {3, "0", "已注销"},    {3, "1025", "变更登记"},
      {3, "2060", "换证档案"}, {3, "5051", "注销中"}, {3, "70", "注销申请"}, {3, "5111", "5111"},
      {0, "1010", ""},         {4, "10", ""},
  };
  const Fixture f;
  for (const Case& c : cases)
    EXPECT_EQ(glossary::Code_To_Name(c.kind, "项目类型", c.code, f.caches), QString::fromUtf8(c.expected))
        << c.kind << " " << c.code;
}

TEST(CodeToName, ColumnsDecodeByTheirName) {
  struct Case {
    QString column;
    const char* code;
    const char* expected;
  };
  // Seven NUL characters after the column name must not hinder the match.
  const QString padded = QStringLiteral("区域类别") + QString(7, QChar(0));
  // Glossary codes must match as written, so 01 does not find 1, and 7 stays empty because only
  // another category holds it. A column without a category gives its code back.
  const Case cases[] = {
      {"国内国外", "1", "涉外"},   {"国内国外", "2", "自营"},   {"国内国外", "", "自营"},
      {"委托办理", "0", "否"},     {"委托办理", "", "否"},      {"委托办理", "1", "是"},
      {"缴费状态", "1.0", "已缴"}, {"勘查开采", "1", "开采"},   {"开采主矿种", "11034", "石油天然气"},
      {"矿种", "101", "煤"},       {"开采矿种", "999", "未知"}, {"区域类别", "3", "规划区"},
      {padded, "3", "规划区"},     {"主管部门", "1", "国土部"}, {"主管部门", "01", ""},
      {"主管部门", "7", ""},       {"没有类别", "42", "42"},
  };
  const Fixture f;
  for (const Case& c : cases)
    EXPECT_EQ(glossary::Code_To_Name(2, c.column, c.code, f.caches), QString::fromUtf8(c.expected))
        << c.column.toStdString();
}

// With no entries the code itself comes back, unlike a code missing from a filled category, which
// gives an empty text.
TEST(CodeToName, AnEmptyGlossaryGivesTheCodeBack) {
  const std::vector<glossary::DicEntry> dic;
  const std::vector<glossary::MineralCode> minerals;
  EXPECT_EQ(glossary::Code_To_Name(2, "主管部门", "5", {dic, minerals}), QStringLiteral("5"));
}

}  // namespace
