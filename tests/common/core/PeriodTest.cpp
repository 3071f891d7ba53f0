// Date validity and validity periods "Y.M": adding a period to a date and measuring one between dates.
#include "common/core/helpers/Period.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

TEST(Period, IsValidDateFrom1900) {
  EXPECT_TRUE(period::IsValidDate(""));
  EXPECT_TRUE(period::IsValidDate("1900/01/01"));
  EXPECT_TRUE(period::IsValidDate("2005-03-01"));
  EXPECT_FALSE(period::IsValidDate("1899/12/31"));
  EXPECT_FALSE(period::IsValidDate("abc"));
  EXPECT_FALSE(period::IsValidDate("2005/02/30"));
}

struct AddCase {
  const char16_t* date;
  const char16_t* period;
  const char16_t* expected;
};

TEST(Period, AddPeriodToDate) {
  const AddCase cases[] = {
      {u"2005/01/05", u"2.0", u"2007/1/05"},   // the day kept as written
      {u"2005/08/31", u"0.1", u"2005/9/30"},   // no 31 September: the month's last day
      {u"2005/01/31", u"1.1", u"2006/2/28"},   // no 31 February
      {u"2004/02/29", u"1.0", u"2005/2/28"},   // no 29 February in 2005
      {u"2004/01/31", u"0.1", u"2004/2/29"},   // leap year: the 29th, not the 28th
      {u"2005/12/15", u"0.1", u"2006/1/15"},   // month carries into the year
      {u"2005/11/30", u"0.3", u"2006/2/28"},   // carry and last day together
      {u"2005/03/31", u"0.11", u"2006/2/28"},  // eleven months
      {u"2005/03/01", u"1.14", u"2007/5/01"},  // months above 11 carry into years
      {u"2005/03/01", u"5", u"2010/3/01"},     // a period without a point is years
      {u"2005-01-05", u"2.0", u"2007/1/05"},   // hyphens accepted, result with the date separator
      {u"2005年1月31日", u"0.1", u"2005/2/28"}, {u"abc", u"1.0", u""}, {u"", u"1.0", u""},
  };
  for (const AddCase& c : cases) {
    const QString date = QString::fromUtf16(c.date);
    const QString period = QString::fromUtf16(c.period);
    EXPECT_EQ(period::AddPeriodToDate(date, period), QString::fromUtf16(c.expected))
        << date.toStdString() << " + " << period.toStdString();
  }
}

struct BetweenCase {
  const char* start;
  const char* end;
  const char* expected;
};

TEST(Period, PeriodBetweenGivesMonthsZeroToEleven) {
  const BetweenCase cases[] = {
      {"2005/03/01", "2010/03/01", "5.0"},  {"2005/03/01", "2010/02/28", "4.11"},  // 59 whole months
      {"2005/01/31", "2006/01/01", "0.11"},                                        // 11 whole months, not "0.12"
      {"2005/01/31", "2005/02/28", "0.1"},  // the month's last day ends a whole month
      {"2005/01/15", "2005/02/14", "0.0"},  {"2005/01/15", "2005/02/15", "0.1"},
      {"2005/01/15", "2006/07/15", "1.6"},  {"2005/03/01", "2005/03/01", "0.0"},
  };
  for (const BetweenCase& c : cases) {
    EXPECT_EQ(period::PeriodBetween(c.start, c.end).value, QString::fromLatin1(c.expected))
        << c.start << " to " << c.end;
    EXPECT_EQ(period::PeriodBetween(c.end, c.start).value, QString::fromLatin1(c.expected)) << "swapped " << c.start;
  }
}

TEST(Period, PeriodBetweenUndoesAddPeriodToDate) {
  const char* starts[] = {"2004/01/31", "2004/02/29", "2005/08/31", "2005/03/15", "2005/12/01"};
  const char* periods[] = {"0.1", "0.11", "1.0", "1.1", "3.6", "5.0", "10.11"};
  for (const char* start : starts)
    for (const char* period : periods)
      EXPECT_EQ(period::PeriodBetween(start, period::AddPeriodToDate(start, period)).value, QString::fromLatin1(period))
          << start << " + " << period;
}

TEST(Period, PeriodBetweenRefusesNoDate) {
  ScriptedMessages::Guard guard;
  EXPECT_EQ(ui::shownValue(nullptr, period::PeriodBetween("2005/01/01", "2010/13/45")), "");
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_EQ(guard.messages.shown[0].text, "有效期止非时间型数值!");
  EXPECT_EQ(guard.messages.shown[0].title, "错误");
  EXPECT_EQ(guard.messages.shown[0].icon, ui::MsgIcon::Warning);

  EXPECT_EQ(ui::shownValue(nullptr, period::PeriodBetween("abc", "2010/01/01")),
            "");  // a bad start gives "" without a message
  EXPECT_EQ(guard.messages.shown.size(), 1);
}

}  // namespace
