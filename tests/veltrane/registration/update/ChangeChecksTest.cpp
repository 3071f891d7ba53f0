// The checks of a change application: before saving (Check01), before a completion (Check02) and
// before a licence number (qianfa_OK). Each table starts from texts that pass and breaks one rule.
#include "veltrane/registration/update/ChangeChecks.h"

#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/CheckCases.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

namespace approvalbox = registration::approvalbox;
namespace updatebox = registration::updatebox;

const QDateTime kChangeChecksNow(QDate(2005, 6, 10), QTime(9, 0));

// A change whose every box is filled and well formed.
registration::ChangeTexts filledInChangeChecks() {
  registration::ChangeTexts t;
  t.kcdm = "12345 铁矿";
  t.bg[updatebox::kApplicant] = "华北矿业公司";
  t.bg[updatebox::kMineName] = "金山金矿";
  t.bg[updatebox::kFormerLicence] = testworld::kRightLicence;
  t.bg[updatebox::kValidFrom] = "2001/01/01";
  t.bg[updatebox::kValidTo] = "2011/01/01";
  t.bg[updatebox::kUpperDepth] = "850";
  t.bg[updatebox::kLowerDepth] = "600";
  t.bg[updatebox::kUseFee] = "1.02";
  t.bg[updatebox::kArea] = "1.0203";
  testworld::fillApproval(
      t.sp, {"李", "2005/06/01", testworld::kChangedLicence, "2005", "6", "5", "2005/06/05", "2010/06/05", "5"});
  return t;
}

using ChangeChecksCase = testworld::CheckCase<registration::ChangeTexts>;

void runInChangeChecks(const std::vector<ChangeChecksCase>& cases,
                       const std::function<registration::CheckOutcome(const registration::ChangeTexts&)>& check) {
  testworld::runCheckCases<registration::ChangeTexts>(cases, filledInChangeChecks, check);
}

constexpr registration::BoxRef bg(int i) {
  return {registration::BoxRef::P1, i};
}
constexpr registration::BoxRef sp(int i) {
  return {registration::BoxRef::SP, i};
}

TEST(ChangeChecksTest, Check01StopsAtTheFirstRuleThatFails) {
  runInChangeChecks(
      {{"all well", [](registration::ChangeTexts&) {}, ""},
       {"code and name", [](registration::ChangeTexts& t) { t.kcdm = "12345 铁矿"; }, ""},
       {"empty mineral passes here", [](registration::ChangeTexts& t) { t.kcdm.clear(); }, ""},
       {"name without code",
        [](registration::ChangeTexts& t) { t.kcdm = "铁矿"; },
        "[开采主矿种]栏必须填写矿种代码!",
        1,
        {}},
       {"former start no date", [](registration::ChangeTexts& t) { t.bg[updatebox::kValidFrom] = "abc"; },
        "[原采矿权有效期起]栏必须填写数字!", 1, bg(updatebox::kValidFrom)},
       {"fee no number", [](registration::ChangeTexts& t) { t.bg[updatebox::kUseFee] = "x"; },
        "[采矿权使用费]栏必须填写数字!", 2, bg(updatebox::kUseFee)},
       {"depth out of order",
        [](registration::ChangeTexts& t) {
          t.bg[updatebox::kUpperDepth] = "100", t.bg[updatebox::kLowerDepth] = "200";
        },
        "矿区起始深度应大于终止深度！", 2, bg(updatebox::kUpperDepth)},
       {"equal depths",
        [](registration::ChangeTexts& t) { t.bg[updatebox::kUpperDepth] = t.bg[updatebox::kLowerDepth] = "100"; }, ""},
       {"empty start, end 50",
        [](registration::ChangeTexts& t) { t.bg[updatebox::kUpperDepth].clear(), t.bg[updatebox::kLowerDepth] = "50"; },
        "矿区起始深度应大于终止深度！", 2, bg(updatebox::kUpperDepth)},
       {"the later of two bad dates",
        [](registration::ChangeTexts& t) {
          t.sp[approvalbox::kAcceptanceDate] = "x", t.sp[approvalbox::kValidFrom] = "y";
        },
        "[许可证有效期]格式不正确或数值越界!", 3, sp(approvalbox::kValidFrom)},
       {"issue before acceptance",
        [](registration::ChangeTexts& t) { t.sp[approvalbox::kIssueDay] = "31", t.sp[approvalbox::kIssueMonth] = "5"; },
        "签发日期小于受理日期！", 3, sp(approvalbox::kIssueYear)},
       {"issue on acceptance day",
        [](registration::ChangeTexts& t) { t.sp[approvalbox::kIssueMonth] = "6", t.sp[approvalbox::kIssueDay] = "1"; },
        ""}},
      [](const registration::ChangeTexts& t) {
        return registration::changechecks::Check01(t, true, kChangeChecksNow);
      });
}

