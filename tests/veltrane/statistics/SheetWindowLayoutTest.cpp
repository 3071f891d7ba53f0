// The statistics window's layout: minimum size, where the scroll bars appear and their ranges, and
// the page-size panel.
#include "veltrane/statistics/SheetWindowLayout.h"

#include <gtest/gtest.h>

using namespace statistics;

namespace {

// A 20000 × 15000 window without frame: the viewport starts 19860 wide and 14245 high.
SheetWindowInput window(qint32 sheetWidth, qint32 sheetHeight, bool verticalBefore = false) {
  SheetWindowInput in;
  in.windowWidth = 20000;
  in.windowHeight = 15000;
  in.sheetWidth = sheetWidth;
  in.sheetHeight = sheetHeight;
  // Stands for the state a caller carries over from its last layout; the default says that no
  // vertical bar was shown.
  in.verticalShownBefore = verticalBefore;
  return in;
}

}  // namespace

TEST(SheetWindowLayout, ASmallWindowIsRaisedToTheMinimumAndLaidOutThere) {
  SheetWindowInput in = window(10000, 5000);
  in.windowWidth = 9000;
  in.windowHeight = 6000;
  const SheetWindowLayout out = layoutSheetWindow(in);
  EXPECT_EQ(out.windowWidth, 11000);
  EXPECT_EQ(out.windowHeight, 8000);
  // The viewport is 10860 × 7245, worked out from the raised size and not from the 9000 × 6000
  // passed in.
  EXPECT_EQ(out.view, QRect(60, 705, 11000 - 240 + 100, 8000 - 240 - 615 + 100));
}

TEST(SheetWindowLayout, AMinimisedWindowKeepsItsLayout) {
  SheetWindowInput in = window(10000, 5000);
  in.minimised = true;
  EXPECT_FALSE(layoutSheetWindow(in).changed);
}

TEST(SheetWindowLayout, ASheetThatFitsShowsNoBarAndStandsAtTheViewportsCorner) {
  const SheetWindowLayout out = layoutSheetWindow(window(10000, 5000));
  EXPECT_FALSE(out.horizontal.visible);
  EXPECT_FALSE(out.vertical.visible);
  EXPECT_TRUE(out.resetSheetLeft);
  EXPECT_TRUE(out.resetSheetTop);
  EXPECT_EQ(out.bar.topLeft(), QPoint(60, 45));
  EXPECT_EQ(out.status.left(), 60 + 4530 + 150);
  EXPECT_EQ(out.panelWidths[2], 2920);
}

TEST(SheetWindowLayout, TheHorizontalDecisionUsesTheVerticalBarOfThePreviousPass) {
  // S = 19860; a sheet 19660 wide lies above S - 340 and not above S - 100.
  const SheetWindowLayout first = layoutSheetWindow(window(19660, 20000, false));
  // The sheet is 20000 high against a viewport of 14245, so this pass shows the vertical bar but
  // still reserves no width for it.
  EXPECT_TRUE(first.vertical.visible);
  EXPECT_FALSE(first.horizontal.visible);
  // With the bar known from before, the limit drops from 19760 to 19520, and 19660 now lies above
  // it.
  const SheetWindowLayout second = layoutSheetWindow(window(19660, 20000, true));
  EXPECT_TRUE(second.horizontal.visible);
  EXPECT_FALSE(second.resetSheetLeft);
}

// The range is the sheet's overhang plus 100: 19865 - 19860 + 100 = 105. The widest sheet would
// give 40100 and is cut to 32000.
TEST(SheetWindowLayout, ScrollRangesAreCappedAndNeverBelowTen) {
  const struct {
    qint32 sheetWidth;
    qint32 maximum;
  } cases[] = {{19860 + 40000, 32000}, {19865, 105}, {19861, 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheetWidth);
    const SheetWindowLayout out = layoutSheetWindow(window(c.sheetWidth, 1000));
    ASSERT_TRUE(out.horizontal.visible);
    EXPECT_EQ(out.horizontal.maximum, c.maximum);
    // The bar lies in the viewport's lowest 240 twips (14245 - 240 = 14005) and stops 240 short of
    // the right edge, even with no vertical bar shown.
    EXPECT_EQ(out.horizontal.rect, QRect(60, 705 + 14005, 19860 - 240, 240));
  }
  // A vertical bar over a sheet only just too high still gets a range of 10.
  const SheetWindowLayout tall = layoutSheetWindow(window(10000, 14245 - 99));
  // 14146 is one above the limit 14245 - 100, so the bar appears; its range would be 14146 - 14245
  // + 100 = 1.
  ASSERT_TRUE(tall.vertical.visible);
  EXPECT_EQ(tall.vertical.maximum, 10);
}

// Twips are divided by about 56.7 and rounded to the nearest millimetre: 14500 gives 255.8, hence
// 256.
TEST(SheetWindowLayout, PageSizePanelInMillimetres) {
  EXPECT_EQ(pageSizeText(20600, 14500), QStringLiteral("363×256"));
  EXPECT_EQ(pageSizeText(16832, 11909), QStringLiteral("297×210"));
  EXPECT_EQ(pageSizeText(16832, 23808), QStringLiteral("297×420"));
}
