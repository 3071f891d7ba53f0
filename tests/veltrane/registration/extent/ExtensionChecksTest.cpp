// The checks of an extension application: before saving (Check01), before a completion (Check02) and
// before a licence number (qianfa_OK); and the leave-box rules and date arithmetic of its approval page.
// Each table starts from texts that pass and breaks one rule.
#include "common/core/helpers/Period.h"
#include "veltrane/registration/extent/ExtensionKind.h"

#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/CheckCases.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"
#include "veltrane/registration/extent/ExtentFields.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

namespace approvalbox = registration::approvalbox;
namespace extentbox = registration::extentbox;

// Feeds box texts straight to the check functions, with no database: whether the former licence is
// registered and the current time are arguments. In the tables, filled() gives passing texts, a
// case changes them, and the outcome is compared by message and, where a case names them, by page
// and box. The last two tests call the date and period functions with plain strings instead. This
// fixed time is the day from which the 180-day warning counts; the issue date in filled(), 5 June
// 2005, lies five days before it.
const QDateTime kExtensionChecksNow(QDate(2005, 6, 10), QTime(9, 0));

// An extension whose every box is filled and well formed.
registration::RewriteTexts filled() {
  // The dates must stay in order for the tables to work: accepted 1 June 2005, issued 5 June. A
  // case that moves only the issue day to 1 lands exactly on the acceptance day.
  registration::RewriteTexts t;
  t.p1[extentbox::kApplicant] = "华北矿业公司";
  t.p1[extentbox::kMineName] = "金山金矿";
  t.p1[extentbox::kFormerLicence] = testworld::kRightLicence;
  t.p1[extentbox::kValidFrom] = "2000/01/01";
  t.p1[extentbox::kValidTo] = "2005/01/01";
  testworld::fillApproval(
      t.sp, {"李", "2005/06/01", testworld::kExtendedLicence, "2005", "6", "5", "2005/06/05", "2010/06/05", "5"});
  return t;
}

using Case = testworld::CheckCase<registration::RewriteTexts>;

// Passes filled itself, not its result, so the runner can make new texts for a case and no change
// leaks into the next one.
void run(const std::vector<Case>& cases,
         const std::function<registration::CheckOutcome(const registration::RewriteTexts&)>& check) {
  testworld::runCheckCases<registration::RewriteTexts>(cases, filled, check);
}

}  // namespace

TEST(ExtensionChecksTest, Check01RefusesTheFirstBadDate) {
  // sp and yx build the box a refusal is expected to point at: sp one on the approval page (tab
  // 2), yx one on the application page (tab 1).
  const auto sp = [](int i) { return registration::BoxRef{registration::BoxRef::SP, i}; };
  const auto yx = [](int i) { return registration::BoxRef{registration::BoxRef::P1, i}; };
  run(
      {
          {"all well formed", [](registration::RewriteTexts&) {}, ""},
          {"empty acceptance date", [](registration::RewriteTexts& t) { t.sp[approvalbox::kAcceptanceDate].clear(); },
           ""},
          {"former start", [](registration::RewriteTexts& t) { t.p1[extentbox::kValidFrom] = "2000/13/01"; },
           "[原采矿权有效期起]格式不正确或数值超界!", 1, yx(extentbox::kValidFrom)},
          {"former end before 1900", [](registration::RewriteTexts& t) { t.p1[extentbox::kValidTo] = "1899/12/31"; },
           "[原采矿权有效期止]格式不正确或数值超界!", 1, yx(extentbox::kValidTo)},
          {"issue date 2003-2-30",
           [](registration::RewriteTexts& t) {
             // Each part is a number within its usual range, but February 2003 has no day 30, so
             // the three boxes must be judged together. The refusal points at the year box, which
             // stands for the whole date.
             t.sp[approvalbox::kIssueYear] = "2003";
             t.sp[approvalbox::kIssueMonth] = "2";
             t.sp[approvalbox::kIssueDay] = "30";
           },
           "[签发日期]格式不正确或数值超界!", 2, sp(approvalbox::kIssueYear)},
          {"acceptance and end both no date, the end is named",
           [](registration::RewriteTexts& t) {
             // Both texts are bad on purpose. The message names the validity end, which shows that
             // it is examined before the acceptance date.
             t.sp[approvalbox::kAcceptanceDate] = "abc";
             t.sp[approvalbox::kValidTo] = "2010/02/30";
           },
           "[许可证有效期]格式不正确或数值超界!", 2, sp(approvalbox::kValidTo)},
          {"issued a day before acceptance",
           [](registration::RewriteTexts& t) {
             // Issued 1 June, accepted 2 June 2005. One day is enough to refuse, while the next
             // case shows that equal days pass.
             t.sp[approvalbox::kIssueDay] = "1";
             t.sp[approvalbox::kAcceptanceDate] = "2005/06/02";
           },
           "签发日期小于受理日期！", 2, sp(approvalbox::kIssueYear)},
          {"issued on the acceptance day", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssueDay] = "1"; },
           ""},
      },
      [](const registration::RewriteTexts& t) {
        // The true says that the former licence was found in the register, so that only the texts
        // can fail a case.
        return registration::extensionScreenKind().Check01(t, true, kExtensionChecksNow);
      });

  // The same passing texts, but with the former licence not found: this alone must refuse the
  // application.
  const registration::CheckOutcome missing =
      registration::extensionScreenKind().Check01(filled(), false, kExtensionChecksNow);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure->message.text, "[原许可证号]在登记库内不存在!");
}

