// Format masks of numbers and dates, the general number form, CStr and Str.
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <gtest/gtest.h>
#include <QString>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The mask is UTF-16 because it may hold literal text such as ° or 平方公里, which has to reappear
// unchanged in the result.
struct NumberCase {
  double value;
  const char16_t* mask;
  const char16_t* expected;
};

TEST(RuntimeFormat, NumberMasks) {
  const NumberCase cases[] = {
      {12.34567, u"#0.0000", u"12.3457"},
      {3, u"#0.0000", u"3.0000"},
      {0.5, u"#0.0000", u"0.5000"},
      {0.00004, u"#0.0000", u"0.0000"},
      {0.00005, u"#0.0000", u"0.0001"},   // an exact decimal half goes up
      {-0.00004, u"#0.0000", u"0.0000"},  // no "-" for a value that rounds to zero
      {-12.5, u"#0.0000", u"-12.5000"},
      {1.005, u"0.00", u"1.01"},  // rounded on its 15-digit decimal form
      {2.675, u"0.00", u"2.68"},
      {1234567.891, u"0.00", u"1234567.89"},
      {0, u"0.00", u"0.00"},
      {99.995, u"0.00", u"100.00"},  // carry into a new digit
      {2.5, u"0", u"3"},
      {117.3025, u"###000.0000", u"117.3025"},
      {5.1, u"###000.0000", u"005.1000"},
      {1234.5, u"###000.0000", u"1234.5000"},
      {117.5069, u"###000.000000", u"117.506900"},
      {12, u"0.##", u"12."},  // the point stays
      {12.346, u"0.##", u"12.35"},
      {2.5, u"0.##", u"2.5"},
      {0.5, u"#.00", u".50"},
      {113.425, u"0.########", u"113.425"},
      {5.2, u"   0.000", u"   5.200"},
      {12.5, u"  #.0", u"  12.5"},
      {112, u"##0°", u"112°"},
      {7, u"00′", u"07′"},
      {12.3456, u"####0.000平方公里", u"12.346平方公里"},
      {38.0, u"000000000.00", u"000000038.00"},
      {5, u"0000", u"0005"},
      {123456, u"0000", u"123456"},
      {0.5, u".000000", u".500000"},
      {1e20, u"0", u"100000000000000000000"},
  };
  for (const NumberCase& c : cases) {
    const QString mask = QString::fromUtf16(c.mask);
    EXPECT_EQ(vb::format(c.value, mask), QString::fromUtf16(c.expected)) << c.value << " " << mask.toStdString();
  }
}

