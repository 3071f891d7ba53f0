// The check list's query: the kind's table, the own-level condition and the stored filter, every
// value bound.
#include "veridane/checks/CheckListQuery.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace checks;

namespace {

// The values stay the texts a user would have typed; turning them into dates or numbers is left to
// the code under test.
CheckPara filter(qint16 kind, const char* item, const char* relation, const QString& v1, const QString& v2 = {}) {
  CheckPara p;
  p.registerKind = kind;
  p.filterItem = QString::fromUtf8(item);
  p.filterRelation = QString::fromUtf8(relation);
  p.filterValue1 = v1;
  p.filterValue2 = v2;
  return p;
}

}  // namespace

// Values appear only as parameters, with a question mark in the SQL, so a quote in an address
// stays part of the text. An item that the kind does not offer, or a date that cannot be read,
// gives no condition at all and the list is then unfiltered. The kind of case is the tens digit of
// the project type: 1020 divided by 10 is 102, and its remainder by 10 is 2.
TEST(CheckListQuery, FilterConditions) {
  struct Case {
    const char* name;
    CheckPara para;
    const char* sql;
    QVariantList params;
  } cases[] = {
      {"no filter", filter(1, "无条件筛选", "", ""), "", {}},
      {"empty item", filter(1, "", "", "x"), "", {}},
      {"date before", filter(1, "签发时间", "小于", "2005-1-9"), "签发时间<?", {QDate(2005, 1, 9)}},
      {"date between",
       filter(1, "有效期止", "介于", "2005/1/9", "2006/2/1"),
       "有效期止>=? and 有效期止<=?",
       {QDate(2005, 1, 9), QDate(2006, 2, 1)}},
      {"not a date", filter(1, "签发时间", "大于", "abc"), "", {}},
      {"kind of case", filter(1, "项目类型", "等于", "2"), "(项目类型/10)%10=?", {2}},
      {"not the kind of case", filter(0, "项目类型", "不等于", "3"), "(项目类型/10)%10<>?", {3}},
      {"economic type", filter(1, "经济类型", "等于", "12"), "经济类型=?", {12}},
      {"mineral code before its name", filter(1, "开采主矿种", "等于", "12712 煤"), " 开采主矿种=?", {12712}},
      {"address contains", filter(1, "地址", "包含", "路"), " 地址 LIKE ?", {"%路%"}},
      {"address with a quote stays a value", filter(2, "地址", "等于", "x' or '1'='1"), " 地址 = ?", {"x' or '1'='1"}},
      {"an item the delineation list does not offer", filter(2, "经济类型", "等于", "1"), "", {}},
      {"an item no list offers", filter(1, "矿山名称 = '' or 1=1 --", "等于", "1"), "", {}},
  };
  for (const Case& c : cases) {
    const BoundSql condition = filterCondition(c.para);
    EXPECT_EQ(condition.sql, QString::fromUtf8(c.sql)) << c.name;
    EXPECT_EQ(condition.params.size(), c.params.size()) << c.name;
    // A wrong count has only been noted by the expectation above, so the loop stops at the shorter
    // list and does not index past its end.
    for (int i = 0; i < std::min(condition.params.size(), c.params.size()); ++i)
      EXPECT_EQ(condition.params[i].toString(), c.params[i].toString()) << c.name;
  }
}

TEST(CheckListQuery, ListQueryByKind) {
  CheckPara p = filter(1, "地址", "包含", "路");
  p.ownAuthorityOnly = true;
  // The authority condition uses the six-digit code in front of the name. Its parameter comes
  // before the filter's because binding follows the order of the question marks.
  BoundSql q = projectListQuery(p, QStringLiteral("110000 北京市"));
  EXPECT_EQ(
      q.sql,
      "select * from 采矿申请登记 where 项目类型>1000  and Left(许可证号, 6)=? and  地址 LIKE ? order by 许可证号");
  EXPECT_EQ(q.params, (QVariantList{"110000", "%路%"}));

  p.registerKind = 2;
  // The own-level switch is still on, yet delineations get no authority condition. They are sorted
  // by serial, the other two kinds by licence number.
  q = projectListQuery(p, QStringLiteral("110000 北京市"));
  EXPECT_EQ(q.sql, "select * from 划定矿区范围 where 项目类型>1000  and  地址 LIKE ? order by 申请序号");

  p.registerKind = 0;
  p.ownAuthorityOnly = false;
  p.filterItem = QStringLiteral("无条件筛选");
  EXPECT_EQ(projectListQuery(p, {}).sql, "select * from 项目档案 where 项目类型>1000  order by 许可证号");
}

// Between and equal give no operator here because they are written elsewhere: between needs two
// comparisons, and equal is built together with its column.
TEST(CheckListQuery, RelationOperators) {
  EXPECT_EQ(Relation_Operator("小于"), "<");
  EXPECT_EQ(Relation_Operator("小于等于"), "<=");
  EXPECT_EQ(Relation_Operator("大于"), ">");
  EXPECT_EQ(Relation_Operator("大于等于"), ">=");
  EXPECT_EQ(Relation_Operator("介于"), "");
  EXPECT_EQ(Relation_Operator("等于"), "");
}
