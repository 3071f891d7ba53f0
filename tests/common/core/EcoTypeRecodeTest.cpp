// Recoding an old economic type: old codes and names, current codes kept, the lenient number reading.
#include "common/core/helpers/EcoTypeRecode.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char16_t* oldValue;
  std::optional<qint16> expected;
};

TEST(EcoTypeRecode, OldCodesAndNamesGiveTheCurrentCode) {
  const Case cases[] = {
      {u"1", 110},  {u"国有", 110},
      {u"2", 120},  {u"集体", 120},
      {u"3", 172},  {u"私营", 172},
      {u"4", 171},  {u"个体", 171},
      {u"5", 140},  {u"联营", 140},
      {u"6", 160},  {u"股份制", 160},
      {u"7", 340},  {u"外商投资(独资)", 340},
      {u"8", 310},  {u"外商投资(合资)", 310},
      {u"9", 320},  {u"外商投资(合作)", 320},
      {u"10", 230}, {u"港澳台投资(独资)", 230},
      {u"11", 210}, {u"港澳台投资(合资)", 210},
  };
  for (const Case& c : cases) EXPECT_EQ(glossary::Recode_EcoType(QString::fromUtf16(c.oldValue)), c.expected);
}

TEST(EcoTypeRecode, ComparisonIsWholeAndExact) {
  const Case cases[] = {
      {u"", 110},                  // a Null field reads as the empty text
      {u" 1", 110},                // not trimmed
      {u"1.0", 110},               // compared as text, not as a number
      {u"外商投资（独资）", 110},  // full-width parentheses are another text
      {u"国有企业", 110},
      {u"12", 110},  // a number up to 100 that is no old code
      {u"100", 110},
      {u"abc", 110},
  };
  for (const Case& c : cases) EXPECT_EQ(glossary::Recode_EcoType(QString::fromUtf16(c.oldValue)), c.expected);
}

TEST(EcoTypeRecode, NumbersAbove100AreKeptRounded) {
  const Case cases[] = {
      {u"101", 101},
      {u"110", 110},
      {u"172 私营", 172},
      {u"1 7 1", 171},  // blanks ignored
      {u"\t320\n", 320},
      {u"170.5", 170},
      {u"171.5", 172},  // halves to even
      {u"&H1F4", 500},
      {u"&O777", 511},
      {u"32767", 32767},
      {u"32767.5", std::nullopt},
      {u"40000", std::nullopt},
      {u"1e10", std::nullopt},  // does not fit
  };
  for (const Case& c : cases) EXPECT_EQ(glossary::Recode_EcoType(QString::fromUtf16(c.oldValue)), c.expected);
}

}  // namespace
