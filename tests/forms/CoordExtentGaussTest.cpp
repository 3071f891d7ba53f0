// The bounding box of plane coordinate strings through the Gauss-Krüger projection.
#include "forms/coords/CoordExtentGauss.h"
#include "mapengine/GaussKruger.h"

#include <gtest/gtest.h>

namespace {

TEST(CoordExtentGauss, ZoneTakenFromTheEasting) {
  struct Case {
    double y;
    double centralMeridian;
  };
  // The millions of y give the zone and the remaining 500 000 is the false easting, so the
  // expected meridians are 38 × 3 = 114, 20 × 6 − 3 = 117 and 75 × 1.5 = 112.5.
  const Case cases[] = {{38500000, 114}, {20500000, 117}, {75500000, 112.5}};
  for (const Case& c : cases) {
    const std::optional<coords::LonLat> p = forms::gaussPlaneToLonLat(4400000, c.y);
    ASSERT_TRUE(p) << c.y;
    EXPECT_NEAR(p->longitude, c.centralMeridian, 1e-9) << c.y;  // on the central meridian
    EXPECT_NEAR(p->latitude, 39.7, 0.1) << c.y;
  }
  // 999 in either argument gives an empty optional, so callers must test the result before they
  // read it.
  EXPECT_FALSE(forms::gaussPlaneToLonLat(999, 38500000));
  EXPECT_FALSE(forms::gaussPlaneToLonLat(4400000, 999));
}

TEST(CoordExtentGauss, PlaneStringGivesDegrees) {
  // Two corners 1 km apart in zone 38 of the 3-degree series.
  mapengine::GaussKruger projection;
  ASSERT_TRUE(projection.configure(114, 3));
  const auto sw = projection.forward({114.2, 39.9});
  const auto ne = projection.forward({114.25, 39.95});
  ASSERT_TRUE(sw && ne);
  // Three decimals round by at most 0.0005 m, less than 1e-8 degrees, so the rounding stays well
  // inside the 1e-6 tolerance below.
  const QString text = QStringLiteral("1,2,1,%1,%2,2,%3,%4,850,600,a,1,")
                           .arg(sw->x, 0, 'f', 3)
                           .arg(sw->y, 0, 'f', 3)
                           .arg(ne->x, 0, 'f', 3)
                           .arg(ne->y, 0, 'f', 3);
  const coords::CoordRect r = forms::SetCoordExtent(text);
  EXPECT_NEAR(r.west, 114.2, 1e-6);
  EXPECT_NEAR(r.east, 114.25, 1e-6);
  EXPECT_NEAR(r.south, 39.9, 1e-6);
  EXPECT_NEAR(r.north, 39.95, 1e-6);

  // The first corner is in degrees and the second in metres; such a string gives the zero
  // rectangle, not a box around one corner.
  EXPECT_TRUE(forms::SetCoordExtent("1,2,1,117.3000,39.5400,2,4400000,38500000,850,600,a,1,").isZero());  // mixed
}

}  // namespace
