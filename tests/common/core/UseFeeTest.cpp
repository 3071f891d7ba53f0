// The yearly use fee in thousand yuan: whole km² rounded half to even, plus the fraction rule.
#include "common/core/helpers/UseFee.h"

#include <gtest/gtest.h>
#include <QString>

namespace {

struct FeeCase {
  double area;
  const char* rate;
  double expected;
};

TEST(UseFee, CalcUsageFee) {
  const FeeCase cases[] = {
      {12.3, "1000", 12.5}, {12.7, "1000", 13}, {12, "1000", 12},  {0.2, "1000", 0.5},
      {0, "1000", 0},       {0.5, "1000", 0.5}, {0.51, "1000", 1}, {12.7, "100", 1.1},  // 1.2 rounds to 1
      {25, "100", 2},                                                                   // 2.5 goes to the even 2
      {35, "100", 4},                                                                   // 3.5 goes to 4
      {35.2, "100", 4.05},  {3, " 1000 ", 3},  // the rate text may carry blanks
  };
  for (const FeeCase& c : cases) {
    const std::optional<double> fee = money::CalcUsageFee(c.area, QString::fromLatin1(c.rate));
    ASSERT_TRUE(fee) << c.area;
    EXPECT_DOUBLE_EQ(*fee, c.expected) << c.area << " km² at " << c.rate;
  }
}

TEST(UseFee, RateThatIsNoNumber) {
  EXPECT_FALSE(money::CalcUsageFee(12, u"一千"));
  EXPECT_FALSE(money::CalcUsageFee(12, u""));
}

}  // namespace

namespace {

TEST(UseFee, ExactDecimalFormAndOverflow) {
  const money::Decimal rate = *money::Decimal::parse(u"1000");
  EXPECT_EQ(money::CalcUsageFee(*money::Decimal::parse(u"12.3"), rate), money::Decimal::parse(u"12.5"));
  EXPECT_EQ(money::CalcUsageFee(*money::Decimal::parse(u"0.0001"), rate), money::Decimal::parse(u"0.5"));
  // The whole-number step leaves the 32-bit range: no fee (the caller reports the overflow).
  EXPECT_FALSE(money::CalcUsageFee(*money::Decimal::parse(u"3000000000"), rate));
  EXPECT_FALSE(money::CalcUsageFee(3e9, u"1000"));
}

}  // namespace
