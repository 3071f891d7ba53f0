// Packed degrees DDD.MMSS: reading with the six-decimal rounding, writing with truncated seconds.
#include "common/core/coords/PackedDegrees.h"

#include <gtest/gtest.h>
#include <QString>

#include <cmath>

namespace {

TEST(PackedDegrees, ReadsPackedText) {
  const struct {
    const char* text;
    double degrees;
  } cases[] = {
      {"117.3", 117.5},
      {"39.5400", 39.9},
      {"117.302512", 117 + 30 / 60.0 + 25.12 / 3600},
      {"117.3025129", 117 + 30 / 60.0 + 25.13 / 3600},  // written with six decimals first: rounded
      {"0.3", 0.5},                                     // no degrees before the point
      {"999.5", 999 + 50 / 60.0},                       // still split below 1000
      {"1000", 1000},                                   // from 1000 on: a plane value, unchanged
      {"38500123.45", 38500123.45},
      {"", 0},
      {"abc", 0},
      {"117.3000abc", 117.5},  // the leading numeric part
  };
  for (const auto& c : cases)
    EXPECT_NEAR(coords::DmsStr_To_Degree(QString::fromUtf8(c.text)), c.degrees, 1e-9) << c.text;
}

TEST(PackedDegrees, ShortAndRoundedTextsReadTheSameNumber) {
  // Up to six decimals the text is split as it stands; longer ones are rounded to six first. A
  // trailing zero (or a blank) must not change the result by a single bit.
  for (const char* text : {"117.302512", "39.54", "108.3", "0.5959", "110"}) {
    const QString plain = QString::fromUtf8(text);
    const QString longer = plain.contains(u'.') ? plain + QStringLiteral("0") : plain + QStringLiteral(".0000000");
    EXPECT_EQ(coords::DmsStr_To_Degree(plain), coords::DmsStr_To_Degree(longer)) << text;
    EXPECT_EQ(coords::DmsStr_To_Degree(plain), coords::DmsStr_To_Degree(QStringLiteral(" ") + plain)) << text;
  }
}

TEST(PackedDegrees, WritesPackedTextWithTruncatedSeconds) {
  const struct {
    double degrees;
    const char* text;
  } cases[] = {
      {117.5, "117.3000"},
      {39.9, "039.5400"},
      {5, "005.0000"},
      {117 + 1 / 60.0, "117.0100"},       // an exact minute is not written as 59 seconds
      {117.5 + 59.9 / 3600, "117.3059"},  // 59.9 seconds are truncated, not rounded up
      {117.506977778, "117.3025"},        // hundredths of a second are lost
      {1234.5, "1234.3000"},
  };
  for (const auto& c : cases) EXPECT_EQ(coords::Degree_To_DmsStr(c.degrees), QString::fromUtf8(c.text)) << c.degrees;
  EXPECT_EQ(coords::Degree_To_DmsStr(std::nan("")), QString());
  EXPECT_EQ(coords::Degree_To_DmsStr(INFINITY), QString());
}

TEST(PackedDegrees, RoundTripLosesOnlyTheHundredthsOfASecond) {
  EXPECT_EQ(coords::Degree_To_DmsStr(coords::DmsStr_To_Degree(u"117.302512")), "117.3025");
  for (const char* text : {"117.3025", "039.5400", "120.0000", "085.5959", "100.0001"})
    EXPECT_EQ(coords::Degree_To_DmsStr(coords::DmsStr_To_Degree(QString::fromUtf8(text))), QString::fromUtf8(text))
        << text;
}

}  // namespace
