/*
 * Checks the sheet's geometry on plain rectangles, without widgets or a printer. The arranging
 * functions change a SheetElements in place and read what is already in it, so a test sets the map
 * and the label sizes first. The remaining functions compute ticks, box sizes and edge drags from
 * their arguments.
 */
#include "veltrane/mapprint/SheetLayout.h"

#include <gtest/gtest.h>

namespace mapprint {
namespace {

TEST(SheetLayout, TheRulerTicksTenthsAlongXAndFifthsAlongY) {
  const std::vector<QLineF> ticks = rulerTicks(QRectF(0, 0, 4000, 3000));
  std::vector<double> top, left;
  for (const QLineF& t : ticks) {
    // Ticks point outward by 200. Those on top start on the box's edge, while those on the left
    // start at their outer end, so the two filters test different coordinates.
    if (t.y1() == 0 && t.y2() == -200) top.push_back(t.x1());
    if (t.x1() == -200) left.push_back(t.y1());
  }
  ASSERT_EQ(top.size(), 11u);
  EXPECT_DOUBLE_EQ(top[1] - top[0], 400);
  ASSERT_EQ(left.size(), 6u);
  EXPECT_DOUBLE_EQ(left[1] - left[0], 600);
  // Both ends are ticked, so ten intervals of 400 need 11 ticks and five of 600 need 6, on two
  // sides each.
  EXPECT_EQ(ticks.size(), 2 * 11u + 2 * 6u);
  // A box of no width gets no x ticks (and does not loop).
  EXPECT_EQ(rulerTicks(QRectF(0, 0, 0, 3000)).size(), 2 * 6u);
  EXPECT_TRUE(rulerTicks(QRectF(0, 0, 0, 0)).empty());
}

TEST(SheetLayout, TheAutomaticArrangementPutsLabelsAroundTheMap) {
  SheetElements e;
  e.map = QRectF(600, 1200, 3975, 5055);
  for (QRectF& f : e.foot) f = QRectF(0, 0, 500, 135);
  e.title = QRectF(1000, 300, 2000, 300);
  e.legend = QRectF(0, 0, 800, 400);
  e.list = QRectF(0, 0, 1000, 600);
  autoArrange(e);
  EXPECT_DOUBLE_EQ(e.foot[1].top(), 930);
  EXPECT_DOUBLE_EQ(e.foot[4].top(), 6417);
  EXPECT_DOUBLE_EQ(e.foot[3].left(), 600 + 3975 - 500);
  EXPECT_DOUBLE_EQ(e.foot[2].left(), 1240);
  // The fifth label ends 300 before the third one begins: 4075 − 300 − 500 = 3275.
  EXPECT_DOUBLE_EQ(e.foot[5].left(), 600 + 3975 - 500 - 500 - 300);
  const QRectF band = e.frameBand();
  EXPECT_EQ(e.legend.bottomRight(), band.bottomRight());
  EXPECT_EQ(e.list.bottomLeft(), band.bottomLeft());
}

TEST(SheetLayout, TheOpeningTitleStandsOnTheScaleLabelCentredOverTheMap) {
  SheetElements e;
  e.map = QRectF(295, 737, 5328, 3000);
  for (QRectF& f : e.foot) f = QRectF(0, 0, 500, 135);
  e.title = QRectF(1200, 200, 1440, 300);
  // Has to run before autoArrange, which places the scale label 240 to the right of the title's
  // left edge. Centring puts that edge at 2959 − 720 = 2239, so the label starts at 2479.
  placeTitle(e);
  autoArrange(e);
  EXPECT_DOUBLE_EQ(e.title.center().x(), e.map.center().x());
  EXPECT_DOUBLE_EQ(e.title.bottom(), e.foot[2].top());
  EXPECT_DOUBLE_EQ(e.foot[2].left(), e.title.left() + 240);
  EXPECT_FALSE(e.title.intersects(e.foot[2]));
  // A map high on the page leaves less room than the title's height: the title starts at the top.
  e.map.moveTop(500);
  placeTitle(e);
  EXPECT_DOUBLE_EQ(e.title.top(), 0);
}

TEST(SheetLayout, LandscapeSetsTheFootLabelsInARowUnderTheMap) {
  SheetElements e;
  e.map = QRectF(100, 200, 5000, 2000);
  for (QRectF& f : e.foot) f = QRectF(0, 0, 400, 100);
  e.legend = QRectF(0, 0, 800, 400);
  e.list = QRectF(0, 0, 1000, 600);
  arrangeLandscape(e);
  // Labels follow one another at their width plus 100, so the first starts at 600 and the fifth at
  // 2600, both counted from the map's left edge at 100.
  EXPECT_DOUBLE_EQ(e.foot[1].left(), 100 + 400 + 100);
  EXPECT_DOUBLE_EQ(e.foot[5].left(), 100 + 5 * 500);
  EXPECT_DOUBLE_EQ(e.foot[5].top(), 2200 + 120);
  EXPECT_DOUBLE_EQ(e.legend.bottom(), e.list.top());
  EXPECT_EQ(e.list.bottomRight(), e.map.bottomRight());
}

TEST(SheetLayout, TheListBoxHoldsTwoTextHeightsPerRowAndTheLongestNamePlusThree) {
  const double rt = 30;
  const QSizeF size = listBoxSize(150, 200, 6, 8, rt);
  // Dividing by 56.7 turns twips into millimetres, and rt turns those into preview units: 12 × 150
  // / 56.7 × 30 is about 952.
  EXPECT_DOUBLE_EQ(size.height(), 12 * 150 * rt / 56.7);
  EXPECT_DOUBLE_EQ(size.width(), 11 * 200 * rt / 56.7);
  EXPECT_DOUBLE_EQ(listBoxSize(150, 200, 0, 8, rt).height(), 0);
  // With no name at all, the three extra characters still give the box a width.
  EXPECT_DOUBLE_EQ(listBoxSize(150, 200, 6, 0, rt).width(), 3 * 200 * rt / 56.7);
}

TEST(SheetLayout, TheLegendSampleGrowsByARowPerShownLayer) {
  // A row is 80 high and one is added to the layer count: (4 + 1) × 80 = 400, and 80 remains with
  // no layers.
  EXPECT_EQ(legendSize(4), QSizeF(800, 400));
  EXPECT_EQ(legendSize(0), QSizeF(800, 80));
}

TEST(SheetLayout, AnEdgeGestureMovesTheGrabbedEdgesOnly) {
  const QRectF map(1000, 1000, 4000, 3000);
  struct Case {
    const char* what;
    QPointF press, release;
    QRectF expected;
  } cases[] = {
      {"left edge, far above the map", {950, 100}, {1250, 100}, QRectF(1300, 1000, 3700, 3000)},
      {"top-left corner outward", {950, 950}, {750, 850}, QRectF(800, 900, 4200, 3100)},
      {"bottom edge downward", {3000, 4050}, {3000, 4250}, QRectF(1000, 1000, 4000, 3200)},
      {"right edge inward", {5050, 2000}, {4800, 2000}, QRectF(1000, 1000, 3750, 3000)},
      {"far from every edge", {300, 300}, {600, 800}, map},
      {"press and release in one place", {950, 2000}, {950, 2000}, map},
  };
  // A gripped edge moves by the distance dragged, not to the release point: 950 to 1250 shifts the
  // left edge from 1000 to 1300. Nearness is judged per axis, so a press far above the map still
  // grips the left edge.
  for (const Case& c : cases) EXPECT_EQ(resizeByEdges(map, gripEdges(map, c.press), c.release), c.expected) << c.what;
}

TEST(SheetLayout, TheMapTakesItsPlaceFromThePrintPosition) {
  SheetElements e;
  e.map = QRectF(0, 0, 10, 1234);
  placeMap(e, 14, 35, 267, 20);
  // Left, top and width come from the print position times 20, so 253 mm becomes 5060. The height
  // stays at 1234, and printBottom turns it back into millimetres: 61.7 + 35 = 96.7.
  EXPECT_EQ(e.map, QRectF(280, 700, 253 * 20, 1234));
  EXPECT_DOUBLE_EQ(printBottom(e, 35, 20), 1234 / 20.0 + 35);
}

}  // namespace
}  // namespace mapprint
