// The sizes the record editors' layout keeps in twips: the error panel's width, the error list's
// height at the first layout, after a resize and after a drop of its divider.
#include "veridane/editing/EditorLayoutRules.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace editing;

namespace {

TEST(EditorLayoutRulesTest, ThePanelStaysBetweenTwentyAndThreeThousandWide) {
  struct Case {
    int dropped, width;
  } cases[] = {{-500, 20}, {0, 20}, {20, 20}, {21, 21}, {1965, 1965}, {3000, 3000}, {3001, 3000}, {9000, 3000}};
  for (const Case& c : cases) EXPECT_EQ(EditorLayoutRules::panelWidthAfterDrop(c.dropped), c.width) << c.dropped;
  EXPECT_EQ(EditorLayoutRules::panelWidth(2999), 2999);
  EXPECT_EQ(EditorLayoutRules::panelWidth(3500), 3000);
}

TEST(EditorLayoutRulesTest, TheListTakesHalfAtFirstThenKeepsItsHeightWithinThePanel) {
  struct Case {
    bool first;
    int height, inner, result;
  } cases[] = {{true, 0, 8001, 4000},     {true, 7000, 8000, 4000},  {false, 3000, 8000, 3000},
               {false, 5500, 8000, 5500}, {false, 5501, 8000, 5500}, {false, 7000, 8000, 5500},
               {false, 3000, 5000, 2500}};
  for (const Case& c : cases)
    EXPECT_EQ(EditorLayoutRules::listHeight(c.first, c.height, c.inner), c.result) << c.height << " " << c.inner;
}

TEST(EditorLayoutRulesTest, ADroppedListIsAtLeastFifteenHundredHigh) {
  struct Case {
    int dropped, height;
  } cases[] = {{-200, 1500}, {0, 1500}, {1500, 1500}, {1501, 1501}, {4200, 4200}};
  for (const Case& c : cases) EXPECT_EQ(EditorLayoutRules::listHeightAfterDrop(c.dropped), c.height) << c.dropped;
}

}  // namespace
