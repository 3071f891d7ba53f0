// Exact decimal arithmetic for money: readings, sums, quotients to 15 digits, rounding and texts.
#include "common/core/runtime/Decimal.h"

#include <gtest/gtest.h>

namespace {

// For literals known to be valid: value() throws if parse refuses the text.
money::Decimal d(const char* text) {
  return money::Decimal::parse(QString::fromLatin1(text)).value();
}

TEST(Decimal, ReadsStrictTextsAndRefusesOthers) {
  struct Case {
    const char* text;
    const char* expected;  // nullptr: refused
  };
  // Outer blanks, a missing leading zero, a D exponent and &H hexadecimal are read. Thousands
  // separators, trailing letters and an exponent without digits refuse the whole text.
  const Case cases[] = {
      {"12.5", "12.5"}, {"  -.5 ", "-0.5"}, {"1e3", "1000"},  {"1.5D-2", "0.015"}, {"+007.100", "7.1"},
      {"&HFF", "255"},  {"", nullptr},      {"  ", nullptr},  {"1,000", nullptr},  {"12a", nullptr},
      {".", nullptr},   {"1e", nullptr},    {"--1", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<money::Decimal> value = money::Decimal::parse(QString::fromLatin1(c.text));
    if (!c.expected) {
      EXPECT_FALSE(value) << c.text;
      continue;
    }
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(value->toString(), QString::fromLatin1(c.expected)) << c.text;
  }
  // val is the lenient reading: it takes the leading number and gives 0 when there is none.
  EXPECT_EQ(money::Decimal::val(u" 12.5abc").toString(), u"12.5");
  EXPECT_EQ(money::Decimal::val(u"abc").toString(), u"0");
}

TEST(Decimal, DoublesEnterThroughTheirShortestText) {
  EXPECT_EQ(money::Decimal::fromDouble(0.1)->toString(), u"0.1");
  // The shortest text that reads back as the same double needs 17 digits here, so the binary
  // rounding error comes along and is not hidden.
  EXPECT_EQ(money::Decimal::fromDouble(0.1 + 0.2)->toString(), u"0.30000000000000004");
  EXPECT_EQ(money::Decimal::fromDouble(1e20)->toString(), u"100000000000000000000");
  EXPECT_FALSE(money::Decimal::fromDouble(std::numeric_limits<double>::infinity()));
  EXPECT_DOUBLE_EQ(d("3.33333333333333").toDouble(), 3.33333333333333);
}

TEST(Decimal, SumsAndComparisonsAreExact) {
  EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
  EXPECT_EQ(d("1000000000.01") - d("1000000000"), d("0.01"));
  EXPECT_LT(d("-0.01"), money::Decimal());
  EXPECT_GT(d("2.50"), d("2.499999999999999999"));
  EXPECT_EQ(d("12.000"), money::Decimal(12));
  EXPECT_EQ((d("1.5") * d("-0.2")).toString(), u"-0.3");
}

TEST(Decimal, QuotientsKeepFifteenSignificantDigits) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  };
  // Fifteen significant digits, not decimals: 10/3 has 14 after the point, while the zeros leading
  // 0.1/3 do not count. The last digit is rounded, as 2/3 shows, and 30/3 is plain 10.
  const Case cases[] = {
      {"10", "3", "3.33333333333333"},
      {"30", "3", "10"},
      {"100", "3", "33.3333333333333"},
      {"0.1", "3", "0.0333333333333333"},
      {"2", "3", "0.666666666666667"},
      {"-20", "6", "-3.33333333333333"},
      {"1", "8", "0.125"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d(c.a).dividedBy(d(c.b))->toString(), QString::fromLatin1(c.expected)) << c.a << "/" << c.b;
  // Division by zero gives an empty optional.
  EXPECT_FALSE(d("1").dividedBy(money::Decimal()));
}

TEST(Decimal, RoundingAndFixedTexts) {
  struct Case {
    const char* value;
    int decimals;
    const char* fixed;  // half away from zero
    const char* even;   // half to even
  };
  // The two methods differ on ties: 1.005 to two places is 1.01 with toFixed, but rounded goes to
  // the even 1.00, printed as 1. A negative value that rounds to zero loses its sign.
  const Case cases[] = {
      {"2.5", 0, "3", "2"},    {"3.5", 0, "4", "4"},     {"-2.5", 0, "-3", "-2"},   {"1.005", 2, "1.01", "1"},
      {"0.05", 1, "0.1", "0"}, {"-0.04", 1, "0.0", "0"}, {"12", 3, "12.000", "12"}, {"0.125", 2, "0.13", "0.12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d(c.value).toFixed(c.decimals), QString::fromLatin1(c.fixed)) << c.value;
    EXPECT_EQ(d(c.value).rounded(c.decimals).toString(), QString::fromLatin1(c.even)) << c.value;
  }
  // truncated goes towards zero, floor downwards.
  EXPECT_EQ(d("-2.7").truncated(), money::Decimal(-2));
  EXPECT_EQ(d("-2.3").floor(), money::Decimal(-3));
  EXPECT_EQ(d("2147483647.4").toLong(), 2147483647);
  // toLong rounds before it tests the 32-bit range: .4 falls back to the maximum, while .5 rounds
  // up to 2147483648 and gives nothing.
  EXPECT_FALSE(d("2147483647.5").toLong());
  // Nine digits before the point leave six after it, so .123456789 becomes .123457.
  EXPECT_EQ(d("123456789.123456789").significant(15).toString(), u"123456789.123457");
}

}  // namespace
