// The delineation's checks: before saving, before completion, the reservation period, and the name
// test, which takes any text as a value.
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/CheckCases.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "veltrane/registration/prearea/PreAreaChecks.h"
#include "veltrane/registration/prearea/PreAreaFields.h"

#include <functional>

namespace {

namespace preareabox = registration::preareabox;

// The texts of a delineation that passes both checks, changed by a case.
registration::PreAreaTexts passingInPreAreaChecks() {
  // These texts have to pass both Check01 and Check02, whose first cases leave them unchanged.
  // Each other case then spoils only what it names, so the message it gets can be put down to that
  // edit.
  registration::PreAreaTexts t;
  t.p1[preareabox::kApplicant] = "华北矿业公司";
  t.p1[preareabox::kZoneName] = "金山矿区";
  t.p1[preareabox::kPlannedScale] = "30";
  // The digits after the point are months: two years and six months from 2004/03/15 end on
  // 2006/09/15, the end set below.
  t.p1[preareabox::kPeriod] = "2.6";
  t.p1[preareabox::kValidFrom] = "2004/03/15";
  t.p1[preareabox::kValidTo] = "2006/09/15";
  // Depths are given as heights, so the upper one is the larger number. A lower depth of 900
  // against this 850 is refused, while 850 against 850 passes.
  t.p1[preareabox::kUpperDepth] = "850";
  t.p1[preareabox::kLowerDepth] = "600";
  t.p1[preareabox::kArea] = "1.2500";
  t.sp[preareabox::kIssuer] = "张三";
  t.sp[preareabox::kAcceptanceDate] = "2004/03/01";
  // The issue date is spread over three boxes and is put together by the checks, so a single bad
  // box spoils the whole date.
  t.sp[preareabox::kIssueYear] = "2004";
  t.sp[preareabox::kIssueMonth] = "3";
  t.sp[preareabox::kIssueDay] = "15";
  return t;
}

using CheckCase = testworld::CheckCase<registration::PreAreaTexts>;

void expectOutcome(const registration::CheckOutcome& outcome, const CheckCase& c) {
  testworld::expectCheckOutcome(outcome, c);
}

// Check01 judges the form of what is filled in and lets the empty dates and depths of these cases
// pass; asking for required boxes is left to Check02.
TEST(PreAreaChecksTest, Check01) {
  using B = registration::BoxRef;
  // After the edit a case names the expected message, the tab to open and the box to go to; a pass
  // has an empty message, tab 0 and no box.
  const CheckCase cases[] = {
      {"passes", [](registration::PreAreaTexts&) {}, "", 0, {}},
      {"scale no number", [](registration::PreAreaTexts& t) { t.p1[preareabox::kPlannedScale] = "三十"; },
       "[规划规模]'栏必须填写数字!", 1, B{B::P1, 5}},
      {"period no number", [](registration::PreAreaTexts& t) { t.p1[preareabox::kPeriod] = "两年"; },
       "[保留期限]'栏必须填写数字!", 1, B{B::P1, 7}},
      {"start before 1900", [](registration::PreAreaTexts& t) { t.p1[preareabox::kValidFrom] = "1899/12/31"; },
       "[保留期起]格式不正确或数值越界!", 1, B{B::P1, 8}},
      {"end month 13", [](registration::PreAreaTexts& t) { t.p1[preareabox::kValidTo] = "2006/13/01"; },
       "[保留期止]格式不正确或数值越界!", 1, B{B::P1, 9}},
      {"empty dates pass",
       [](registration::PreAreaTexts& t) { t.p1[preareabox::kValidFrom] = t.p1[preareabox::kValidTo] = ""; },
       "",
       0,
       {}},
      {"area no number", [](registration::PreAreaTexts& t) { t.p1[preareabox::kArea] = "一点二"; },
       "[矿区面积]'栏必须填写数字!", 2, B{B::P1, 13}},
      {"depth reversed", [](registration::PreAreaTexts& t) { t.p1[preareabox::kLowerDepth] = "900"; },
       "矿区起始深度应大于终止深度！", 2, B{B::P1, 11}},
      {"depths equal", [](registration::PreAreaTexts& t) { t.p1[preareabox::kLowerDepth] = "850"; }, "", 0, {}},
      {"depths empty",
       [](registration::PreAreaTexts& t) { t.p1[preareabox::kUpperDepth] = t.p1[preareabox::kLowerDepth] = ""; },
       "",
       0,
       {}},
      {"acceptance no date", [](registration::PreAreaTexts& t) { t.sp[preareabox::kAcceptanceDate] = "2004/02/30"; },
       "'受理日期格式不正确或数值越界!", 3, B{B::SP, 6}},
      {"issue day 3a", [](registration::PreAreaTexts& t) { t.sp[preareabox::kIssueDay] = "3a"; },
       "'签发时间格式不正确或数值越界!", 3, B{B::SP, 8}},
      {"both dates bad: the issue date",
       [](registration::PreAreaTexts& t) {
         // Either text would fail by itself. Only one failure is returned, and the issue date is
         // reported ahead of the acceptance date.
         t.sp[preareabox::kAcceptanceDate] = "x", t.sp[preareabox::kIssueMonth] = "13";
       },
       "'签发时间格式不正确或数值越界!", 3, B{B::SP, 8}},
      {"issue date empty",
       [](registration::PreAreaTexts& t) {
         // All three boxes empty count as no date, not as a bad one.
         t.sp[preareabox::kIssueYear] = t.sp[preareabox::kIssueMonth] = t.sp[preareabox::kIssueDay] = "";
       },
       "",
       0,
       {}},
  };
  for (const CheckCase& c : cases) {
    // A fresh copy for each case, so that no edit carries over into the next.
    registration::PreAreaTexts t = passingInPreAreaChecks();
    c.edit(t);
    expectOutcome(registration::preareachecks::Check01(t, false), c);
  }
  // Whether the name is taken comes in as an argument, so Check01 needs no database. Texts that
  // pass otherwise leave the taken name as the only cause of failure.
  const registration::CheckOutcome taken = registration::preareachecks::Check01(passingInPreAreaChecks(), true);
  // The lines below reach into the failure, which a passing outcome does not have.
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.failure->message.text, "矿区《金山矿区》在库内已存在！请修改[矿区名称]后再保存。");
  EXPECT_EQ(taken.failure->message.title, "错误提示");
  EXPECT_EQ(taken.failure->tab, 0);
}

