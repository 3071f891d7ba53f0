// The geometry of the registration windows: the Resize layout in its modes, the fit of a page with its
// scroll bars, and the splitter's limits (twips).

#include "forms/frame/FrameLayout.h"

#include <gtest/gtest.h>

using namespace reglayout;

namespace {

FrameInput windowOf(double width, double height) {
  FrameInput in;
  in.inner = QSizeF(width, height);
  in.toolbarHeight = 600;
  in.combo2Height = 300;
  in.statusHeight = 330;
  in.tabHeight = 360;
  in.pic3Width = 1965;
  in.command2 = QSizeF(1200, 360);
  return in;
}

}  // namespace

TEST(FrameLayoutTest, PendingModeMarginsFollowTheWindow) {
  const FrameGeometry g = layoutFrame(windowOf(10000, 8000));
  EXPECT_EQ(g.toolbar, QRectF(50, 50, 9900, 600));
  EXPECT_EQ(g.combo2, QRectF(60, 700, 1965, 300));
  EXPECT_EQ(g.pic3, QRectF(50, 1100, 1965, 8000 - 330 - 1100 - 100));
  EXPECT_EQ(g.list, QRectF(0, 0, 1915, g.pic3.height() - 100));
  EXPECT_FALSE(g.command2Visible);
  EXPECT_EQ(g.splitter, QRectF(2015, 1100, kSplitterWidth, g.pic3.height()));
  EXPECT_EQ(g.tab.topLeft(), QPointF(2115, 700));
  // The viewport: the inner size less the bars and the list panel, under the tab strip.
  EXPECT_EQ(g.viewport, QRectF(2115, 1060, 10000 - 50 - 1965 - 150, 8000 - 600 - 330 - 360 - 200));
  EXPECT_EQ(g.tab.width(), g.viewport.width());
}

TEST(FrameLayoutTest, SelectionModeMakesRoomForTheReturnButton) {
  FrameInput in = windowOf(10000, 8000);
  in.pending = false;
  const FrameGeometry g = layoutFrame(in);
  EXPECT_TRUE(g.command2Visible);
  EXPECT_EQ(g.list.height(), g.pic3.height() - 360 - 50);
  EXPECT_EQ(g.command2, QRectF((1965 - 1200) / 2.0, g.list.height() + 50, 1200, 360));
}

TEST(FrameLayoutTest, BrowseModeShowsOnlyTabsAndPages) {
  FrameInput in = windowOf(9000, 6000);
  in.browse = true;
  const FrameGeometry g = layoutFrame(in);
  EXPECT_EQ(g.tab, QRectF(50, 50, 8900, 360));
  EXPECT_EQ(g.viewport, QRectF(50, 410, 8900, 6000 - 360 - 100));
  EXPECT_TRUE(g.toolbar.isNull());
}

TEST(FrameLayoutTest, SplitterKeepsThePanelBetweenItsLimits) {
  struct Case {
    double dropX, windowWidth, expected;
  } cases[] = {
      {800, 10400, 1500},   // narrower than 1500
      {1550, 10400, 1500},  // exactly 1500 from the panel's left
      {3050, 10400, 3000},  // between the limits: up to the pointer
      {5400, 10400, 5350},  // the last width that leaves 5000 to the pages
      {7000, 10400, 5400},  // beyond: window width − 5000
  };
  for (const Case& c : cases) EXPECT_EQ(droppedPanelWidth(c.dropX, 50, c.windowWidth), c.expected) << c.dropX;
}

TEST(FrameLayoutTest, PageFitShowsBarsOnlyWhenThePageDoesNotFit) {
  struct Case {
    QSizeF page;
    bool inclusive, hVisible, vVisible;
  } cases[] = {
      {{5000, 3000}, true, false, false},   // smaller than the viewport less 200
      {{7800, 6000}, true, true, false},    // exactly the viewport less 200 wide: a bar (adjust_pic)
      {{7800, 6000}, false, false, false},  // the same under the strict rule of some screens' Resize
      {{9000, 7000}, true, true, true},
  };
  for (const Case& c : cases) {
    PageFitInput in;
    in.viewport = QRectF(2000, 1000, 8000, 6500);
    in.page = c.page;
    in.inclusive = c.inclusive;
    in.hScrollHeight = 255;
    in.vScrollWidth = 255;
    const PageFit fit = fitPage(in);
    EXPECT_EQ(fit.hVisible, c.hVisible) << c.page.width();
    EXPECT_EQ(fit.vVisible, c.vVisible) << c.page.height();
    EXPECT_EQ(fit.viewport.height(), 6500 - (c.hVisible ? 255 : 0));
    EXPECT_EQ(fit.viewport.width(), 8000 - (c.vVisible ? 255 : 0));
    // At the largest value the page's far edge stands 100 inside the viewport.
    EXPECT_EQ(fit.hMax, int(c.page.width() - fit.viewport.width() + 200));
    EXPECT_EQ(fit.hScroll.top(), fit.viewport.bottom());
    EXPECT_EQ(fit.vScroll.left(), fit.viewport.right());
  }
}

TEST(FrameLayoutTest, ScrollMaximumRoundsHalfToEven) {
  PageFitInput in;
  in.viewport = QRectF(0, 0, 1000.5, 1001.5);
  in.page = QSizeF(2000, 2000);
  in.hScrollHeight = 0;
  in.vScrollWidth = 0;
  const PageFit fit = fitPage(in);
  EXPECT_EQ(fit.hMax, 1200);  // 1199.5 → 1200
  EXPECT_EQ(fit.vMax, 1198);  // 1198.5 → 1198
}

// The inner size a window needs to show a page whole: its viewport holds the page and the margin
// with no scroll bar, and a pixel less shows both bars; in the frame's modes alike.
TEST(FrameLayoutTest, TheInnerSizeThatShowsAPageWholeIsTheLayoutTurnedRound) {
  for (const bool browse : {false, true}) {
    FrameInput in = windowOf(0, 0);
    in.browse = browse;
    const QSizeF page(7200, 6400);
    in.inner = innerSizeShowing(in, page, 400);
    PageFitInput fit;
    fit.page = page;
    fit.margin = 400;
    fit.viewport = layoutFrame(in).viewport;
    EXPECT_FALSE(fitPage(fit).hVisible) << browse;
    EXPECT_FALSE(fitPage(fit).vVisible) << browse;
    in.inner -= QSizeF(30, 30);
    fit.viewport = layoutFrame(in).viewport;
    EXPECT_TRUE(fitPage(fit).hVisible) << browse;
    EXPECT_TRUE(fitPage(fit).vVisible) << browse;
  }
}