TEST(ChangeChecksTest, Check01NamesAFormerLicenceNotFoundAndWarnsAfter180Days) {
  const registration::CheckOutcome missing =
      registration::changechecks::Check01(filledInChangeChecks(), false, kChangeChecksNow);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure->message.text, "[原许可证号]在登记库内不存在!");
  EXPECT_EQ(missing.failure->tab, 0);

  registration::ChangeTexts old = filledInChangeChecks();
  old.sp[approvalbox::kAcceptanceDate] = "2004/01/01";
  old.sp[approvalbox::kIssueYear] = "2004", old.sp[approvalbox::kIssueMonth] = "11",
  old.sp[approvalbox::kIssueDay] = "1";  // 221 days before now
  const registration::CheckOutcome warned = registration::changechecks::Check01(old, true, kChangeChecksNow);
  EXPECT_TRUE(warned.ok());
  ASSERT_EQ(warned.warnings.size(), 1);
  EXPECT_EQ(warned.warnings.first().text, "签发日期与今日间隔超过180天！");
}

TEST(ChangeChecksTest, Check02AsksForTheFieldsACompletionNeeds) {
  runInChangeChecks(
      {{"all well", [](registration::ChangeTexts&) {}, ""},
       {"no end of validity", [](registration::ChangeTexts& t) { t.sp[approvalbox::kValidTo].clear(); }, ""},
       {"no mineral", [](registration::ChangeTexts& t) { t.kcdm.clear(); }, "[开采主矿种]栏必须填写矿种代码!", 1,
        registration::BoxRef{registration::BoxRef::Mineral, 0}},
       {"mineral name only passes", [](registration::ChangeTexts& t) { t.kcdm = "铁矿"; }, ""},
       {"blank holder", [](registration::ChangeTexts& t) { t.bg[updatebox::kApplicant] = "  "; },
        "[采矿权人]栏必须填写!", 1, bg(updatebox::kApplicant)},
       {"no former licence", [](registration::ChangeTexts& t) { t.bg[updatebox::kFormerLicence].clear(); },
        "[原许可证号]栏必须填写!", 1, bg(updatebox::kFormerLicence)},
       {"blank area passes", [](registration::ChangeTexts& t) { t.bg[updatebox::kArea] = " "; }, ""},
       {"no area", [](registration::ChangeTexts& t) { t.bg[updatebox::kArea].clear(); }, "[矿区面积]栏必须填写!", 2,
        bg(updatebox::kArea)},
       {"no licence number", [](registration::ChangeTexts& t) { t.sp[approvalbox::kLicenceNo].clear(); },
        "[许可证号]栏必须填写!", 3, sp(approvalbox::kLicenceNo)},
       {"no signer and no issue date",
        [](registration::ChangeTexts& t) {
          t.sp[approvalbox::kIssuer].clear(),
              t.sp[approvalbox::kIssueYear] = t.sp[approvalbox::kIssueMonth] = t.sp[approvalbox::kIssueDay] = "";
        },
        "[签发日期]栏必须填写!", 3, sp(approvalbox::kIssueYear)}},
      registration::changechecks::Check02);
}

TEST(ChangeChecksTest, QianfaOkWantsTheValiditySignerAndANumericIssueDate) {
  runInChangeChecks(
      {{"all well", [](registration::ChangeTexts&) {}, ""},
       {"month 13 is numeric", [](registration::ChangeTexts& t) { t.sp[approvalbox::kIssueMonth] = "13"; }, ""},
       {"no validity", [](registration::ChangeTexts& t) { t.sp[approvalbox::kValidPeriod] = " "; },
        "未输入采矿许可证的有效期！"},
       {"no signer", [](registration::ChangeTexts& t) { t.sp[approvalbox::kIssuer].clear(); },
        "未经领导签发，不予配号！"},
       {"no day", [](registration::ChangeTexts& t) { t.sp[approvalbox::kIssueDay].clear(); },
        "未经领导签发，不予配号！"},
       {"month in words", [](registration::ChangeTexts& t) { t.sp[approvalbox::kIssueMonth] = "六"; },
        "签发日期输入有误！"}},
      registration::changechecks::qianfa_OK);
}

}  // namespace
