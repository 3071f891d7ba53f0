/*
 * Checks how degreeRuler turns the two corners of an extent into labelled ticks along x and y. The
 * result is optional: an empty one means the extent cannot be ruled in degrees, while a ruler
 * without ticks is a valid answer for an extent with no size or with swapped corners.
 */
#include "veltrane/mapprint/DegreeRuler.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace mapprint {
namespace {

// Joins the two parts of a label, so that a table row can state the whole reading whichever part
// holds the minutes.
QStringList labels(const std::vector<DegreeTick>& ticks) {
  QStringList out;
  for (const DegreeTick& t : ticks) out << t.label + t.minutes;
  return out;
}

TEST(DegreeRuler, TicksFallOnWholeDegreesMinutesOrSeconds) {
  struct Case {
    const char* what;
    double from, to;
    QStringList expected;
  } cases[] = {
      {"minutes, step 10", 119.05, 119.95, {"119°10'00''", "119°20'00''", "119°30'00''", "119°40'00''", "119°50'00''"}},
      {"minutes, step 57", 119.3, 124.1, {"119°57'00''", "120°54'00''", "121°51'00''", "122°48'00''", "123°45'00''"}},
      {"degrees, step 1",
       100.9,
       110.4,
       {"101°00'00''", "102°00'00''", "103°00'00''", "104°00'00''", "105°00'00''", "106°00'00''", "107°00'00''",
        "108°00'00''", "109°00'00''", "110°00'00''"}},
      {"seconds, step 24 from the base minute",
       30.205,
       30.205 + 2 / 60.0,
       {"30°12'24''", "30°12'48''", "30°13'12''", "30°13'36''", "30°14'00''"}},
  };
  // The expected steps are a fifth of the span, cut to a whole unit: 0.9° is 54', giving 10'; 4.8°
  // is 288', giving 57'; 9.5° gives 1°; 2' is 120'', giving 24''. The latitudes stay fixed, as x
  // alone is compared.
  for (const Case& c : cases) {
    const std::optional<DegreeRuler> ruler = degreeRuler(c.from, 30, c.to, 31);
    ASSERT_TRUE(ruler) << c.what;
    EXPECT_EQ(labels(ruler->x), c.expected) << c.what;
  }
}

TEST(DegreeRuler, LatitudeLabelsSplitDegreesFromMinutes) {
  const std::optional<DegreeRuler> ruler = degreeRuler(119, 39.05, 120, 39.95);
  ASSERT_TRUE(ruler);
  ASSERT_FALSE(ruler->y.empty());
  // Latitude is divided by three: 54' gives a step of 18', so the first tick past 39°03' is
  // 39°18'.
  EXPECT_EQ(ruler->y.front().label, QStringLiteral("39°"));
  EXPECT_EQ(ruler->y.front().minutes, QStringLiteral("18'00''"));
}

TEST(DegreeRuler, ExtentsTooLargeForDegreesAreRefusedAndTinyOnesGetNoTicks) {
  EXPECT_FALSE(degreeRuler(0, 0, 36, 10));                              // dL 7.2
  EXPECT_FALSE(degreeRuler(500000, 3000000, 520000, 3010000));          // metres
  const std::optional<DegreeRuler> wide = degreeRuler(80, 0, 115, 60);  // dL 7, dB 20
  ASSERT_TRUE(wide);
  // Steps of 7 from 80 reach 115 exactly: 80, 87, 94, 101, 108, 115.
  EXPECT_EQ(wide->x.size(), 6u);
  const std::optional<DegreeRuler> tiny = degreeRuler(119, 39, 119, 39);
  ASSERT_TRUE(tiny);
  EXPECT_TRUE(tiny->x.empty());
  EXPECT_TRUE(tiny->y.empty());
  // Corners the wrong way round draw no ticks.
  EXPECT_TRUE(degreeRuler(120, 39, 119, 40)->x.empty());
}

}  // namespace
}  // namespace mapprint
