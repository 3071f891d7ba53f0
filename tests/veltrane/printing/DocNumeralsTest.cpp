// Chinese numerals of the documents' dates and periods, and the character position that splits a
// validity period.
#include "veltrane/printing/documents/ChineseNumerals.h"
#include "veltrane/printing/documents/LicenceFill.h"

#include <gtest/gtest.h>

using namespace documents;

// Runs tables of inputs through the numeral functions, then through the two that handle validity
// periods. Capital numerals serve periods, while dates combine digit-by-digit years with ordinary
// numbers for month and day. Input outside a function's range gives an empty string, not an error:
// months stop below 100 and years below 1000. Zero leaves the bare unit, and an inner zero is
// spoken, as in 105.
TEST(DocNumerals, CapitalYearsAndMonths) {
  const struct {
    qint16 n;
    const char* years;
    const char* months;
  } cases[] = {{5, "伍年", "伍月"},
               {10, "壹拾年", "壹拾月"},
               {12, "壹拾贰年", "壹拾贰月"},
               {25, "贰拾伍年", "贰拾伍月"},
               {30, "叁拾年", "叁拾月"},
               {105, "壹佰零伍年", ""},
               {120, "壹佰贰拾年", ""},
               {125, "壹佰贰拾伍年", ""},
               {100, "壹佰年", ""},
               {0, "年", "月"},
               {1000, "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToChineseCapital(c.n), QString::fromUtf8(c.years)) << c.n;
    EXPECT_EQ(ToChineseMonth(c.n), QString::fromUtf8(c.months)) << c.n;
  }
}

TEST(DocNumerals, LowerCaseNumbersDigitsAndDates) {
  const struct {
    qint16 n;
    const char* number;
    const char* digits;
  } cases[] = {{0, "", "○"},        {5, "五", "五"},        {10, "十", "一○"}, {15, "十五", "一五"},
               {20, "二十", "二○"}, {31, "三十一", "三一"}, {100, "", "一○○"}, {2003, "", "二○○三"},
               {2000, "", "二○○○"}, {1998, "", "一九九八"}};
  // The two functions differ from ten upwards: 10 is 十 as a number but 一○ as digits. The number
  // form is empty for zero and from 100 on, so years need the digit form.
  for (const auto& c : cases) {
    EXPECT_EQ(ToChineseNumber(c.n), QString::fromUtf8(c.number)) << c.n;
    EXPECT_EQ(ToChineseDigits(c.n), QString::fromUtf8(c.digits)) << c.n;
  }
  EXPECT_EQ(ToChineseDigits(-5), "五");  // the sign is dropped
  // The zero is the white circle, not the ideographic zero.
  EXPECT_EQ(ToChineseDigits(0), QString(QChar(0x25CB)));
  EXPECT_EQ(ChineseDate(QDate(2003, 5, 12)), "二○○三年五月十二日");
  EXPECT_EQ(ChineseDate(QDate(2010, 10, 1)), "二○一○年十月一日");
  EXPECT_EQ(ChineseDate(QDate()), "");
}

TEST(DocNumerals, CharOffsetAndPeriods) {
  // The result is a zero-based position, and 0 also means not found, so a leading point looks like
  // none. A search text of two characters gives 0 even where it occurs.
  EXPECT_EQ(CharOffset(".", "30.6"), 2);
  EXPECT_EQ(CharOffset(".", "30"), 0);
  EXPECT_EQ(CharOffset(".", ".5"), 0);
  EXPECT_EQ(CharOffset("．", "30.6"), 0);  // width sensitive
  EXPECT_EQ(CharOffset("..", "30..6"), 0);

  const struct {
    const char* period;
    const char* words;
  } periods[] = {{"5.6", "伍年\r\n零陆月"},
                 {"30", "叁拾年"},
                 {"10.11", "壹拾年\r\n壹拾壹月"},
                 {"0.6", "陆月"},
                 {"5.0", "伍年"},
                 {" 3.12 ", "叁年\r\n壹拾贰月"},
                 {"0", ""}};
  // The part after the point counts months and is no decimal fraction: 10.11 is ten years and
  // eleven months. A single-digit month gets 零 only when years stand before it, so 5.6 gives 零陆月
  // but 0.6 gives 陆月.
  for (const auto& p : periods)
    EXPECT_EQ(LicencePeriodWords(QString::fromUtf8(p.period)), QString::fromUtf8(p.words)) << p.period;
}
