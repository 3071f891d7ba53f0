// The checks of a change application: before saving (Check01), before a completion (Check02) and
// before a licence number (qianfa_OK). Each table starts from texts that pass and breaks one rule.
#include "veltrane/registration/update/ChangeKind.h"

#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/CheckCases.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

namespace approvalbox = registration::approvalbox;
namespace updatebox = registration::updatebox;

// The checks take the current time as an argument, so the tests do not depend on the day they run.
// This day lies five days after the issue date of the filled texts, well inside the 180 days that
// Check01 tolerates.
const QDateTime kChangeChecksNow(QDate(2005, 6, 10), QTime(9, 0));

// A change whose every box is filled and well formed.
registration::RewriteTexts filledInChangeChecks() {
  registration::RewriteTexts t;
  t.kcdm = "12345 铁矿";
  t.p1[updatebox::kApplicant] = "华北矿业公司";
  t.p1[updatebox::kMineName] = "金山金矿";
  t.p1[updatebox::kFormerLicence] = testworld::kRightLicence;
  t.p1[updatebox::kValidFrom] = "2001/01/01";
  t.p1[updatebox::kValidTo] = "2011/01/01";
  t.p1[updatebox::kUpperDepth] = "850";
  t.p1[updatebox::kLowerDepth] = "600";
  t.p1[updatebox::kUseFee] = "1.02";
  t.p1[updatebox::kArea] = "1.0203";
  // The values go by position: signer, acceptance date, licence number, issue year, month and day,
  // validity start and end, and period. Acceptance on 1 June comes before issue on 5 June, as the
  // date rule requires.
  testworld::fillApproval(
      t.sp, {"李", "2005/06/01", testworld::kChangedLicence, "2005", "6", "5", "2005/06/05", "2010/06/05", "5"});
  return t;
}

using ChangeChecksCase = testworld::CheckCase<registration::RewriteTexts>;

// Passes the function filledInChangeChecks itself and not its result, so that fresh texts can be
// made for a case instead of reusing those an earlier one has changed.
void runInChangeChecks(const std::vector<ChangeChecksCase>& cases,
                       const std::function<registration::CheckOutcome(const registration::RewriteTexts&)>& check) {
  testworld::runCheckCases<registration::RewriteTexts>(cases, filledInChangeChecks, check);
}

// bg and sp name the box a failure is expected to point at: one in the P1 array or one in the SP
// array.
constexpr registration::BoxRef bg(int i) {
  return {registration::BoxRef::P1, i};
}
constexpr registration::BoxRef sp(int i) {
  return {registration::BoxRef::SP, i};
}

TEST(ChangeChecksTest, Check01StopsAtTheFirstRuleThatFails) {
  // An empty message means the check passes; otherwise the message is followed by the expected tab
  // and box. Mineral and former validity belong to tab 1, fee and depths to tab 2, and approval
  // dates to tab 3.
  runInChangeChecks(
      {{"all well", [](registration::RewriteTexts&) {}, ""},
       {"code and name", [](registration::RewriteTexts& t) { t.kcdm = "12345 铁矿"; }, ""},
       {"empty mineral passes here", [](registration::RewriteTexts& t) { t.kcdm.clear(); }, ""},
       {"name without code",
        [](registration::RewriteTexts& t) { t.kcdm = "铁矿"; },
        "[开采主矿种]栏必须填写矿种代码!",
        1,
        {}},
       {"former start no date", [](registration::RewriteTexts& t) { t.p1[updatebox::kValidFrom] = "abc"; },
        "[原采矿权有效期起]栏必须填写数字!", 1, bg(updatebox::kValidFrom)},
       {"fee no number", [](registration::RewriteTexts& t) { t.p1[updatebox::kUseFee] = "x"; },
        "[采矿权使用费]栏必须填写数字!", 2, bg(updatebox::kUseFee)},
       {"depth out of order",
        [](registration::RewriteTexts& t) {
          // The start must not be smaller than the end: 100 against 200 fails, while the next case
          // shows that two equal depths pass.
          t.p1[updatebox::kUpperDepth] = "100", t.p1[updatebox::kLowerDepth] = "200";
        },
        "矿区起始深度应大于终止深度！", 2, bg(updatebox::kUpperDepth)},
       {"equal depths",
        [](registration::RewriteTexts& t) { t.p1[updatebox::kUpperDepth] = t.p1[updatebox::kLowerDepth] = "100"; }, ""},
       {"empty start, end 50",
        [](registration::RewriteTexts& t) {
          // An empty start does not switch the rule off; it counts as smaller than 50, just as 0
          // would.
          t.p1[updatebox::kUpperDepth].clear(), t.p1[updatebox::kLowerDepth] = "50";
        },
        "矿区起始深度应大于终止深度！", 2, bg(updatebox::kUpperDepth)},
       {"the later of two bad dates",
        [](registration::RewriteTexts& t) {
          // Both dates are bad, yet the message names the validity: among the approval dates the
          // later failure replaces the earlier one.
          t.sp[approvalbox::kAcceptanceDate] = "x", t.sp[approvalbox::kValidFrom] = "y";
        },
        "[许可证有效期]格式不正确或数值越界!", 3, sp(approvalbox::kValidFrom)},
       {"issue before acceptance",
        [](registration::RewriteTexts& t) {
          // Gives 31 May 2005 against acceptance on 1 June, one day too early; the case after it
          // shows that the same day is allowed.
          t.sp[approvalbox::kIssueDay] = "31", t.sp[approvalbox::kIssueMonth] = "5";
        },
        "签发日期小于受理日期！", 3, sp(approvalbox::kIssueYear)},
       {"issue on acceptance day",
        [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssueMonth] = "6", t.sp[approvalbox::kIssueDay] = "1"; },
        ""}},
      [](const registration::RewriteTexts& t) {
        // The true says that the former licence was found, which keeps that rule out of these
        // cases.
        return registration::changeScreenKind().Check01(t, true, kChangeChecksNow);
      });
}

