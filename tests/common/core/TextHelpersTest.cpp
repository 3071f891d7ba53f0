// Small text functions: counting, replacing, cutting, the blank-only trim and the GBK byte length.
#include "common/core/helpers/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// Checks the string helpers against fixed inputs with no shared state, so each expectation stands
// alone; the edge cases are empty input, a missing separator and a separator with nothing after
// it.
TEST(TextHelpers, CountingAndCutting) {
  EXPECT_EQ(strings::CountCommas(u"1,2,,3,"), 4);
  EXPECT_EQ(strings::CountSubStr(u"aaa", u"aa"), 2);  // overlapping occurrences count
  EXPECT_EQ(strings::CountSubStr(u"abcabc", u"bc"), 2);
  EXPECT_EQ(strings::CountSubStr(u"abc", u""), 0);
  EXPECT_EQ(strings::ReplaceChar("O'Brien's", u'\'', "''"), "O''Brien''s");
  EXPECT_EQ(strings::ReplaceChar("", u'\'', "''"), "");
  EXPECT_EQ(strings::RemoveCrLf("a\r\nb\nc\r"), "abc");
  EXPECT_EQ(strings::StrBeforeDot("110. 国有企业"), "110");
  EXPECT_EQ(strings::StrBeforeDot("国有企业"), "");
  EXPECT_EQ(strings::StrAfterSpace("110. 国有企业"), "国有企业");
  EXPECT_EQ(strings::StrAfterSpace("110."), "");
}

TEST(TextHelpers, TrimBlanksLeavesOtherWhiteSpace) {
  EXPECT_EQ(strings::TrimBlanks(u"  [登记项目]  "), "[登记项目]");
  // The leading tab stays and only the trailing blank goes, so a general white-space trim would
  // fail here.
  EXPECT_EQ(strings::TrimBlanks(u"\tXY001 "), "\tXY001");
  EXPECT_EQ(strings::TrimBlanks(u"   "), "");
}

TEST(TextHelpers, AnsiByteLenCountsGbkBytes) {
  // In GBK 黄 and 金 take two bytes each and A takes one: 2 + 2 + 1 = 5.
  EXPECT_EQ(strings::AnsiByteLen(u"黄金A"), 5);
  EXPECT_EQ(strings::AnsiByteLen(u"abc"), 3);
  EXPECT_EQ(strings::AnsiByteLen(u""), 0);
}

}  // namespace
