// The small formats of the statistics: degrees as degrees, minutes and seconds, the range of a
// statistics date, the trailing point of a formatted number and worksheet addresses.
#include "common/core/helpers/StatFormats.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST(StatFormats, FormatDmsRoundsToTheNearestSecond) {
  const struct {
    double degrees;
    const char* text;
  } cases[] = {
      {116.5, "116°30′00″"},
      {35.25, "35°15′00″"},
      {5, "5°00′00″"},
      {0, "0°00′00″"},
      {-0.5, "-1°30′00″"},          // the whole part below the value
      {116.4999999, "116°30′00″"},  // just below a whole second still shows it
      {114.5125, "114°30′45″"},
      // extents stored with four or eight decimals show the corner they stand for, not a second low
      {114.0833, "114°05′00″"},
      {38.0333, "38°02′00″"},
      {113.8333, "113°50′00″"},
      {38.3167, "38°19′00″"},
      {114.08333333, "114°05′00″"},
      {114.9999, "115°00′00″"},  // the carry reaches the degrees
      {116.5124, "116°30′45″"},  // 44.64″
  };
  for (const auto& c : cases) EXPECT_EQ(strings::Format_DMS(c.degrees), QString::fromUtf8(c.text)) << c.degrees;
  EXPECT_EQ(strings::Format_DMS(std::numeric_limits<double>::quiet_NaN()), QString());
  EXPECT_EQ(strings::Format_DMS(std::numeric_limits<double>::infinity()), QString());
}

TEST(StatFormats, StatisticsDatesRunFrom1900To3000) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"1900-1-1", true},  {"3000-1-1", true}, {"2005/12/31", true}, {"1899-12-31", false},
               {"3000-1-2", false}, {"abc", false},     {"", false}};
  for (const auto& c : cases) EXPECT_EQ(strings::Is_Sta_Date(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(StatFormats, TrimDotDropsOneTrailingPoint) {
  EXPECT_EQ(strings::Trim_Dot("3."), "3");
  EXPECT_EQ(strings::Trim_Dot("3.."), "3.");
  EXPECT_EQ(strings::Trim_Dot("3.5"), "3.5");
  EXPECT_EQ(strings::Trim_Dot(""), "");
}

TEST(StatFormats, ExcelRangeNamesColumnsUpToZz) {
  const struct {
    qint16 row1, column1, row2, column2;
    const char* address;
  } cases[] = {
      {1, 1, 3, 27, "a1:aa3"}, {1, 1, 3, 0, "a1"}, {5, 3, 0, 0, "c5"}, {2, 52, 4, 53, "az2:ba4"},
      {1, 702, 1, 0, "zz1"},   {1, 703, 1, 0, ""}, {1, 0, 1, 0, ""},   {1, 1, 2, 703, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(strings::Excel_Range(c.row1, c.column1, c.row2, c.column2), QString::fromUtf8(c.address)) << c.address;
}
