// Areas and lengths in m² and metres, for Gauss plane and geographic figures alike.
#include "tests/mapengine/MapTestSupport.h"

#include "mapengine/GaussKruger.h"
#include "mapengine/Measure.h"

using namespace mapengine;
using namespace mapengine::test;

namespace {

/// A geographic ring projected into one Gauss zone, as plane metres (x easting, y northing).
Ring projected(const Ring& degrees, double zoneWidth) {
  GaussKruger gk;
  // Configured once, from the first vertex's longitude, so that all vertices land on the same
  // plane; vertices projected into different zones would not form one ring. The ring must not be
  // empty.
  gk.configure(degrees.front().x, zoneWidth);
  Ring plane;
  for (const MapPoint& p : degrees) {
    const auto xy = gk.forward({p.x, p.y});
    // The projection gives the northing in x and the easting in y, so the two are swapped for the
    // rings, whose x runs east.
    plane.push_back({xy->y, xy->x});
  }
  return plane;
}

}  // namespace

TEST(Measure, KilometreSquareOnTheGaussPlane) {
  // With and without the zone digits in the easting.
  EXPECT_NEAR(Measure::area(squareArea(38500000, 4000000, 1000), ProjType::GaussPlane), 1e6, 1e-6);
  EXPECT_NEAR(Measure::area(squareArea(500000, 4000000, 1000), ProjType::GaussPlane), 1e6, 1e-6);
  EXPECT_NEAR(Measure::length(squareArea(500000, 4000000, 1000), ProjType::GaussPlane), 4000, 1e-9);
  Figure holed = squareArea(0, 0, 1000);
  holed.polygons[0].holes.push_back(square(100, 100, 100));
  // The hole is taken off the outer ring: 1000² - 100² = 990000.
  EXPECT_NEAR(Measure::area(holed, ProjType::GaussPlane), 990000, 1e-6);
  EXPECT_EQ(Measure::area(Figure::line({{0, 0}, {10, 0}}), ProjType::GaussPlane), 0);
}

TEST(Measure, GeographicAreaAgreesWithTheGaussProjectedArea) {
  const struct {
    const char* what;
    Ring ring;
    double zoneWidth;
  } cases[] = {
      {"small square on the meridian", square(117.0, 39.0, 0.01), 3},
      {"irregular area beside the meridian",
       {{116.80, 35.10}, {116.95, 35.12}, {117.02, 35.30}, {116.90, 35.41}, {116.78, 35.25}, {116.80, 35.10}},
       6},
      {"large area in the south", square(113.9, 22.3, 0.3), 3},
      {"area in the north", square(124.8, 47.0, 0.2), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double geodesic = Measure::ringArea(c.ring, ProjType::Geographic);
    const double plane = Measure::ringArea(projected(c.ring, c.zoneWidth), ProjType::GaussPlane);
    ASSERT_GT(geodesic, 0);
    // Away from the central meridian the plane area is the larger, by about (distance / earth
    // radius)². The northern square, in the 6° zone of 123°, lies up to 2° or some 150 km off:
    // (150 / 6380)² is about 0.0006, within the 0.001 allowed.
    EXPECT_LT(std::abs(geodesic - plane) / plane, 0.001) << geodesic << " vs " << plane;
  }
}

TEST(Measure, LengthsAndPointLists) {
  // One degree of latitude on the Krassovsky ellipsoid near 39° is about 111 km.
  const PointList meridian{{117, 38.5}, {117, 39.5}};
  EXPECT_NEAR(meridian.length(ProjType::Geographic), 111030, 100);
  const PointList plane{{0, 0}, {3000, 4000}, {3000, 0}};
  // The length is that of the open line, 5000 + 4000, with no side back to the start; the area
  // closes it to a triangle, 3000 * 4000 / 2.
  EXPECT_NEAR(plane.length(ProjType::GaussPlane), 9000, 1e-9);
  EXPECT_NEAR(plane.area(ProjType::GaussPlane), 6e6, 1e-6);
  EXPECT_TRUE(plane.isValidLine());
  EXPECT_TRUE(plane.isValidPolygon());
  EXPECT_FALSE((PointList{{0, 0}, {1, 1}}).isValidPolygon());
  EXPECT_FALSE((PointList{{0, 0}, {0, 0}}).isValidLine());
  EXPECT_FALSE((PointList{{0, 0}, {2, 2}, {2, 0}, {0, 2}}).isValidPolygon());  // crosses itself
  EXPECT_EQ(plane.item(1), (MapPoint{3000, 4000}));
  // Items count from 0, so 3 is one past the end and yields a default point.
  EXPECT_EQ(plane.item(3), MapPoint{});
}

TEST(Measure, EntityAreasInBothKindsOfLayer) {
  TempLibrary temp;
  MapLibrary& library = temp.library;
  const Ring degrees = square(117.0, 39.0, 0.02);
  const qint64 geographic = library.layer("采矿申请登记").addFigure(Figure::area(degrees)).first();
  const qint64 plane = library.layer("申请").addFigure(Figure::area(projected(degrees, 3))).first();
  const double a = library.entity(geographic).area();
  const double b = library.entity(plane).area();
  // The sides are about 1732 m and 2220 m, some 3.8e6 m²; an area left in square degrees would be
  // 0.0004.
  EXPECT_GT(a, 3e6);
  EXPECT_LT(std::abs(a - b) / b, 0.001);

  // A compound entity counts overlapping members once.
  MapLayer layer = library.layer("申请");
  const qint64 left = addSquare(layer, 500000, 4000000, 1000);
  const qint64 right = addSquare(layer, 500500, 4000000, 1000);
  const qint64 both = layer.createCompound({left, right}).first();
  // Two squares of 1e6 share a strip of 500 by 1000 m: 2e6 - 0.5e6 = 1.5e6.
  EXPECT_NEAR(library.entity(both).area(), 1.5e6, 1e-3);
}
