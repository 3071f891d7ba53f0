// Numbers from texts and rounding as the old runtime did them: Val, IsNumeric/CDbl, CInt, CLng, CSng.
#include "common/core/runtime/VbNumbers.h"

#include <gtest/gtest.h>
#include <QString>
#include <cmath>
#include <limits>

namespace {

struct ValCase {
  const char16_t* text;
  double expected;
};

TEST(RuntimeNumbers, ValReadsTheLeadingNumber) {
  const ValCase cases[] = {
      {u"  12 34abc", 1234},  // blanks inside the number are ignored
      {u"\t-3.5kg", -3.5},    // leading tab skipped, sign kept
      {u"1e3x", 1000},        // exponent
      {u"1D2", 100},          // D is an exponent letter too
      {u"2.5E-1", 0.25},
      {u"1e", 1},       // an exponent letter without digits is not taken
      {u"1.5.3", 1.5},  // a second point ends the number
      {u".5", 0.5},
      {u"- 7", -7},
      {u"+8", 8},
      {u"1,000", 1},      // a comma ends the number
      {u"12\n34", 1234},  // line feeds are ignored like blanks
      {u"&HFF", 255},
      {u"&hff", 255},
      {u"&HFFFF", -1},      // 16-bit value
      {u"&H10000", 65536},  // 32-bit value
      {u"&HFFFFFFFF", -1},
      {u"&O17", 15},
      {u"&HFFFFFFFFF", 0},  // beyond 32 bits
      {u"&Hxyz", 0},
      {u"abc", 0},
      {u"", 0},
      {u".", 0},
      {u"-", 0},
      {u"１２", 0},             // full-width digits are no digits
      {u"117.3025,", 117.3025}  // a coordinate token
  };
  for (const ValCase& c : cases)
    EXPECT_DOUBLE_EQ(vb::val(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(RuntimeNumbers, ValOfAnOverflowingExponentIsInfinite) {
  EXPECT_EQ(vb::val(u"1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(vb::val(u"-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(vb::val(u"1e-400"), 0.0);
}

TEST(RuntimeNumbers, IsNumericAcceptsOnlyWholeNumbersWithOuterBlanks) {
  const struct {
    const char16_t* text;
    bool numeric;
  } cases[] = {
      {u"12.5", true},   {u"  12 ", true},  {u"-.5", true},  {u"+3", true},    {u"5.", true},     {u"1e3", true},
      {u"1.5D-2", true}, {u"&HFF", true},   {u"\t7", true},  {u"", false},     {u"   ", false},   {u".", false},
      {u"-", false},     {u"12a", false},   {u"1 2", false}, {u"1e", false},   {u"1,000", false}, {u"(5)", false},
      {u"5-", false},    {u"1e400", false}, {u"abc", false}, {u"１２", false}, {u"&H", false},    {u"12。", false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(vb::isNumeric(text), c.numeric) << text.toStdString();
    EXPECT_EQ(vb::cDbl(text).has_value(), c.numeric) << text.toStdString();
  }
  EXPECT_DOUBLE_EQ(*vb::cDbl(u" 12.5 "), 12.5);
  EXPECT_DOUBLE_EQ(*vb::cDbl(u"1.5D-2"), 0.015);
  EXPECT_DOUBLE_EQ(*vb::cDbl(u"&HFFFF"), -1);
}

TEST(RuntimeNumbers, CIntAndCLngRoundHalfToEvenAndReportOverflow) {
  const struct {
    double x;
    int expected;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},  {1.5, 2},
               {2.4, 2}, {2.6, 3}, {-0.5, 0},  {-2.6, -3}, {12.0, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(*vb::cInt(c.x), c.expected) << c.x;
    EXPECT_EQ(*vb::cLng(c.x), c.expected) << c.x;
  }
  EXPECT_EQ(*vb::cInt(32767.4), 32767);
  EXPECT_EQ(*vb::cInt(-32768.5), -32768);  // rounds to the even -32768, inside the range
  EXPECT_FALSE(vb::cInt(32767.5).has_value());
  EXPECT_FALSE(vb::cInt(-32769).has_value());
  EXPECT_EQ(*vb::cLng(32768), 32768);
  EXPECT_EQ(*vb::cLng(-2147483648.0), std::numeric_limits<qint32>::min());
  EXPECT_FALSE(vb::cLng(2147483647.5).has_value());
  EXPECT_FALSE(vb::cLng(std::nan("")).has_value());
}

TEST(RuntimeNumbers, RoundHalfEvenWithDecimals) {
  EXPECT_EQ(vb::roundHalfEven(2.5), 2.0);
  EXPECT_EQ(vb::roundHalfEven(-3.5), -4.0);
  EXPECT_EQ(vb::roundHalfEven(1234.5678, 2), 1234.57);
  EXPECT_EQ(vb::roundHalfEven(0.125, 2), 0.12);  // exact half in binary: to even
  EXPECT_EQ(vb::roundHalfEven(0.375, 2), 0.38);
  EXPECT_EQ(vb::roundHalfEven(113.425000001, 8), 113.425);
}

TEST(RuntimeNumbers, CSngRoundsToSinglePrecisionAndReportsOverflow) {
  EXPECT_EQ(*vb::cSng(0.1), 0.1f);
  EXPECT_NE(double(*vb::cSng(0.1)), 0.1);  // the single value differs from the double one
  EXPECT_EQ(*vb::cSng(16777217.0), 16777216.0f);
  EXPECT_EQ(*vb::cSng(-850.5), -850.5f);
  EXPECT_FALSE(vb::cSng(1e39).has_value());
  EXPECT_FALSE(vb::cSng(std::nan("")).has_value());
}

}  // namespace