TEST(ExtensionChecksTest, AnIssueDateFarFromTodayWarnsButPasses) {
  struct Row {
    QDate issued;
    bool warns;
  };
  // Counted back from 10 June 2005, these are 22 November 2004 (200 days, over the limit) and 13
  // December 2004 (179 days, within it).
  for (const Row& r :
       {Row{kExtensionChecksNow.date().addDays(-200), true}, Row{kExtensionChecksNow.date().addDays(-179), false}}) {
    registration::RewriteTexts t = filled();
    // The acceptance date moves back to the start of 2004 because both issue dates lie before the
    // 1 June 2005 of filled(), and the order check would refuse them.
    t.sp[approvalbox::kAcceptanceDate] = "2004/01/01";
    t.sp[approvalbox::kIssueYear] = QString::number(r.issued.year());
    t.sp[approvalbox::kIssueMonth] = QString::number(r.issued.month());
    t.sp[approvalbox::kIssueDay] = QString::number(r.issued.day());
    const registration::CheckOutcome outcome =
        registration::extensionScreenKind().Check01(t, true, kExtensionChecksNow);
    // A warning does not make the outcome a failure; it is carried beside it, so both rows must be
    // ok.
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.warnings.size(), r.warns ? 1 : 0);
    if (r.warns) {
      EXPECT_EQ(outcome.warnings.first().text, "签发日期与今日间隔超过180天！");
    }
  }
}

TEST(ExtensionChecksTest, Check02NamesTheFirstMissingBox) {
  // A text of blanks counts as missing, as the holder case shows. An empty validity end passes
  // here, although the cancellation's Check02 refuses it.
  run(
      {
          {"all filled", [](registration::RewriteTexts&) {}, ""},
          {"holder", [](registration::RewriteTexts& t) { t.p1[extentbox::kApplicant] = "  "; }, "[采矿权人]栏必须填写!",
           1, registration::BoxRef{registration::BoxRef::P1, extentbox::kApplicant}},
          {"mine name", [](registration::RewriteTexts& t) { t.p1[extentbox::kMineName].clear(); },
           "[矿区名称]栏必须填写!", 1, registration::BoxRef{registration::BoxRef::P1, extentbox::kMineName}},
          {"acceptance date empty", [](registration::RewriteTexts& t) { t.sp[approvalbox::kAcceptanceDate].clear(); },
           "[受理日期]栏必须填写!", 2, registration::BoxRef{registration::BoxRef::SP, approvalbox::kAcceptanceDate}},
          {"no signer and no issue date: the issue date is named",
           [](registration::RewriteTexts& t) {
             // With the signer and the date both gone, only the date is reported, so it is asked
             // for before the signer.
             t.sp[approvalbox::kIssuer].clear();
             t.sp[approvalbox::kIssueYear].clear();
             t.sp[approvalbox::kIssueMonth].clear();
             t.sp[approvalbox::kIssueDay].clear();
           },
           "[签发日期]栏必须填写!", 2, registration::BoxRef{registration::BoxRef::SP, approvalbox::kIssueYear}},
          {"only the validity end empty", [](registration::RewriteTexts& t) { t.sp[approvalbox::kValidTo].clear(); },
           ""},
      },
      registration::extensionScreenKind().Check02);
}