// The three forms differ only at the front. The general form drops the zero before the point, cStr
// keeps it, and str is the general form with a blank where a minus would stand: .5, 0.5 and " .5".
// Fifteen whole digits still print plainly, while 1e15 needs sixteen and turns to an exponent.
TEST(RuntimeFormat, GeneralNumberCStrAndStr) {
  const struct {
    double value;
    const char* general;
    const char* cstr;
    const char* str;
  } cases[] = {
      {0.5, ".5", "0.5", " .5"},
      {-0.5, "-.5", "-0.5", "-.5"},
      {12.5, "12.5", "12.5", " 12.5"},
      {3, "3", "3", " 3"},
      {0, "0", "0", " 0"},
      {-7, "-7", "-7", "-7"},
      {75000, "75000", "75000", " 75000"},
      {0.1 + 0.2, ".3", "0.3", " .3"},  // 15 significant digits
      {1.0 / 3.0, ".333333333333333", "0.333333333333333", " .333333333333333"},
      {123456789012345, "123456789012345", "123456789012345", " 123456789012345"},
      {1e15, "1E+15", "1E+15", " 1E+15"},
      {1234567890123456, "1.23456789012346E+15", "1.23456789012346E+15", " 1.23456789012346E+15"},
      {0.0001, ".0001", "0.0001", " .0001"},
      {0.000015, "1.5E-05", "1.5E-05", " 1.5E-05"},
      {-2e-100, "-2E-100", "-2E-100", "-2E-100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vb::generalNumber(c.value), QString::fromLatin1(c.general)) << c.value;
    // The named mask has to give the same text as calling generalNumber directly.
    EXPECT_EQ(vb::format(c.value, u"General Number"), QString::fromLatin1(c.general)) << c.value;
    EXPECT_EQ(vb::cStr(c.value), QString::fromLatin1(c.cstr)) << c.value;
    EXPECT_EQ(vb::str(c.value), QString::fromLatin1(c.str)) << c.value;
  }
}

// A float widens to double on the call, and its binary error then shows within 15 digits, so the
// caller must pass Precision::Single to get 123.4 back. With seven digits, the eight whole digits
// of 12345678 no longer fit and the result is 1.234568E+07. Masks need it too: 2.675f lies
// slightly below 2.675, and only after the cut to seven digits does it round up to 2.68.
TEST(RuntimeFormat, SinglePrecisionShowsSevenDigits) {
  const float elevation = 123.4f;  // 123.40000152587890625 as a double
  EXPECT_EQ(vb::generalNumber(elevation, vb::Precision::Single), QStringLiteral("123.4"));
  EXPECT_EQ(vb::generalNumber(elevation), QStringLiteral("123.400001525879"));
  EXPECT_EQ(vb::cStr(0.1f, vb::Precision::Single), QStringLiteral("0.1"));
  EXPECT_EQ(vb::cStr(1234567.8f, vb::Precision::Single), QStringLiteral("1234568"));
  EXPECT_EQ(vb::cStr(12345678.0f, vb::Precision::Single), QStringLiteral("1.234568E+07"));
  EXPECT_EQ(vb::format(2.675f, u"0.00", vb::Precision::Single), QStringLiteral("2.68"));
}

// The rounding shortcut must give exactly what the formatted text reads back as, halves, signs,
// values that round to zero or carry into a new digit included.
TEST(RuntimeFormat, RoundedAsFormattedReadsBackTheFormattedText) {
  // Chosen for eight decimals: 1.000000005 is a decimal half at the ninth place, 9.999999995
  // carries into a new digit, and -4e-9 rounds to zero.
  std::vector<double> values = {0.0,          -0.0,        0.5,         114.5125,     39.833333333333336,  1.000000005,
                                -1.000000005, 0.123456785, 9.999999995, -4e-9,        123456789.123456789, 1e20,
                                1.5e-12,      2.675,       0.000000005, 99.9999999949};
  // The fixed seed repeats the same values on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<double> degrees(-180.0, 180.0);
  for (int i = 0; i < 2000; ++i) values.push_back(degrees(random));
  // Angles of 112 degrees plus minutes and seconds, whose decimals often do not end. The integer
  // division seconds / 60 takes the whole minutes: 3598 is 59 minutes 58 seconds, about
  // 112.999444.
  for (int seconds = 0; seconds < 3600; seconds += 7)
    values.push_back(112 + seconds / 60 / 60.0 + seconds % 60 / 3600.0);
  for (const double value : values)
    for (const int decimals : {0, 2, 8}) {
      // Zero decimals needs a mask without a point, since the point stays even when no digit
      // follows it: 12 under 0.## gives "12.".
      const QString mask = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'#');
      // The comparison is exact, with no tolerance, so a shortcut off by one last bit fails. The
      // sign of zero is not checked, because -0.0 equals 0.0.
      EXPECT_EQ(vb::roundedAsFormatted(value, decimals), vb::val(vb::format(value, mask))) << value << " " << decimals;
    }
  // NaN is held to a fixed answer, 0, instead of being compared with its formatted text.
  EXPECT_EQ(vb::roundedAsFormatted(std::nan(""), 8), 0.0);
}

