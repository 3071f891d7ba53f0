// Reading and testing area strings for the record checks: the fault kinds with their extent, the
// segment list and the crossing test.
#include "veridane/checks/AreaStrCheck.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace checks;

namespace {

QString ring(const QString& points, const QString& values = QStringLiteral(",,,1,")) {
  // Each point is written as number, first and second coordinate with a comma behind each, so
  // three commas make one point. The text must end with its comma or the division loses the last
  // point. With the triangle below, 9 commas give a count of 3.
  const int n = int(points.count(u',') / 3);
  return QStringLiteral("%1,").arg(n) + points + values;
}

}  // namespace

// An area string holds the ring count, then for each ring its point count, the points and four
// closing values. The cases pair values on both sides of a limit: longitude 140 passes and
// 140.0001 fails, latitude 55 passes and 0 fails. An unclassifiable first point makes the whole
// string unreadable, whereas the same sort of fault in a later point is only a bad value.
TEST(CheckAreaStr, KindsOfFaults) {
  // Three points despite the name, the smallest ring that is not reported as short.
  const QString square = QStringLiteral("1,113.0000,40.0000,2,113.1000,40.0000,3,113.1000,40.1000,");
  struct Case {
    const char* name;
    QString text;
    AreaStrKind kind;
  } cases[] = {
      {"empty", "", AreaEmpty},
      {"line breaks only", "\r\n\r\n", AreaEmpty},
      {"valid", "1," + ring(square), AreaValid},
      {"last value without its comma", "1,3," + square + ",,,1", AreaValid},
      {"two values missing", "1,3," + square + ",,", AreaUnreadable},
      {"ring of two points", "1,2,1,113.0000,40.0000,2,113.1000,40.0000,,,,1,", AreaShortRing},
      {"value between 360 and 1000", "1,3,1,113.0000,40.0000,2,500,2000,3,113.1,40.1,,,,1,", AreaBadValue},
      {"value with a letter", "1,3,1,113.0000,40.0000,2,113.1a,40.0000,3,113.1,40.1,,,,1,", AreaBadValue},
      {"longitude 140", "1,3,1,140.0000,40.0000,2,139.0000,40.0000,3,139.0000,41.0000,,,,1,", AreaValid},
      {"longitude 140.0001", "1,3,1,140.0001,40.0000,2,139.0000,40.0000,3,139.0000,41.0000,,,,1,", AreaOutOfRange},
      {"latitude 0", "1,3,1,113.0000,0.0000,2,113.1000,1.0000,3,113.1000,2.0000,,,,1,", AreaOutOfRange},
      {"latitude 55", "1,3,1,113.0000,55.0000,2,113.1000,54.0000,3,113.1000,53.0000,,,,1,", AreaValid},
      {"first point of no kind", "1,3,1,500,40.0000,2,113.1,40.0,3,113.1,40.1,,,,1,", AreaUnreadable},
      {"no comma after the count", "1", AreaUnreadable},
  };
  for (const Case& c : cases) EXPECT_EQ(Check_Area_Str(c.text).kind, c.kind) << c.name;
}

// The digits after the point are minutes and seconds, not decimals: 113.3000 is 113 degrees 30
// minutes, so 113.5, and 40.1500 becomes 40.25.
TEST(CheckAreaStr, ExtentInDecimalDegreesUpToTheFault) {
  const AreaStrResult valid = Check_Area_Str("1,3,1,113.3000,40.1500,2,113.4000,40.1500,3,113.4000,40.3000,,,,1,");
  EXPECT_EQ(valid.kind, AreaValid);
  EXPECT_FLOAT_EQ(valid.extent.minX, 113.5f);
  EXPECT_FLOAT_EQ(valid.extent.minY, 40.25f);
  // 40 minutes is two thirds of a degree, which a float cannot hold exactly, hence a tolerance.
  EXPECT_NEAR(valid.extent.maxX, 113.0 + 40.0 / 60, 1e-5);
  EXPECT_FLOAT_EQ(valid.extent.maxY, 40.5f);

  const AreaStrResult empty = Check_Area_Str("");
  // With no point read, the extent keeps its starting values, a minimum above the maximum. The
  // first real point then replaces both, and a caller can recognise an untouched extent.
  EXPECT_EQ(empty.extent.minX, 999);
  EXPECT_EQ(empty.extent.maxX, 0);
  // The out-of-range point counts in the extent; a bad value does not.
  const AreaStrResult out = Check_Area_Str("1,3,1,113.0000,40.0000,2,141.0000,40.0000,3,113.1,40.1,,,,1,");
  EXPECT_EQ(out.kind, AreaOutOfRange);
  EXPECT_FLOAT_EQ(out.extent.maxX, 141.0f);
  // Reading stops at the fault. The third point, 113.1, would have raised the maximum to about
  // 113.17, but it stays at 113.0 from the first point.
  const AreaStrResult bad = Check_Area_Str("1,3,1,113.0000,40.0000,2,x,40.0000,3,113.1,40.1,,,,1,");
  EXPECT_EQ(bad.kind, AreaBadValue);
  EXPECT_FLOAT_EQ(bad.extent.maxX, 113.0f);
}