// Check02 refuses gaps that Check01 lets through: an empty end of the reservation passes there and
// gives '保留期止'栏未填写! here.
TEST(PreAreaChecksTest, Check02) {
  using B = registration::BoxRef;
  // Only the two messages about badly formed dates carry this hint; those about empty boxes end
  // without it.
  const QString hint = "\r请按 YYYY/MM/DD 格式输入日期。";
  // The two issue date failures point to different boxes: a missing day leads to the day's own
  // box, SP 10, while a filled but impossible date leads to the first of the three, SP 8.
  const CheckCase cases[] = {
      {"passes", [](registration::PreAreaTexts&) {}, "", 0, {}},
      {"no applicant", [](registration::PreAreaTexts& t) { t.p1[preareabox::kApplicant] = ""; }, "'申请人'栏未填写!", 1,
       B{B::P1, 0}},
      {"no period", [](registration::PreAreaTexts& t) { t.p1[preareabox::kPeriod] = ""; }, "'保留期限'栏未填写!", 1,
       B{B::P1, 7}},
      {"no end", [](registration::PreAreaTexts& t) { t.p1[preareabox::kValidTo] = ""; }, "'保留期止'栏未填写!", 1,
       B{B::P1, 9}},
      {"no signer", [](registration::PreAreaTexts& t) { t.sp[preareabox::kIssuer] = ""; }, "'签发'栏未填写!", 3,
       B{B::SP, 0}},
      {"no day", [](registration::PreAreaTexts& t) { t.sp[preareabox::kIssueDay] = ""; }, "'签发时间'栏未填写!", 3,
       B{B::SP, 10}},
      {"acceptance no date", [](registration::PreAreaTexts& t) { t.sp[preareabox::kAcceptanceDate] = "三月"; },
       "'受理日期'栏填写格式有错!" + hint, 3, B{B::SP, 6}},
      {"issue date no date",
       [](registration::PreAreaTexts& t) {
         // Day 31 and month 2 are each in range by themselves; only together with the year 2004 do
         // they fail to make a date.
         t.sp[preareabox::kIssueDay] = "31";
         t.sp[preareabox::kIssueMonth] = "2";
       },
       "'签发日期'栏格式有错!" + hint, 3, B{B::SP, 8}},
  };
  for (const CheckCase& c : cases) {
    registration::PreAreaTexts t = passingInPreAreaChecks();
    c.edit(t);
    expectOutcome(registration::preareachecks::Check02(t), c);
  }
}

