/*
 * Checks the arithmetic behind a printed sheet: where the map sits on the paper, how preview and
 * print scales convert, and which ruler labels, date, scale bar and fonts come out. The tests call
 * free functions with plain numbers, share no state and need neither window nor printer. Papers
 * are passed by index, 0 for A0, 4 for A4 and 5 for B5. An index of -1 has no paper behind it, and
 * the functions tried with it answer zero, false or nothing.
 */
#include "veltrane/mapprint/SheetLayout.h"
#include "veltrane/mapprint/SheetPage.h"

#include <gtest/gtest.h>

namespace mapprint {
namespace {

// The expected numbers agree with shares of the page width, cut to whole millimetres: 5% for the
// left, 90% for the right, and 12% in landscape or 15% in portrait for the top. A4 landscape, 297
// wide, gives 14.85, 267.3 and 35.64, hence 14, 267 and 35.
TEST(SheetPage, APaperChangePlacesTheMapFromThePageWidth) {
  struct Case {
    int paper;
    bool portrait;
    PrintPosition expected;
  } cases[] = {
      {4, false, {14, 35, 267, 195}},    // A4 landscape, the opening default
      {4, true, {10, 31, 189, 195}},     // the bottom is the short side less 15 in both orientations
      {0, false, {59, 142, 1070, 826}},  // A0 landscape
      {5, true, {8, 26, 158, 161}},      // B5 portrait
  };
  for (const Case& c : cases) {
    const PrintPosition p = paperPosition(c.paper, c.portrait);
    EXPECT_EQ(p.x0, c.expected.x0) << c.paper << c.portrait;
    EXPECT_EQ(p.y0, c.expected.y0) << c.paper << c.portrait;
    EXPECT_EQ(p.x1, c.expected.x1) << c.paper << c.portrait;
    EXPECT_EQ(p.y1, c.expected.y1) << c.paper << c.portrait;
  }
}

// The scale is the preview width divided by the paper's width in the chosen orientation, and the
// page height is that scale times the other side.
TEST(SheetPage, ThePreviewScaleAndPageHeightFollowThePaperAndOrientation) {
  EXPECT_DOUBLE_EQ(previewScale(kPreviewWidth, 4, false), kPreviewWidth / 297);
  EXPECT_DOUBLE_EQ(previewScale(kPreviewWidth, 4, true), kPreviewWidth / 210);
  EXPECT_DOUBLE_EQ(previewPageHeight(kPreviewWidth, 4, true), kPreviewWidth * 297 / 210);
  EXPECT_DOUBLE_EQ(previewPageHeight(kPreviewWidth, 4, false), kPreviewWidth * 210 / 297);
  EXPECT_EQ(previewScale(kPreviewWidth, -1, false), 0);
}

TEST(SheetPage, SheetScaleAndControlScaleConvertAtRtTwipsPerMillimetre) {
  // 30000 × 20 / 56.7 = 10582.01. controlScale is the inverse, dividing by rt and multiplying by
  // 56.7.
  EXPECT_EQ(sheetScale(30000, 20), 10582);  // 10582.01, whole part
  EXPECT_EQ(scaleCaption(QStringLiteral("10582")), QStringLiteral("1：10582"));
  const double rt = kPreviewWidth / 297;
  EXPECT_NEAR(controlScale(10000, rt), 10000 / rt * 56.7, 1e-9);
  // Only the whole part is kept, so a round trip ending a hair below 10000 would read 9999. The
  // added 1e-6 keeps floating-point error from deciding the result.
  EXPECT_EQ(sheetScale(controlScale(10000, rt) + 1e-6, rt), 10000);
}

// 16838 / 56.7 = 296.97 and 11906 / 56.7 = 209.98. The sizes have to be rounded, as cutting them
// off would give 296 and 209 and turn a real A4 page down.
TEST(SheetPage, PrintTestComparesWholeMillimetresAndOrientation) {
  struct Case {
    int paper;
    bool portrait, printerPortrait;
    double width, height;
    bool expected;
  } cases[] = {
      {4, false, false, 16838, 11906, true},  // A4 landscape: 297 × 210 after rounding
      {4, false, true, 11906, 16838, false},  // the printer in portrait
      {4, true, true, 11906, 16838, true},
      {4, false, false, 211 * 56.7, 11906, false},    // rounds to 211 mm wide
      {5, true, true, 176 * 56.7, 250 * 56.7, true},  // B5 176 × 250
      {-1, false, false, 16838, 11906, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Print_test(c.paper, c.portrait, c.printerPortrait, c.width, c.height), c.expected)
        << c.paper << " " << c.width;
}

TEST(SheetPage, PlaneRulerLabelsTurnToThousandsFromAStepOf100) {
  RulerLabels labels;
  // Ten steps across make x advance by (1200 - 200) / 10 = 100, and five steps up make y advance
  // by 160. At these steps x is already in thousands while y is not.
  fillPlaneRulerLabels(labels, 200, 100, 1200, 900);
  EXPECT_EQ(labels.x.first(), QStringLiteral("0.20"));
  EXPECT_EQ(labels.x.at(1), QStringLiteral("0.30"));
  EXPECT_EQ(labels.x.last(), QStringLiteral("1.20"));
  EXPECT_EQ(labels.y, QStringList({"100.00", "260.00", "420.00", "580.00", "740.00", "900.00"}));
  // Ten metres less give a step of 99, just under the limit, so x stays in metres. The labels
  // object is reused, so a fill has to replace the earlier labels.
  fillPlaneRulerLabels(labels, 200, 100, 1190, 900);
  EXPECT_EQ(labels.x.first(), QStringLiteral("200.00"));
  EXPECT_EQ(labels.x.at(1), QStringLiteral("299.00"));
  EXPECT_EQ(labels.x.last(), QStringLiteral("1190.00"));
  fillPlaneRulerLabels(labels, 0, 0, 10, 5000);  // dy = 1000: y in thousands
  EXPECT_EQ(labels.y.at(1), QStringLiteral("1.00"));
}

TEST(SheetPage, TheDateHasNoLeadingZeros) {
  EXPECT_EQ(sheetDate(QDate(2008, 5, 6)), QStringLiteral("2008年5月6日"));
  EXPECT_EQ(sheetDate(QDate(2026, 12, 14)), QStringLiteral("2026年12月14日"));
}

// One centimetre of paper covers scale / 100 metres: 12345 gives 123.45, shown as 123, with 246
// for two centimetres.
TEST(SheetPage, TheScaleBarShowsOneAndTwoCentimetresOfGround) {
  struct Case {
    double scale;
    const char* text;
  } cases[] = {
      {10000, "100   200米"},       {12345, "123   246米"},
      {1000000, "10000   20000米"},  // kilometres start above a million
      {1000001, "10   20公里"},     {5000000, "50   100公里"},
  };
  for (const Case& c : cases) {
    const std::optional<ScaleBarNumbers> numbers = scaleBarNumbers(c.scale);
    ASSERT_TRUE(numbers) << c.scale;
    EXPECT_EQ(numbers->text(), QString::fromUtf8(c.text)) << c.scale;
  }
  // One centimetre is 20000 km here and still fits, but its double, 40000, is above 32767.
  EXPECT_FALSE(scaleBarNumbers(2e9));  // the double leaves the 16-bit range
}

TEST(SheetPage, FontsFollowThePaper) {
  EXPECT_DOUBLE_EQ(sheetFonts(0)->title, 128);
  EXPECT_DOUBLE_EQ(sheetFonts(0)->list, 12);
  EXPECT_DOUBLE_EQ(sheetFonts(0)->foot, 16.8);
  EXPECT_DOUBLE_EQ(sheetFonts(3)->list, 10);
  EXPECT_DOUBLE_EQ(sheetFonts(5)->list, 8);
  EXPECT_FALSE(sheetFonts(-1));
}

}  // namespace
}  // namespace mapprint
