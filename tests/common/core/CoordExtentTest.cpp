// Packed degrees and the bounding box of a coordinate string.
#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/CoordExtent.h"

#include <gtest/gtest.h>

namespace {

TEST(PackedDegrees, DmsStrToDegree) {
  EXPECT_DOUBLE_EQ(coords::DmsStr_To_Degree(u"117.3"), 117.5);
  EXPECT_DOUBLE_EQ(coords::DmsStr_To_Degree(u"39.5400"), 39.9);
  EXPECT_NEAR(coords::DmsStr_To_Degree(u"117.302512"), 117 + 30 / 60.0 + 25.12 / 3600, 1e-12);
  EXPECT_DOUBLE_EQ(coords::DmsStr_To_Degree(u""), 0);
  EXPECT_DOUBLE_EQ(coords::DmsStr_To_Degree(u"38512345.67"), 38512345.67);  // plane values pass through
  EXPECT_NEAR(coords::DmsStr_To_Degree(u"0.3"), 0.5, 1e-12);                // below 1: no digit before the point
}

// A stand-in projection for the plane case: degrees are the plane values in thousands.
std::optional<coords::LonLat> fakePlane(double x, double y) {
  return coords::LonLat{y / 1000, x / 1000};
}

struct ExtentCase {
  const char* text;
  coords::CoordRect expected;
};

TEST(CoordExtent, SetCoordExtent) {
  const ExtentCase cases[] = {
      {"", {}},
      {"0,", {}},  // no blocks
      {"1,2,1,117.3000,39.5400,2,117.3100,39.5300,850,600,a,1,", {117.5, 117.5 + 1 / 60.0, 39 + 53 / 60.0, 39.9}},
      // two blocks: the box covers both
      {"2,1,1,117.3000,39.5400,850,600,a,1,1,1,117.2000,39.6000,850,600,b,1,", {117 + 1 / 3.0, 117.5, 39.9, 40}},
      // plane: corners (min x, min y) and (max x, max y) converted
      {"1,2,1,4400000,38500000,2,4401000,38502000,850,600,a,1,", {38500, 38502, 4400, 4401}},
      // degree points followed by one plane point: mixed, no box
      {"1,3,1,117.3000,39.5400,2,117.3100,39.5300,3,4400000,38500000,850,600,a,1,", {}},
      // a value of exactly 360
      {"1,1,1,360,39.5,850,600,a,1,", {}},
      // the last block lacks its 性质 token
      {"1,2,1,117.3000,39.5400,2,117.3100,39.5300,850,600,a,", {}},
  };
  for (const ExtentCase& c : cases) {
    const coords::CoordRect r = coords::SetCoordExtent(c.text, fakePlane);
    EXPECT_NEAR(r.west, c.expected.west, 1e-9) << c.text;
    EXPECT_NEAR(r.east, c.expected.east, 1e-9) << c.text;
    EXPECT_NEAR(r.south, c.expected.south, 1e-9) << c.text;
    EXPECT_NEAR(r.north, c.expected.north, 1e-9) << c.text;
  }
}

TEST(CoordExtent, FailedConversionGivesZeroBox) {
  const coords::CoordRect r = coords::SetCoordExtent("1,1,1,4400000,38500000,850,600,a,1,",
                                                     [](double, double) { return std::optional<coords::LonLat>(); });
  EXPECT_TRUE(r.isZero());
}

}  // namespace
