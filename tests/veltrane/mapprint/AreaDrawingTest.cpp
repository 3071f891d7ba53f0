/*
 * Feeds area strings to AreaDrawing::read and checks the point blocks, the zone and the two flags
 * it returns. A complete string holds the block count, then for each block its point count, the
 * points as a number and two coordinates, and four closing values. The table checks the shape of
 * each result; two of its rows are then read again for exact coordinates.
 */
#include "veltrane/mapprint/AreaDrawing.h"

#include <gtest/gtest.h>

namespace mapprint {
namespace {

TEST(AreaDrawing, CoordinatesAreReadIntoPlaneBlocksWithoutTheirZone) {
  struct Case {
    const char* what;
    const char* coords;
    std::vector<size_t> blockSizes;
    const char* zone;
    bool geographic;
    bool unclosed;
  };
  // Plane points give the northing first, then the easting with the zone as its two leading
  // digits: 38500100 is zone 38, easting 500100. Of two blocks the later one sets the zone, so 37
  // replaces 38.
  const Case cases[] = {
      {"empty", "", {}, "0", false, false},
      {"no block", "0,", {}, "0", false, false},
      {"plane, one block",
       "1,3,1,4400100,38500100,2,4400100,38500250,3,4400300,38500250,,,a,1,",
       {3},
       "38",
       false,
       false},
      {"y of exactly 360 is plane", "1,3,1,100,360,2,100,361,3,200,361,,,a,1,", {3}, "36", false, false},
      {"the zone comes from a block's first point",
       "2,3,1,4400100,38500100,2,4400100,39500250,3,4400300,39500250,,,a,1,"
       "3,1,4400100,37500100,2,4400100,37500250,3,4400300,37500250,,,b,1,",
       {3, 3},
       "37",
       false,
       false},
      {"two points", "1,2,1,4400100,38500100,2,4400100,38500250,,,a,1,", {2}, "38", false, true},
      {"geographic", "1,3,1,117.0000,39.0000,2,117.0100,39.0000,3,117.0100,39.0100,,,a,1,", {3}, "20", true, false},
      {"cut short", "2,3,1,4400100,38500100,2,4400100,", {1}, "38", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AreaBlocks area = AreaDrawing::read(QString::fromUtf8(c.coords));
    ASSERT_EQ(area.blocks.size(), c.blockSizes.size());
    for (size_t b = 0; b < area.blocks.size(); ++b) EXPECT_EQ(area.blocks[b].size(), c.blockSizes[b]);
    EXPECT_EQ(area.zone, QString::fromLatin1(c.zone));
    EXPECT_EQ(area.geographic, c.geographic);
    EXPECT_EQ(area.unclosed, c.unclosed);
  }
  // Rows are taken by index: a case inserted above them would shift cases[2] and cases[6].
  const AreaBlocks plane = AreaDrawing::read(QString::fromUtf8(cases[2].coords));
  EXPECT_EQ(plane.blocks[0][1].number, QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(plane.blocks[0][1].easting, 500250);
  EXPECT_DOUBLE_EQ(plane.blocks[0][1].northing, 4400100);
  // 117° is zone 20's central meridian: easting 500 000 m.
  const AreaBlocks degrees = AreaDrawing::read(QString::fromUtf8(cases[6].coords));
  EXPECT_NEAR(degrees.blocks[0][0].easting, 500000, 0.01);
  EXPECT_NEAR(degrees.blocks[0][0].northing, 4318000, 3000);
}

}  // namespace
}  // namespace mapprint