TEST(ExtensionChecksTest, QianfaNeedsPeriodSignerAndNumericIssueDate) {
  // qianfa_OK gets the approval texts only, and these cases expect a message without a page or
  // box.
  run(
      {
          {"complete", [](registration::RewriteTexts&) {}, ""},
          {"no period", [](registration::RewriteTexts& t) { t.sp[approvalbox::kValidPeriod] = " "; },
           "未输入采矿许可证的有效期！"},
          {"no signer", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssuer].clear(); },
           "未经领导签发，不予配号！"},
          {"day not a number", [](registration::RewriteTexts& t) { t.sp[approvalbox::kIssueDay] = "五"; },
           "签发日期输入有误！"},
          {"2003-2-30 still passes",
           [](registration::RewriteTexts& t) {
             // With the year 2005 from filled() this is 30 February, a day that does not exist. It
             // passes because this check asks only for numbers; Check01 is the one that refuses
             // impossible dates.
             t.sp[approvalbox::kIssueDay] = "30";
             t.sp[approvalbox::kIssueMonth] = "2";
           },
           ""},
      },
      [](const registration::RewriteTexts& t) { return registration::appchecks::qianfa_OK(t.sp); });
}

TEST(ExtensionChecksTest, LeaveBoxRulesOfTheIssueDateAndPeriod) {
  struct Row {
    const char* name;
    QString year, month, day;
    QStringList messages;
    QString start;  // 有效期起 afterwards ("" emptied)
  };
  // A refused date does not always empty the validity start: 1900 brings the message and still
  // writes 1900/05/07, while month 13 and 30 February leave no start.
  const Row rows[] = {
      {"year 1900 refused but still fills", "1900", "5", "7", {"非法日期输入！"}, "1900/05/07"},
      {"year 1901", "1901", "5", "7", {}, "1901/05/07"},
      {"month 13", "2003", "13", "1", {"非法日期输入！"}, ""},
      {"2003-2-30 empties the validity", "2003", "2", "30", {"非法日期输入！"}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const registration::appchecks::IssueDateEffect effect =
        registration::appchecks::validateIssueDate(r.year, r.month, r.day, "", "", "5");
    QStringList texts;
    for (const ui::Message& m : effect.messages) texts << m.text;
    EXPECT_EQ(texts, r.messages);
    // An effect that carries no start compares as an empty text here.
    EXPECT_EQ(effect.validityStart.value_or(QString()), r.start);
  }
  struct Period {
    QString text;
    QStringList messages;
  };
  // The digits after the point are months, not a decimal fraction: 5.11 is five years and eleven
  // months, and 5.12 is refused because twelve months would be another year.
  for (const Period& p :
       {Period{"5.12", {"[有效期]填写错误！"}}, Period{"5.11", {}}, Period{"五年", {"[有效期]必须填写数字！"}}}) {
    QStringList texts;
    for (const ui::Message& m : registration::appchecks::validatePeriod(p.text)) texts << m.text;
    EXPECT_EQ(texts, p.messages) << p.text.toStdString();
  }
}

TEST(ExtensionChecksTest, TheValidityRippleKeepsStartEndAndPeriodInStep) {
  // 5.6 adds five years and six months, so 7 May 2003 gives 7 November 2008. Where the target
  // month is too short, the day falls back to its last one: 29 February 2004 plus a year is 28
  // February 2005, and 31 August plus one month is 30 September.
  EXPECT_EQ(registration::appchecks::endForPeriod("2003/05/07", "5.6", ""), QString("2008/11/07"));
  EXPECT_EQ(registration::appchecks::endForPeriod("2004/02/29", "1", ""), QString("2005/02/28"));
  EXPECT_EQ(registration::appchecks::endForPeriod("2003/08/31", "0.1", ""), QString("2003/09/30"));
  // The reverse direction: the same two dates give 5.6 back, and whole years are written with a
  // zero month, 5.0. The last argument is the text now in the period box; a result equal to it is
  // not returned.
  EXPECT_EQ(registration::appchecks::periodForEnd("2003/05/07", "2008/11/07", ""), QString("5.6"));
  EXPECT_EQ(registration::appchecks::periodForEnd("2003/01/01", "2008/01/01", ""), QString("5.0"));
  // Unchanged values give nothing to write, so the ripple ends.
  EXPECT_FALSE(registration::appchecks::periodForEnd("2003/01/01", "2008/01/01", "5.0").has_value());
}