// Month, day, hour, minute and second all have one digit, so each row shows whether a part is
// padded. Upper and lower case mean the same, so MM is still the month; minutes are written n.
TEST(RuntimeFormat, DateMasks) {
  const QDate d(2004, 2, 9);
  const QDateTime t(d, QTime(8, 5, 7), Qt::UTC);
  const struct {
    const char16_t* mask;
    const char16_t* expected;
  } cases[] = {
      {u"yyyy/mm/dd", u"2004/02/09"},
      {u"YYYY/MM/DD", u"2004/02/09"},
      {u"YYYY-MM-DD", u"2004-02-09"},
      {u"yyyy/m/d", u"2004/2/9"},
      {u"YYYY/M/D", u"2004/2/9"},
      {u"yyyy-m-d", u"2004-2-9"},
      {u"yyyy年mm月dd日", u"2004年02月09日"},
      {u"yyyy年m月d日", u"2004年2月9日"},
      {u"YYYY年MM月DD日", u"2004年02月09日"},
      {u"yyyy年mm月", u"2004年02月"},
      {u"yyyy年m月", u"2004年2月"},
      {u"yyyy 年 m 月 d 日", u"2004 年 2 月 9 日"},
      {u"yyyy.mm.dd", u"2004.02.09"},
      {u"YYYY.M.D", u"2004.2.9"},
      {u"yyyy/mm", u"2004/02"},
      {u"(YYMMDD)", u"(040209)"},
      {u"mm-dd", u"02-09"},
      {u" yyyy/mm/dd", u" 2004/02/09"},
      {u"Hh:Nn", u"08:05"},
      {u"h:n:s", u"8:5:7"},
      {u"yyyy/mm/dd hh:nn:ss", u"2004/02/09 08:05:07"},
  };
  for (const auto& c : cases) {
    const QString mask = QString::fromUtf16(c.mask);
    EXPECT_EQ(vb::format(t, mask), QString::fromUtf16(c.expected)) << mask.toStdString();
  }
  // Two-digit parts of small and negative years; letters outside ASCII are no date letters.
  EXPECT_EQ(vb::format(QDate(5, 1, 2), u"yy/mm/dd yyyy"), QStringLiteral("05/01/02 5"));
  // A negative year is not cut to two digits with its sign lost: the minus stays.
  EXPECT_EQ(vb::format(QDate(-45, 1, 2), u"yy"), QStringLiteral("-45"));
  EXPECT_EQ(vb::format(d, u"ＹＹ ÝÝ yy"), QStringLiteral("ＹＹ ÝÝ 04"));
  // A date without a time formats as midnight.
  EXPECT_EQ(vb::format(d, u"Hh:Nn"), QStringLiteral("00:00"));
  // An empty mask gives the short form: month, day and hour unpadded, minutes and seconds padded.
  // The time appears for a QDateTime that has one and is left out for a plain QDate.
  EXPECT_EQ(vb::format(d, u""), QStringLiteral("2004/2/9"));
  EXPECT_EQ(vb::format(t, u""), QStringLiteral("2004/2/9 8:05:07"));
  // An invalid date gives empty text instead of a mask filled with zeros; QString equality does
  // not tell null from empty.
  EXPECT_EQ(vb::format(QDate(), u"yyyy/mm/dd"), QString());
}

// The text is read as the mask requires: 2003/5 as a date under yyyy/mm, " 12.345 " as a number
// under 0.00, its outer blanks ignored. Text that cannot be read that way comes back as it was, so
// a caller cannot take a non-empty result as proof that the input was a date or number.
TEST(RuntimeFormat, FormatTextConvertsOnlyWhatItCan) {
  const struct {
    const char16_t* text;
    const char16_t* mask;
    const char16_t* expected;
  } cases[] = {
      {u"2004-2-9", u"yyyy/mm/dd", u"2004/02/09"},
      {u"2004年2月9日", u"yyyy.mm.dd", u"2004.02.09"},
      {u"2003/5", u"yyyy/mm", u"2003/05"},
      {u"abc", u"yyyy/mm/dd", u"abc"},  // no date: unchanged
      {u"", u"yyyy/mm/dd", u""},
      {u"0.5", u"#.00", u".50"},
      {u" 12.345 ", u"0.00", u"12.35"},
      {u"12a", u"0.00", u"12a"},  // not numeric: unchanged
      {u"7.5", u"General Number", u"7.5"},
      {u"0.25", u"General Number", u".25"},
      {u"12", u"@", u"12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vb::formatText(QString::fromUtf16(c.text), QString::fromUtf16(c.mask)), QString::fromUtf16(c.expected))
        << QString::fromUtf16(c.text).toStdString() << " " << QString::fromUtf16(c.mask).toStdString();
}

}  // namespace
