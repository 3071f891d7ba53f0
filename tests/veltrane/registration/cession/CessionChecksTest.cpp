// The checks of a transfer application as tables of cases: the acceptance and signing dates, the fee
// boxes, the transferee and the sign-off; and the print texts the transfer hands to the print dialog.
#include "veltrane/registration/cession/CessionChecks.h"
#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionRecord.h"

#include <gtest/gtest.h>

namespace {

namespace cessionbox = registration::cessionbox;

// Feeds typed box texts straight into the four transfer checks and the print text builder, with no
// screen or database. A test fills a CessionTexts, whose p1 and sp hold the two groups of boxes,
// calls a check and compares the first failure's text, with "" meaning that nothing failed.
// Several tests mend one text at a time, so they also fix the order in which faults are reported.
// This fixed clock replaces the current time, because the age warning counts back from it.
const QDateTime kCessionChecksNow(QDate(2005, 6, 1), QTime(0, 0));

// Fills just the SP boxes for acceptance and signing; p1 and the other SP boxes stay as
// constructed, so a test must add what else its check reads.
registration::CessionTexts dates(const QString& accepted, const QString& year, const QString& month,
                                 const QString& day) {
  registration::CessionTexts t;
  t.sp[cessionbox::kAcceptanceDate] = accepted;
  t.sp[cessionbox::kIssueYear] = year;
  t.sp[cessionbox::kIssueMonth] = month;
  t.sp[cessionbox::kIssueDay] = day;
  return t;
}

QString textOf(const registration::CheckOutcome& outcome) {
  return outcome.failure ? outcome.failure->message.text : QString();
}

}  // namespace

TEST(CessionChecksTest, DatesBeforeASave) {
  struct Case {
    registration::CessionTexts texts;
    QString message;  // "" passes
    int focus;        // the SPdata box focused on failure
    bool warned;
  };
  // Row three has two bad dates and expects the signing date to be named, so that one is checked
  // first. A mask with no digits is a bad date, not an empty one, and 1899/12/31 is refused
  // although the calendar has it. From 2004-12-3 to the clock's 2005-6-1 is 28+31+28+31+30+31+1 =
  // 180 days.
  const Case cases[] = {
      {dates("", "", "", ""), "", 0, false},
      {dates("    年  月  日", "", "", ""), "[受理时间]格式不正确或数值越界!", cessionbox::kAcceptanceDate, false},
      {dates("2005/2/30", "2005", "13", "1"), "[签发日期]格式不正确或数值越界!", cessionbox::kIssueYear, false},
      {dates("1899/12/31", "", "", ""), "[受理时间]格式不正确或数值越界!", cessionbox::kAcceptanceDate, false},
      {dates("2005/5/2", "2005", "5", "1"), "签发日期小于受理日期！", cessionbox::kIssueYear, false},
      {dates("", "2005", "5", "1"), "", 0, false},
      {dates("", "2004", "12", "3"), "", 0, false},  // exactly 180 days
      {dates("", "2004", "12", "2"), "", 0, true},   // 181 days: warned, passes
  };
  for (const Case& c : cases) {
    const registration::CheckOutcome outcome = registration::cessionchecks::Check01(c.texts, kCessionChecksNow);
    EXPECT_EQ(textOf(outcome), c.message) << c.texts.sp[cessionbox::kAcceptanceDate].toStdString() << " "
                                          << c.texts.sp[cessionbox::kIssueYear].toStdString();
    // Tab and focus exist only on a failure, so the 0 in the passing rows is never compared.
    if (outcome.failure) {
      EXPECT_EQ(outcome.failure->tab, 4);
      EXPECT_EQ(outcome.failure->focus, (registration::BoxRef{registration::BoxRef::SP, c.focus}));
    }
    EXPECT_EQ(!outcome.warnings.isEmpty(), c.warned)
        << c.texts.sp[cessionbox::kIssueYear].toStdString() << c.texts.sp[cessionbox::kIssueDay].toStdString();
  }
}

