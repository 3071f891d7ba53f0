// The comma-token reader of area coordinate strings and the helpers built on it.
#include "common/core/helpers/CoordTokens.h"

#include <gtest/gtest.h>

namespace {

const QString kTwoBlocks =
    "2,3,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,850,600,1号,1,"
    "2,1,117.4000,39.5000,2,117.4100,39.5000,900,700,,,";

TEST(CoordTokens, NextToken) {
  QString token = "unchanged";
  EXPECT_EQ(coords::NextToken("1,2,", 1, token), 3);
  EXPECT_EQ(token, "1");
  EXPECT_EQ(coords::NextToken("1,2,", 3, token), 5);
  EXPECT_EQ(token, "2");
  EXPECT_EQ(coords::NextToken("1,2,", 5, token), -1);  // past the end: token left as it was
  EXPECT_EQ(token, "2");
  EXPECT_EQ(coords::NextToken("12", 1, token), -1);  // no comma follows: empty token
  EXPECT_EQ(token, "");
  EXPECT_EQ(coords::NextToken("a,,b,", 3, token), 4);  // an empty token
  EXPECT_EQ(token, "");
  token = "x";
  EXPECT_EQ(coords::NextToken("1,2,", 0, token), -1);
  EXPECT_EQ(token, "x");
}

TEST(CoordTokens, NthToken) {
  QString token;
  EXPECT_EQ(coords::NthToken("1,117.3,39.5,2,", 1, token, 3), 14);
  EXPECT_EQ(token, "1,117.3,39.5");
  EXPECT_EQ(coords::NthToken("1,117.3,39.5,2,", 14, token, 1), 16);
  EXPECT_EQ(token, "2");
  EXPECT_EQ(coords::NthToken("1,2,", 1, token, 3), -1);  // fewer commas than asked
  EXPECT_EQ(token, "");
  token = "kept";
  EXPECT_EQ(coords::NthToken("1,2,", 9, token, 1), -1);
  EXPECT_EQ(token, "kept");
}

TEST(CoordTokens, Counts) {
  EXPECT_EQ(coords::GetBlockCount(""), 0);
  EXPECT_EQ(coords::GetPointCount(""), 0);
  EXPECT_EQ(coords::GetBlockCount(kTwoBlocks), 2);
  EXPECT_EQ(coords::GetPointCount(kTwoBlocks), 5);
  EXPECT_EQ(coords::GetBlockCount("2.5,"), 2);  // counts round half to even
  EXPECT_EQ(coords::GetBlockCount("3.5,"), 4);
  // The last block lacks its 性质 token.
  EXPECT_EQ(coords::GetPointCount("1,3,1,1,1,2,2,2,3,3,3,850,600,a,"), 0);
  EXPECT_EQ(coords::GetPointCount("1,3,1,1,1,2,2,2,3,3,3,850,600,a,1,"), 3);
}

TEST(CoordTokens, ElevationsAndDepth) {
  EXPECT_EQ(coords::GetBlockElevations(kTwoBlocks), "2,850,600,900,700,");
  EXPECT_EQ(coords::GetBlockElevations("1,1,1,1,1, 850 , 600 ,a,1,"), "1,850,600,");  // trimmed
  EXPECT_EQ(coords::GetBlockElevations(""), "");
  EXPECT_EQ(coords::GetBlockElevations("0,"), "");
  EXPECT_EQ(coords::GetBlockElevations("2,1,1,1,1,850,600,a,1,"), "");  // second block missing

  const std::optional<coords::DepthRange> depth = coords::GetDepthRange(kTwoBlocks);
  ASSERT_TRUE(depth);
  EXPECT_FLOAT_EQ(depth->upper, 900);
  EXPECT_FLOAT_EQ(depth->lower, 600);
  EXPECT_FALSE(coords::GetDepthRange(""));
}

TEST(CoordTokens, CountsBeyondTheStringAreMalformed) {
  // 3 * n + 4 tokens do not fit an int from n = 715827883 on; such a count must not wrap round and
  // let a cut-off string pass, nor turn point tokens into depths.
  for (const char* text : {"1,715827883,P1,100,200,850,600,a,1,", "1,1431655765,P1,100,200,850,600,a,1,",
                           "1,2147483647,P1,100,200,850,600,a,1,", "1,4,P1,100,200,850,600,a,1,"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(coords::GetPointCount(text), 0);
    EXPECT_EQ(coords::GetBlockElevations(text), "");
    EXPECT_FALSE(coords::GetDepthRange(text));
    EXPECT_EQ(coords::ExtractBlock(text, 1), "");
  }
  EXPECT_EQ(coords::GetPointCount("1,1,P1,100,200,850,600,a,1,"), 1);
}

TEST(CoordTokens, ElevationOverlap) {
  struct Case {
    const char* a;
    const char* b;
    bool overlap;
  };
  const Case cases[] = {
      {"1,500,200,", "1,600,300,", true},
      {"1,500,200,", "1,150,100,", false},
      {"1,500,200,", "1,200,100,", true},  // touching ranges overlap
      {"1,200,500,", "1,300,600,", true},  // pairs in the other order
      {"1,500,200,", "1,600,550,", false},
      {"1,500,200,", "1,300,250,", true},  // one range inside the other
      {"2,900,800,500,200,", "1,100,0,", false},
      {"2,900,800,500,200,", "1,850,820,", true},  // against the first block
      {"", "1,500,200,", false},
      {"1,500,200,", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coords::ElevationOverlap(c.a, c.b), c.overlap) << c.a << " / " << c.b;
    EXPECT_EQ(coords::ElevationOverlap(c.b, c.a), c.overlap) << c.b << " / " << c.a;
  }
}

TEST(CoordTokens, ExtractBlock) {
  EXPECT_EQ(coords::ExtractBlock(kTwoBlocks, 2), "1,2,1,117.4000,39.5000,2,117.4100,39.5000,900,700,,,");
  EXPECT_EQ(coords::ExtractBlock(kTwoBlocks, 1),
            "1,3,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,850,600,1号,1,");
  EXPECT_EQ(coords::ExtractBlock(kTwoBlocks, 0), coords::ExtractBlock(kTwoBlocks, 1));
  EXPECT_EQ(coords::ExtractBlock(kTwoBlocks, 3), "");
  EXPECT_EQ(coords::ExtractBlock("2,1,1,1,1,850,600,a,1,", 2), "");  // announced but missing
}

TEST(CoordTokens, DegToDMS) {
  EXPECT_NEAR(coords::DegToDMS(116.5), 116.30000036, 1e-9);
  EXPECT_NEAR(coords::DegToDMS(39.9), 39.5400, 1e-6);
  EXPECT_NEAR(coords::DegToDMS(117.506977778), 117.302512, 1e-6);
}

}  // namespace