TEST(PreAreaChecksTest, TheReservationPeriod) {
  struct Case {
    QString period;
    QStringList messages;
  };
  // "2.11" is two years and eleven months and passes, while "2.12" is refused because months stop
  // at 11. "两.12" gets two messages, so a failed number test does not end the check of the months.
  const Case cases[] = {{"2.6", {}},
                        {"2", {}},
                        {"2.11", {}},
                        {"", {}},
                        {"2.12", {"[保留期限]填写错误！"}},
                        {"两年", {"[保留期限]必须填写数字！"}},
                        {"两.12", {"[保留期限]必须填写数字！", "[保留期限]填写错误！"}}};
  for (const Case& c : cases) {
    QStringList texts;
    // The messages are gathered in the order returned, so the comparison covers their number and
    // order too.
    for (const ui::Message& m : registration::preareachecks::validatePeriod(c.period)) texts << m.text;
    EXPECT_EQ(texts, c.messages) << c.period.toStdString();
  }
  // The end follows the start by the period.
  EXPECT_EQ(registration::appchecks::endForPeriod("2004/03/15", "2.6", ""), "2006/09/15");
  // Without months only the year moves. For 2.6 above, 03 becomes 09: the 6 is six months, not six
  // tenths of a year.
  EXPECT_EQ(registration::appchecks::endForPeriod("2004/03/15", "2", ""), "2006/03/15");
}

// A fixture of its own, because the name test reads the register while the checks above work on
// texts alone.
class PreAreaNameTest : public testworld::RegisterTest {};

TEST_P(PreAreaNameTest, TheNameIsAValueNeverSql) {
  data.insert("划定矿区范围", {{"申请序号", 3}, {"矿区名称", "金山矿区"}});
  // The apostrophe would end a string literal if the name were pasted into the statement.
  data.insert("划定矿区范围", {{"申请序号", 4}, {"矿区名称", "O'Brien矿区"}});
  struct Case {
    QString name;
    qint32 serial;
    bool taken;
  };
  // The serial leaves a case's own row out: 金山矿区 is free for case 3, which bears it, but taken for
  // case 5 and for an unsaved case, -1. Blanks around the name do not hide a match. The text with
  // or '1'='1 would match both rows if it were run as SQL; as a value it matches neither.
  const Case cases[] = {{" 金山矿区 ", -1, true}, {"金山矿区", 3, false},      {"金山矿区", 5, true},
                        {"银山矿区", -1, false},  {"x' or '1'='1", -1, false}, {"O'Brien矿区", -1, true},
                        {"O'Brien矿区", 4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(readValue(registration::preareachecks::KQMC_Exist(data.conn(), c.name, c.serial)), c.taken)
        << c.name.toStdString();
  }
}

// Only the name test runs for each engine; the plain TESTs above run once.
INSTANTIATE_TEST_SUITE_P(Engines, PreAreaNameTest, bothEngines(), engineParamName);

}  // namespace