TEST(ChangeChecksTest, Check01NamesAFormerLicenceNotFoundAndWarnsAfter180Days) {
  // The texts are all well formed, so the false for the former licence is the sole cause of the
  // failure. It is reported on tab 0, unlike the box rules, which use tabs 1 to 3.
  const registration::CheckOutcome missing =
      registration::changeScreenKind().Check01(filledInChangeChecks(), false, kChangeChecksNow);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure->message.text, "[原许可证号]在登记库内不存在!");
  EXPECT_EQ(missing.failure->tab, 0);

  registration::RewriteTexts old = filledInChangeChecks();
  // Acceptance has to move back too, or an issue date in 2004 would fail as earlier than
  // acceptance before the age could be judged.
  old.sp[approvalbox::kAcceptanceDate] = "2004/01/01";
  old.sp[approvalbox::kIssueYear] = "2004", old.sp[approvalbox::kIssueMonth] = "11",
  old.sp[approvalbox::kIssueDay] = "1";  // 221 days before now
  const registration::CheckOutcome warned = registration::changeScreenKind().Check01(old, true, kChangeChecksNow);
  // A warning travels beside the result and does not turn it into a failure.
  EXPECT_TRUE(warned.ok());
  ASSERT_EQ(warned.warnings.size(), 1);
  EXPECT_EQ(warned.warnings.first().text, "签发日期与今日间隔超过180天！");
}

TEST(ChangeChecksTest, Check02AsksForTheFieldsACompletionNeeds) {
  // Check02 asks whether something is there, not whether it is well formed: a mineral name without
  // its code passes here but fails in Check01. Blanks are judged per field, so a holder of two
  // spaces counts as empty while an area of one space counts as filled, and only a cleared area
  // fails.
  runInChangeChecks(
      {{"all well", [](registration::RewriteTexts&) {}, ""},
       {"no end of validity", [](registration::RewriteTexts& t) { t.sp[approvalbox::kValidTo].clear(); }, ""},
       {"no mineral", [](registration::RewriteTexts& t) { t.kcdm.clear(); }, "[开采主矿种]栏必须填写矿种代码!", 1,
        registration::BoxRef{registration::BoxRef::Mineral, 0}},
       {"mineral name only passes", [](registration::RewriteTexts& t) { t.kcdm = "铁矿"; }, ""},
       {"blank holder", [](registration::RewriteTexts& t) { t.p1[updatebox::kApplicant] = "  "; },
        "[采矿权人]栏必须填写!", 1, bg(updatebox::kApplicant)},
       {"no former licence", [](registration::RewriteTexts& t) { t.p1[updatebox::kFormerLicence].clear(); },
        "[原许可证号]栏必须填写!", 1, bg(updatebox::kFormerLicence)},
       {"blank area passes", [](registration::RewriteTexts& t) { t.p1[updatebox::kArea] = " "; }, ""},
       {"no area", [](registration::RewriteTexts& t) { t.p1[updatebox::kArea].clear(); }, "[矿区面积]栏必须填写!", 2,
        bg(updatebox::kArea)},
       {"no licence number", [](registration::RewriteTexts& t) { t.sp[approvalbox::kLicenceNo].clear(); },
        "[许可证号]栏必须填写!", 3, sp(approvalbox::kLicenceNo)},
       {"no signer and no issue date",
        [](registration::RewriteTexts& t) {
          // With both the signer and the issue date gone, the one message expected is about the
          // date.
          t.sp[approvalbox::kIssuer].clear(),
              t.sp[approvalbox::kIssueYear] = t.sp[approvalbox::kIssueMonth] = t.sp[approvalbox::kIssueDay] = "";
        },
        "[签发日期]栏必须填写!", 3, sp(approvalbox::kIssueYear)}},
      registration::changeScreenKind().Check02);
}

TEST(ChangeChecksTest, QianfaOkWantsTheValiditySignerAndANumericIssueDate) {
  // qianfa_OK receives just the approval texts, and its cases name no tab or box. The issue date
  // is tested for being numeric and not for being a real date, so month 13 passes and 六 does not.
  // A missing day gives the same message as a missing signer, because either means the case is not
  // yet signed.
  runInChangeChecks(
      {{"all well", [](registration::RewriteTexts&) {}, ""},
       {"month 13 is numeric", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssueMonth] = "13"; }, ""},
       {"no validity", [](registration::RewriteTexts& t) { t.sp[approvalbox::kValidPeriod] = " "; },
        "未输入采矿许可证的有效期！"},
       {"no signer", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssuer].clear(); },
        "未经领导签发，不予配号！"},
       {"no day", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssueDay].clear(); },
        "未经领导签发，不予配号！"},
       {"month in words", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssueMonth] = "六"; },
        "签发日期输入有误！"}},
      [](const registration::RewriteTexts& t) { return registration::appchecks::qianfa_OK(t.sp); });
}

}  // namespace