TEST(CessionChecksTest, TheFirstFeeThatIsNoNumberIsNamed) {
  registration::CessionTexts t;
  t.p1[cessionbox::kUseFeeDue] = "12";
  t.p1[cessionbox::kResourceTaxRelief] = "x";
  // The box set last is named first: the order of the report is the check's own, not that of
  // filling. A blank then counts as no entry and passes.
  t.p1[cessionbox::kUseFeeRelief] = "五";
  EXPECT_EQ(textOf(registration::cessionchecks::Check02(t)), "经有关部门批准减免的采矿权使用费格式不正确或数值越界!");
  t.p1[cessionbox::kUseFeeRelief] = " ";
  EXPECT_EQ(textOf(registration::cessionchecks::Check02(t)), "经有关部门批准减免的资源税格式不正确或数值越界!");
  t.p1[cessionbox::kResourceTaxRelief] = "";
  EXPECT_TRUE(registration::cessionchecks::Check02(t).ok());
}

TEST(CessionChecksTest, ACompletionNeedsTheSignOffAndTheTransferee) {
  // The impossible acceptance date stays in place through the first two calls, which shows that
  // missing sign-off entries are reported before a malformed date.
  registration::CessionTexts t = dates("2005/2/30", "", "", "");
  EXPECT_EQ(textOf(registration::cessionchecks::Check04(t, kCessionChecksNow)), "签发必须填写！");
  t.sp[cessionbox::kIssuer] = "王五";
  EXPECT_EQ(textOf(registration::cessionchecks::Check04(t, kCessionChecksNow)), "签发时间必须填写！");
  t.sp[cessionbox::kIssueYear] = "2005";
  t.sp[cessionbox::kIssueMonth] = "5";
  t.sp[cessionbox::kIssueDay] = "1";
  EXPECT_EQ(textOf(registration::cessionchecks::Check04(t, kCessionChecksNow)), "[受理时间]格式不正确或数值越界!");
  t.sp[cessionbox::kAcceptanceDate] = "2005/4/1";
  EXPECT_TRUE(registration::cessionchecks::Check04(t, kCessionChecksNow).ok());

  EXPECT_EQ(textOf(registration::cessionchecks::Check03(t, "1. 国有")), "受让人未填写!");
  t.p1[cessionbox::kTransferee] = "南方矿业";
  EXPECT_EQ(textOf(registration::cessionchecks::Check03(t, " ")), "受让人经济类型未填写!");
  EXPECT_EQ(registration::cessionchecks::Check03(t, " ").failure->tab, 2);
  EXPECT_TRUE(registration::cessionchecks::Check03(t, "1. 国有").ok());
}

TEST(CessionChecksTest, ThePrintTextsNameTheTransferee) {
  registration::CessionTexts t = dates("2005/4/1", "2005", "5", "1");
  t.sp[cessionbox::kMineName] = "金山金矿";
  t.sp[cessionbox::kTransfereeCopy] = "南方矿业";
  t.p1[cessionbox::kArea] = "12.30004";
  // The holder comes from the SP copy of the transferee, as the p1 box is empty here. The area
  // loses its stray fifth decimal, and the fee of 12500.00 is 12.5 times 1000, not 12.3 times
  // 1000. A second argument that is no number leaves the fee empty.
  const forms::PrintTexts texts = registration::CessionRecord::printTexts(t, "1000");
  EXPECT_EQ(texts.holder, "南方矿业");
  EXPECT_EQ(texts.mineral, "金山金矿");
  EXPECT_EQ(texts.acceptDate, "2005/4/1");
  EXPECT_EQ(texts.area, "12.3");
  EXPECT_EQ(texts.fee, "12500.00");
  EXPECT_EQ(texts.issueDate, "2005-5-1");
  EXPECT_TRUE(texts.validity.isEmpty());
  EXPECT_TRUE(registration::CessionRecord::printTexts(t, "x").fee.isEmpty());
}
