// The case draft: the columns it writes meet a stored row, a column it leaves keeps its value, and
// its refusals come back in the order they arose; a new case is accepted today unless the clerk gave
// a date.

#include "common/core/cases/CaseDraft.h"

#include <gtest/gtest.h>

namespace {

db::Record storedRow() {
  return db::Record(std::make_shared<db::Fields>(QStringList{"申请序号", "矿山名称", "投资额", "受理日期", "项目类型"}),
                    {7, QStringLiteral("甲矿"), 50.0, QDate(2004, 3, 5), 10});
}

TEST(CaseDraftTest, WrittenColumnsReplaceTheStoredValuesAndOthersStay) {
  casestore::CaseDraft draft;
  draft.set("矿山名称", QStringLiteral("乙矿"));
  draft.set("投资额", QVariant());
  draft.markUnchanged("受理日期");
  draft.setProjectType(1010);
  draft.set("矿山名称", QStringLiteral("丙矿"));  // the last write wins
  db::Record row = storedRow();
  EXPECT_TRUE(draft.putInto(row).isEmpty());
  EXPECT_EQ(row.text("矿山名称"), "丙矿");
  EXPECT_TRUE(row.isNull("投资额"));
  EXPECT_EQ(row.date("受理日期"), QDate(2004, 3, 5));
  EXPECT_EQ(row.number("申请序号"), 7);
  EXPECT_EQ(draft.projectType(), std::optional<qint16>(1010));
  EXPECT_EQ(draft.values().count(), 3);
  EXPECT_FALSE(draft.writes("受理日期"));
}

TEST(CaseDraftTest, RefusalsComeBackInTheOrderTheyArose) {
  casestore::CaseDraft draft;
  draft.set("无此列", 1);
  draft.refuse("矿山名称");
  draft.markUnchanged("另无此列");
  draft.set("投资额", 5.0);
  EXPECT_EQ(draft.refused(), QStringList{"矿山名称"});
  db::Record row = storedRow();
  EXPECT_EQ(draft.putInto(row), (QStringList{"无此列", "矿山名称", "另无此列"}));
}

TEST(CaseDraftTest, ANewCaseIsAcceptedTodayUnlessTheBoxHoldsADate) {
  const QDate today(2026, 12, 15);
  struct Case {
    const char* shown;
    bool asDate;
    QString text;       // the acceptance text afterwards
    QVariant expected;  // the column afterwards; invalid: not written
  } cases[] = {
      {"", true, "2026/12/15", today},
      {"不是日期", true, "2026/12/15", today},
      {"2003/05/01", true, "2003/05/01", QVariant()},
      {"", false, "2026/12/15", QStringLiteral("2026/12/15")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    casestore::CaseDraft draft;
    draft.setAcceptance("受理日期", c.asDate, QString::fromUtf8(c.shown));
    draft.acceptOn(today);
    EXPECT_EQ(draft.acceptanceText(), c.text);
    EXPECT_EQ(draft.value("受理日期"), c.expected);
  }
  casestore::CaseDraft without;
  without.acceptOn(today);
  EXPECT_FALSE(without.hasAcceptance());
  EXPECT_FALSE(without.writes("受理日期"));
}

}  // namespace
