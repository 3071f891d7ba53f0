// Date texts: the forms the screens accept (IsDate/CDate) and the 1900 validity rule.
#include "common/core/runtime/VbDates.h"

#include <gtest/gtest.h>
#include <QString>

namespace {

// The expected day doubles as the verdict: a default QDate is invalid, so such a row demands
// refusal, and one table covers accepted and refused texts. The text is UTF-16 because some forms
// carry 年, 月 and 日.
struct DateCase {
  const char16_t* text;
  QDate expected;  // invalid: no date
};

TEST(RuntimeDates, CDateAcceptsTheScreenForms) {
  const DateCase cases[] = {
      {u"2004/2/29", QDate(2004, 2, 29)},
      {u"2004/02/09", QDate(2004, 2, 9)},
      {u"2004-2-29", QDate(2004, 2, 29)},
      {u"2004-02-29", QDate(2004, 2, 29)},
      {u"2004年2月29日", QDate(2004, 2, 29)},
      {u"2004年02月09日", QDate(2004, 2, 9)},
      {u"2004 年 2 月 29 日", QDate(2004, 2, 29)},
      {u" 2004/2/29 ", QDate(2004, 2, 29)},
      {u"2004/2/29 10:30", QDate(2004, 2, 29)},
      {u"2004/02/29 23:59:59", QDate(2004, 2, 29)},
      {u"2004年2月29日 8:05", QDate(2004, 2, 29)},
      {u"2003/5", QDate(2003, 5, 1)},  // year and month: the first of the month
      {u"2003-05", QDate(2003, 5, 1)},
      {u"2003年5月", QDate(2003, 5, 1)},
      {u"1899/12/31", QDate(1899, 12, 31)},
      {u"2004/2/30", QDate()},  // impossible day
      {u"2005/2/29", QDate()},
      {u"2004/13/1", QDate()},  // no day-month swap
      {u"2004/0/1", QDate()},
      {u"2004/2/29 24:00", QDate()},
      {u"2004/2-29", QDate()},  // mixed separators
      {u"04/2/29", QDate()},    // two-digit year
      {u"2004", QDate()},       // a year alone
      {u"2004.2.29", QDate()},
      {u"2004年2月29", QDate()},
      {u"10:30", QDate()},
      {u"0000/1/1", QDate()},
      {u"abc", QDate()},
      {u"", QDate()},
  };
  for (const DateCase& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    const std::optional<QDate> d = vb::cDate(text);
    // Acceptance is compared before the day, so a text wrongly taken or wrongly refused fails
    // here, with the text in the message.
    EXPECT_EQ(d.has_value(), c.expected.isValid()) << text.toStdString();
    // Dereferencing an empty optional is undefined, so the day is compared only when both sides
    // have one.
    if (d && c.expected.isValid()) {
      EXPECT_EQ(*d, c.expected) << text.toStdString();
    }
    // isDate has to agree with cDate on each row; a form added to one alone fails here.
    EXPECT_EQ(vb::isDate(text), c.expected.isValid()) << text.toStdString();
  }
}

// QDateTime equality compares moments, so the expected value names UTC: a result in local time
// would differ wherever the local offset is not zero.
TEST(RuntimeDates, CDateTimeKeepsTheTime) {
  EXPECT_EQ(*vb::cDateTime(u"2004/2/29 10:30:15"), QDateTime(QDate(2004, 2, 29), QTime(10, 30, 15), Qt::UTC));
  EXPECT_EQ(vb::cDateTime(u"2004-2-29")->time(), QTime(0, 0));
}

// By default 2003/5 reads as 1 May 2003; DayRequired refuses it because the text names no day.
TEST(RuntimeDates, DayRequiredRefusesYearMonth) {
  EXPECT_FALSE(vb::isDate(u"2003/5", vb::DateForms::DayRequired));
  EXPECT_FALSE(vb::isDate(u"2003年5月", vb::DateForms::DayRequired));
  EXPECT_TRUE(vb::isDate(u"2003/5/1", vb::DateForms::DayRequired));
}

// Empty text counts as valid but a single blank does not. Year and month stand for the first of
// the month, so 1900/1 is just inside the limit and 1899/12 outside.
TEST(RuntimeDates, ValidityStartsIn1900) {
  const struct {
    const char16_t* text;
    bool valid;
  } cases[] = {
      {u"", true},
      {u"1900/1/1", true},
      {u"1900-01-01 00:00", true},
      {u"2004年2月29日", true},
      {u"1899/12/31", false},
      {u"1899/12/31 23:59", false},
      {u"abc", false},
      {u" ", false},
      {u"1900/1", true},
      {u"1899/12", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vb::isValidDateFrom1900(QString::fromUtf16(c.text)), c.valid) << QString::fromUtf16(c.text).toStdString();
}

TEST(RuntimeDates, DateSeparatorIsSlash) {
  EXPECT_EQ(vb::gDateSep, QChar(u'/'));
}

}  // namespace
