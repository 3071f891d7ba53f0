// The checks of a change application: before saving (Check01), before a completion (Check02) and
// before a licence number (qianfa_OK). Each table starts from texts that pass and breaks one rule.
#include "veltrane/registration/update/ChangeChecks.h"

#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/CheckCases.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

const QDateTime kChangeChecksNow(QDate(2005, 6, 10), QTime(9, 0));

// A change whose every box is filled and well formed.
registration::ChangeTexts filledInChangeChecks() {
  registration::ChangeTexts t;
  t.kcdm = "12345 铁矿";
  t.bg[0] = "华北矿业公司";
  t.bg[4] = "金山金矿";
  t.bg[5] = testworld::kRightLicence;
  t.bg[6] = "2001/01/01";
  t.bg[7] = "2011/01/01";
  t.bg[14] = "850";
  t.bg[15] = "600";
  t.bg[16] = "1.02";
  t.bg[17] = "1.0203";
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
       {"former start no date", [](registration::ChangeTexts& t) { t.bg[6] = "abc"; },
        "[原采矿权有效期起]栏必须填写数字!", 1, bg(6)},
       {"fee no number", [](registration::ChangeTexts& t) { t.bg[16] = "x"; }, "[采矿权使用费]栏必须填写数字!", 2,
        bg(16)},
       {"depth out of order", [](registration::ChangeTexts& t) { t.bg[14] = "100", t.bg[15] = "200"; },
        "矿区起始深度应大于终止深度！", 2, bg(14)},
       {"equal depths", [](registration::ChangeTexts& t) { t.bg[14] = t.bg[15] = "100"; }, ""},
       {"empty start, end 50", [](registration::ChangeTexts& t) { t.bg[14].clear(), t.bg[15] = "50"; },
        "矿区起始深度应大于终止深度！", 2, bg(14)},
       {"the later of two bad dates", [](registration::ChangeTexts& t) { t.sp[6] = "x", t.sp[17] = "y"; },
        "[许可证有效期]格式不正确或数值越界!", 3, sp(17)},
       {"issue before acceptance", [](registration::ChangeTexts& t) { t.sp[10] = "31", t.sp[9] = "5"; },
        "签发日期小于受理日期！", 3, sp(8)},
       {"issue on acceptance day", [](registration::ChangeTexts& t) { t.sp[9] = "6", t.sp[10] = "1"; }, ""}},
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
  old.sp[6] = "2004/01/01";
  old.sp[8] = "2004", old.sp[9] = "11", old.sp[10] = "1";  // 221 days before now
  const registration::CheckOutcome warned = registration::changechecks::Check01(old, true, kChangeChecksNow);
  EXPECT_TRUE(warned.ok());
  ASSERT_EQ(warned.warnings.size(), 1);
  EXPECT_EQ(warned.warnings.first().text, "签发日期与今日间隔超过180天！");
}

TEST(ChangeChecksTest, Check02AsksForTheFieldsACompletionNeeds) {
  runInChangeChecks(
      {{"all well", [](registration::ChangeTexts&) {}, ""},
       {"no end of validity", [](registration::ChangeTexts& t) { t.sp[18].clear(); }, ""},
       {"no mineral", [](registration::ChangeTexts& t) { t.kcdm.clear(); }, "[开采主矿种]栏必须填写矿种代码!", 1,
        registration::BoxRef{registration::BoxRef::Mineral, 0}},
       {"mineral name only passes", [](registration::ChangeTexts& t) { t.kcdm = "铁矿"; }, ""},
       {"blank holder", [](registration::ChangeTexts& t) { t.bg[0] = "  "; }, "[采矿权人]栏必须填写!", 1, bg(0)},
       {"no former licence", [](registration::ChangeTexts& t) { t.bg[5].clear(); }, "[原许可证号]栏必须填写!", 1,
        bg(5)},
       {"blank area passes", [](registration::ChangeTexts& t) { t.bg[17] = " "; }, ""},
       {"no area", [](registration::ChangeTexts& t) { t.bg[17].clear(); }, "[矿区面积]栏必须填写!", 2, bg(17)},
       {"no licence number", [](registration::ChangeTexts& t) { t.sp[7].clear(); }, "[许可证号]栏必须填写!", 3, sp(7)},
       {"no signer and no issue date",
        [](registration::ChangeTexts& t) { t.sp[0].clear(), t.sp[8] = t.sp[9] = t.sp[10] = ""; },
        "[签发日期]栏必须填写!", 3, sp(8)}},
      registration::changechecks::Check02);
}

TEST(ChangeChecksTest, QianfaOkWantsTheValiditySignerAndANumericIssueDate) {
  runInChangeChecks(
      {{"all well", [](registration::ChangeTexts&) {}, ""},
       {"month 13 is numeric", [](registration::ChangeTexts& t) { t.sp[9] = "13"; }, ""},
       {"no validity", [](registration::ChangeTexts& t) { t.sp[22] = " "; }, "未输入采矿许可证的有效期！"},
       {"no signer", [](registration::ChangeTexts& t) { t.sp[0].clear(); }, "未经领导签发，不予配号！"},
       {"no day", [](registration::ChangeTexts& t) { t.sp[10].clear(); }, "未经领导签发，不予配号！"},
       {"month in words", [](registration::ChangeTexts& t) { t.sp[9] = "六"; }, "签发日期输入有误！"}},
      registration::changechecks::qianfa_OK);
}

}  // namespace
