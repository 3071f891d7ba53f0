// The checks of an application before a save, a completion and a licence number, the duplicate mine
// name, and the input rules of the review page.
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

using namespace registration::appchecks;

namespace {

namespace appbox = registration::appbox;
namespace approvalbox = registration::approvalbox;

// Feeds the application checks with texts as typed and compares the message, tab and focus they
// report. valid() gives a set that passes; a table case changes a few boxes of a fresh copy, so
// the reported fault comes from that change. Check01, Check02 and qianfa_OK return an outcome with
// an optional failure, and Check01 can add warnings that do not stop it. The duplicate test and
// the present time are passed into Check01, which keeps its cases off the database and the clock.
// KSMC_Exist at the end reads stored rows.
registration::ApplicationTexts valid() {
  registration::ApplicationTexts t;
  t.p1[appbox::kApplicant] = "华北矿业公司";
  t.p1[appbox::kMineName] = "金山金矿";
  t.p1[appbox::kUpperDepth] = "850";
  t.p1[appbox::kLowerDepth] = "600";
  t.p1[appbox::kArea] = "1.5";
  t.p1[appbox::kUseFee] = "1.50";
  t.kcdm = "10101 金";
  t.sp[approvalbox::kIssuer] = "张三";
  t.sp[approvalbox::kAcceptanceDate] = "2005/01/10";
  t.sp[approvalbox::kLicenceNo] = "1100000510001";
  t.sp[approvalbox::kIssueYear] = "2005";
  t.sp[approvalbox::kIssueMonth] = "3";
  t.sp[approvalbox::kIssueDay] = "1";
  t.sp[approvalbox::kValidFrom] = "2005/03/01";
  t.sp[approvalbox::kValidTo] = "2010/03/01";
  t.sp[approvalbox::kValidPeriod] = "5";
  return t;
}

// 31 days after the issue date in valid(), well inside the 180 days, so the ordinary cases raise
// no warning.
const QDateTime kNow(QDate(2005, 4, 1), QTime(10, 0));
const auto kNoDuplicate = [](const QString&) { return false; };

QString failureText(const registration::CheckOutcome& outcome) {
  // Empty when the check passed, which is what the cases with an empty message expect.
  return outcome.failure ? outcome.failure->message.text : QString();
}

TEST(NewRegCheck01Test, ValueRangeDepthAndDateRules) {
  const struct {
    std::function<void(registration::ApplicationTexts&)> change;
    const char* message;
    int tab;
    registration::BoxRef focus;
  } cases[] = {
      {[](auto& t) { t.kcdm = "金矿"; }, "[开采主矿种]栏必须填写矿种代码!", 1, {registration::BoxRef::Mineral, 0}},
      {[](auto& t) { t.p1[appbox::kInvestment] = "12万"; },
       "[投资额]'栏必须填写数字!",
       1,
       {registration::BoxRef::P1, appbox::kInvestment}},
      {[](auto& t) { t.p1[appbox::kRecoveryRate] = "100.5"; },
       "[采矿回采率]'栏数字超范围!",
       2,
       {registration::BoxRef::P1, appbox::kRecoveryRate}},
      {[](auto& t) { t.p1[appbox::kDilutionRate] = "-1"; },
       "[矿石贫化率]'栏数字超范围!",
       2,
       {registration::BoxRef::P1, appbox::kDilutionRate}},
      {[](auto& t) { t.p1[appbox::kArea] = "x"; },
       "[矿区面积]'栏必须填写数字!",
       3,
       {registration::BoxRef::P1, appbox::kArea}},
      {[](auto& t) { t.p1[appbox::kLowerDepth] = "900"; },
       "矿区起始深度应大于终止深度！",
       3,
       {registration::BoxRef::P1, appbox::kUpperDepth}},
      {[](auto& t) { t.sp[approvalbox::kAcceptanceDate] = "1899/12/31"; },
       "[受理日期]格式不正确或数值越界!",
       4,
       {registration::BoxRef::SP, approvalbox::kAcceptanceDate}},
      {[](auto& t) {
         t.sp[approvalbox::kIssueMonth] = "13";
         t.sp[approvalbox::kValidFrom] = "abc";
       },
       "[许可证有效期]格式不正确或数值越界!",
       4,
       {registration::BoxRef::SP, approvalbox::kValidFrom}},  // the last failing date is reported
      {[](auto& t) { t.sp[approvalbox::kIssueMonth] = "13"; },
       "[签发日期]格式不正确或数值越界!",
       4,
       {registration::BoxRef::SP, approvalbox::kIssueYear}},
      {[](auto& t) { t.sp[approvalbox::kIssueDay] = ""; },
       "[签发日期]格式不正确或数值越界!",
       4,
       {registration::BoxRef::SP, approvalbox::kIssueYear}},  // year/month/ is no date
      {[](auto& t) { t.sp[approvalbox::kAcceptanceDate] = "2005/03/05"; },
       "签发日期小于受理日期！",
       4,
       {registration::BoxRef::SP, approvalbox::kIssueYear}},
  };
  for (const auto& c : cases) {
    registration::ApplicationTexts t = valid();
    c.change(t);
    const registration::CheckOutcome outcome = Check01(t, kNoDuplicate, kNow);
    ASSERT_FALSE(outcome.ok()) << c.message;
    EXPECT_EQ(failureText(outcome), QString::fromUtf8(c.message));
    EXPECT_EQ(outcome.failure->tab, c.tab) << c.message;
    // coorcom goes with tab 3, that of area and depths, and with no other tab here.
    EXPECT_EQ(outcome.failure->coorcom, c.tab == 3) << c.message;
    EXPECT_EQ(outcome.failure->focus, c.focus) << c.message;
    EXPECT_EQ(outcome.failure->message.title, "警告");
  }
}

TEST(NewRegCheck01Test, PassesBoundaryValuesAndWarnsAboutAFarIssueDate) {
  registration::ApplicationTexts t = valid();
  // The upper limit itself passes, while 100.5 is refused in the table above.
  t.p1[appbox::kRecoveryRate] = "100";
  t.p1[appbox::kPriceDue] = "123456";  // no range
  // Two empty depths are not compared with each other, so the rule that refused 850 over 900 does
  // not apply.
  t.p1[appbox::kUpperDepth] = t.p1[appbox::kLowerDepth] = "";
  EXPECT_TRUE(Check01(t, kNoDuplicate, kNow).ok());
  t.sp[approvalbox::kIssueYear] = t.sp[approvalbox::kIssueMonth] = t.sp[approvalbox::kIssueDay] =
      "";  // no issue date: no date comparison
  // Years after the issue date in valid(), so it would be refused if an empty issue date were
  // still compared.
  t.sp[approvalbox::kAcceptanceDate] = "2009/01/01";
  EXPECT_TRUE(Check01(t, kNoDuplicate, kNow).ok());

  registration::ApplicationTexts far = valid();
  // 203 days lie between 2005/03/01 and 2005/09/20, more than 180. The result is a warning, and
  // ok() stays true.
  const registration::CheckOutcome outcome = Check01(far, kNoDuplicate, QDateTime(QDate(2005, 9, 20), QTime(0, 0)));
  EXPECT_TRUE(outcome.ok());
  ASSERT_EQ(outcome.warnings.size(), 1);
  EXPECT_EQ(outcome.warnings.first().text, "签发日期与今日间隔超过180天！");
}

TEST(NewRegCheck01Test, DuplicateNameComesFirst) {
  registration::ApplicationTexts t = valid();
  // Check01 would refuse this mineral too; the duplicate name is reported in its place.
  t.kcdm = "bad";
  const registration::CheckOutcome outcome = Check01(
      t, [](const QString& name) { return name == "金山金矿"; }, kNow);
  EXPECT_EQ(failureText(outcome), "矿山《金山金矿》在库内已存在！请修改[矿山名称]后再保存。");
  EXPECT_EQ(outcome.failure->message.title, "错误提示");
  EXPECT_EQ(outcome.failure->tab, 0);
  EXPECT_FALSE(outcome.failure->focus);
}

TEST(NewRegCheck02Test, RequiredFieldsOfACompletion) {
  // Boxes that belong together are judged as a group: the two depths and the three issue date
  // boxes are emptied as a whole and give one message each. A mine name of blanks counts as empty.
  const struct {
    std::function<void(registration::ApplicationTexts&)> change;
    const char* message;  // "" passes
  } cases[] = {
      {[](auto&) {}, ""},
      {[](auto& t) { t.kcdm = ""; }, "[开采主矿种]栏必须填写矿种代码!"},
      {[](auto& t) { t.p1[appbox::kMineName] = "  "; }, "[矿区名称]栏必须填写!"},
      {[](auto& t) { t.p1[appbox::kUpperDepth] = t.p1[appbox::kLowerDepth] = ""; }, "[开采深度]栏必须填写!"},
      {[](auto& t) { t.sp[approvalbox::kLicenceNo] = ""; }, "[许可证号]栏必须填写!"},
      {[](auto& t) { t.sp[approvalbox::kValidTo] = ""; }, ""},  // an empty validity end alone does not stop it
      {[](auto& t) {
         t.sp[approvalbox::kIssueYear] = t.sp[approvalbox::kIssueMonth] = t.sp[approvalbox::kIssueDay] = "";
       },
       "[签发日期]栏必须填写!"},
  };
  for (const auto& c : cases) {
    registration::ApplicationTexts t = valid();
    c.change(t);
    EXPECT_EQ(failureText(Check02(t)), QString::fromUtf8(c.message)) << c.message;
  }
}

TEST(NewRegQianfaTest, SignOffBeforeALicenceNumber) {
  // A box of blanks counts as empty: the period of two blanks and the day of one are refused like
  // the issuer left out.
  const struct {
    std::function<void(registration::ApplicationTexts&)> change;
    const char* message;
  } cases[] = {
      {[](auto&) {}, ""},
      {[](auto& t) { t.sp[approvalbox::kValidPeriod] = "  "; }, "未输入采矿许可证的有效期！"},
      {[](auto& t) { t.sp[approvalbox::kIssuer] = ""; }, "未经领导签发，不予配号！"},
      {[](auto& t) { t.sp[approvalbox::kIssueDay] = " "; }, "签发日期输入有误！"},
  };
  for (const auto& c : cases) {
    registration::ApplicationTexts t = valid();
    c.change(t);
    const registration::CheckOutcome outcome = qianfa_OK(t);
    EXPECT_EQ(failureText(outcome), QString::fromUtf8(c.message));
    if (outcome.failure) {
      EXPECT_EQ(outcome.failure->message.title, "注意");
    }
  }
}

TEST(NewRegReviewRulesTest, IssueDateSetsTheValidityAndThePeriodKeepsItsEnd) {
  // A period reads as years, a point and months, not as a decimal fraction: 5.6 is five years and
  // six months, so 2003/01/15 runs to 2008/07/15.
  IssueDateEffect effect = validateIssueDate("2003", "1", "15", "", "", "5.6");
  EXPECT_TRUE(effect.messages.isEmpty());
  EXPECT_EQ(effect.validityStart, std::optional<QString>("2003/01/15"));
  EXPECT_EQ(effect.validityEnd, std::optional<QString>("2008/07/15"));
  // Six whole years differ from the typed 5.6, so the period is rewritten, with the months written
  // out: 6.0.
  EXPECT_EQ(periodForEnd("2003/01/15", "2009/01/15", "5.6"), std::optional<QString>("6.0"));
  // The end already fits the period, so there is nothing to set; no value means leave the box as
  // it is.
  EXPECT_EQ(endForPeriod("2003/01/15", "5.6", "2008/07/15"), std::nullopt);
  EXPECT_EQ(endForPeriod("2003/01/15", "2", ""), std::optional<QString>("2005/01/15"));
  EXPECT_EQ(periodForEnd("2003/01/15", "2009/0", "5.6"), std::nullopt);  // still being typed
  // The end the issue date sets from a period typed as years alone leaves the period as typed, so
  // that "5" is stored "5" whether the issue date comes before the period or after it.
  effect = validateIssueDate("2003", "1", "15", "", "", "5");
  ASSERT_EQ(effect.validityEnd, std::optional<QString>("2008/01/15"));
  EXPECT_EQ(periodForEnd("2003/01/15", *effect.validityEnd, "5"), std::nullopt);
  EXPECT_EQ(periodForEnd("2003/01/15", "2008/01/15", "1.12"), std::optional<QString>("5.0"));

  effect = validateIssueDate("1800", "13", "1", "", "", "5");
  EXPECT_EQ(effect.messages.size(), 2);
  EXPECT_TRUE(effect.stays);
  effect = validateIssueDate("2003", "2", "30", "2003/02/01", "x", "5");
  // No 30 February exists, so the start is cleared. An empty text is a value to write into the
  // box, unlike nullopt, which leaves it alone.
  EXPECT_EQ(effect.validityStart, std::optional<QString>(""));
  EXPECT_EQ(effect.focus, (registration::BoxRef{registration::BoxRef::SP, approvalbox::kIssueYear}));

  // Months run to 11, since 12 would be another year: 3.12 is refused and 3.11 passes.
  EXPECT_EQ(validatePeriod("3.12").size(), 1);
  EXPECT_EQ(validatePeriod("3.12").first().text, "[有效期]填写错误！");
  EXPECT_TRUE(validatePeriod("3.11").isEmpty());
  EXPECT_EQ(validatePeriod("x").first().text, "[有效期]必须填写数字！");
  EXPECT_EQ(validateAcceptDate("2005/13/01")->text, "[受理日期]输入错误！");
  EXPECT_FALSE(validateAcceptDate(""));
  // A missing acceptance date sends the focus to its box and a missing period gives its message;
  // with both filled in the guard returns nothing.
  EXPECT_EQ(issueDateKeyGuard("", "5")->focus,
            (registration::BoxRef{registration::BoxRef::SP, approvalbox::kAcceptanceDate}));
  EXPECT_EQ(issueDateKeyGuard("2005/1/1", "")->message.text, "签发前必须首先填写[有效期]！");
  EXPECT_FALSE(issueDateKeyGuard("2005/1/1", "5"));
}

class NewRegNameTest : public testworld::RegisterDataTest {};

TEST_P(NewRegNameTest, AnotherRowWithTheNameCountsPendingOrRegistered) {
  data.addRight("采矿申请登记", 1, "", 10, "金山金矿");
  data.addRight("采矿申请登记", 2, "1100000510001", 1010, "O'Brien矿");
  // The last argument is the row to leave out; -1 is the serial of no row here, so each row is
  // compared.
  EXPECT_TRUE(readValue(KSMC_Exist(data.conn(), "金山金矿", -1)));
  EXPECT_FALSE(readValue(KSMC_Exist(data.conn(), "金山金矿", 1)));  // the application itself
  // Blanks around the name are dropped, and the apostrophe is part of the name compared.
  EXPECT_TRUE(readValue(KSMC_Exist(data.conn(), " O'Brien矿 ", 5)));
  // Spliced into the statement, this text would match any row, and the next one would cut off what
  // follows the name; compared as a plain name it matches none.
  EXPECT_FALSE(readValue(KSMC_Exist(data.conn(), "x' or '1'='1", -1)));
  EXPECT_FALSE(readValue(KSMC_Exist(data.conn(), "金山金矿' --", -1)));
}

INSTANTIATE_TEST_SUITE_P(Engines, NewRegNameTest, bothEngines(), engineParamName);

}  // namespace