TEST(CheckAreaStr, PlanePairsAreReadAsDegrees) {
  // Zone 38 of the 3-degree system: central meridian 114°.
  const AreaStrResult plane = Check_Area_Str("1,3,1,3500000,38500000,2,3500000,38510000,3,3510000,38510000,,,,1,");
  EXPECT_EQ(plane.kind, AreaValid);
  // Plane pairs give the northing first and the easting second, the reverse of the degree pairs.
  // The easting 38500000 is the zone number followed by the 500000 offset, so it lies on the
  // central meridian itself. A northing of 3500 km is roughly 31.6 degrees of latitude.
  EXPECT_NEAR(plane.extent.minX, 114.0, 0.01);
  EXPECT_NEAR(plane.extent.minY, 31.6, 0.1);
}

// Three open points get a closing segment, and four points whose last equals the first need none,
// so both give 3. Closing the second ring again would add a segment of zero length.
TEST(BuildSegments, ClosesOpenRingsOnly) {
  const QString open = "1,3,1,113.0,40.0,2,113.1,40.0,3,113.1,40.1,,,,1,";
  const QString closed = "1,4,1,113.0,40.0,2,113.1,40.0,3,113.1,40.1,4,113.0,40.0,,,,1,";
  EXPECT_EQ(Build_Segments(open).size(), 3u);
  EXPECT_EQ(Build_Segments(closed).size(), 3u);
  // A repeated point is dropped.
  const QString repeated = "1,4,1,113.0,40.0,2,113.1,40.0,3,113.1,40.0,4,113.1,40.1,,,,1,";
  EXPECT_EQ(Build_Segments(repeated).size(), 3u);
}

// Only a true crossing, where each segment passes through the other's interior, gives 2. Shared
// ends, T junctions and overlaps on one line give 0, so neighbouring areas may share corners and
// borders without being reported.
TEST(SegmentCross, CrossingTouchingAndCollinear) {
  struct Case {
    const char* name;
    Segment p, q;
    int expected;
  } cases[] = {
      {"crossing", {0, 0, 1, 1}, {0, 1, 1, 0}, 2},
      {"touching at an end", {0, 0, 1, 1}, {1, 1, 2, 0}, 0},
      {"collinear overlapping", {0, 0, 2, 0}, {1, 0, 3, 0}, 0},
      {"apart", {0, 0, 1, 0}, {0, 1, 1, 1}, 0},
      {"T junction", {0, 0, 2, 0}, {1, 0, 1, 1}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Segment_Cross(c.p, c.q), c.expected) << c.name;
  EXPECT_EQ(Cross_Sign(0, 0, 1, 0.00000001, 0, 0), 0);
}

// The result is a sum: 100 for rings that cross each other and 1000 for an overlap reported by the
// search, so both together give 1100. The search is a callback, which lets the test choose its
// answer.
TEST(CheckAreaGeometry, FlagsCrossingRingsAndAsksTheOverlapSearch) {
  // One ring without the leading ring count, so it can be joined with others behind "1," or "2,".
  const QString square = "4,1,113.0,40.0,2,113.1,40.0,3,113.1,40.1,4,113.0,40.1,,,,1,";
  // This ring starts inside the square and runs out through its right side, while the corner ring
  // below only meets the square at one point.
  const QString crossing = "2," + square + "3,1,113.05,40.05,2,113.2,40.05,3,113.2,40.06,,,,1,";
  const QString corner = "2," + square + "3,1,113.1,40.1,2,113.2,40.1,3,113.2,40.2,,,,1,";
  int asked = 0;
  const OverlapQuery none = [&](const QString&, const QString& key, const AreaExtent&) {
    ++asked;
    EXPECT_EQ(key, "K");
    return std::optional<bool>(false);
  };
  const OverlapQuery found = [](const QString&, const QString&, const AreaExtent&) {
    return std::optional<bool>(true);
  };
  EXPECT_EQ(Check_Area_Geometry(crossing, "K", {}, none), 100);
  EXPECT_EQ(Check_Area_Geometry(corner, "K", {}, none), 0);
  EXPECT_EQ(Check_Area_Geometry(crossing, "K", {}, found), 1100);
  EXPECT_EQ(Check_Area_Geometry("1," + square, "K", {}, found), 1000);
  // One call for the crossing rings and one for the corner case: a crossing already found does not
  // skip the search.
  EXPECT_EQ(asked, 2);
  // An empty optional stands for a search that failed. The whole result is then empty, and the
  // crossing worth 100 is not reported by itself.
  const OverlapQuery failing = [](const QString&, const QString&, const AreaExtent&) { return std::optional<bool>(); };
  EXPECT_FALSE(Check_Area_Geometry(crossing, "K", {}, failing).has_value());
}
