// Gauss-Krüger on the Krassovsky ellipsoid: zone rules, the zone number in Y, round trips, and
// agreement with the independent series.
#include "mapengine/GaussKruger.h"
#include "mapengine/GaussKrugerSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace mapengine;

namespace {

/// Ground distance in metres between two nearby geographic points (good to a fraction of a millimetre
/// for the centimetre differences measured here).
double groundMetres(const GeoCoord& a, const GeoCoord& b) {
  const double rad = std::numbers::pi / 180;
  const double lat = a.latitude * rad;
  const double north = (b.latitude - a.latitude) * rad * 6367000;
  const double east = (b.longitude - a.longitude) * rad * 6378245 * std::cos(lat);
  return std::hypot(north, east);
}

}  // namespace

TEST(GaussKruger, ZonesAndCentralMeridians) {
  const struct {
    double longitude;
    double width;
    int zone;
    double meridian;
  } cases[] = {
      {117.0, 6, 20, 117}, {114.0, 6, 20, 117},     {119.99, 6, 20, 117},     {120.0, 6, 21, 123},
      {73.6, 6, 13, 75},   {134.9, 6, 23, 135},     {114.0, 3, 38, 114},      {115.49, 3, 38, 114},
      {115.5, 3, 39, 117}, {112.5, 1.5, 75, 112.5}, {113.24, 1.5, 75, 112.5}, {113.25, 1.5, 76, 114},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.longitude << " / " << c.width);
    EXPECT_EQ(GaussKruger::zoneOf(c.longitude, c.width), c.zone);
    EXPECT_EQ(GaussKruger::centralMeridian(c.zone, c.width), c.meridian);
    GaussKruger gk;
    ASSERT_TRUE(gk.configure(c.longitude, c.width));
    EXPECT_EQ(gk.zone(), c.zone);
    EXPECT_EQ(gk.centralMeridian(), c.meridian);
  }
  for (const auto& [zone, width] :
       {std::pair{13, 6.0}, {23, 6.0}, {24, 3.0}, {38, 3.0}, {47, 3.0}, {48, 1.5}, {75, 1.5}})
    EXPECT_EQ(GaussKruger::zoneWidthOfZone(zone), width) << zone;
  GaussKruger gk;
  EXPECT_FALSE(gk.configure(117, 2));
  EXPECT_FALSE(gk.configure(std::nan(""), 6));
  EXPECT_FALSE(gk.forward({117, 39}));
  EXPECT_FALSE(gk.inverse({4000000, 20500000}));
}

TEST(GaussKruger, CentralMeridianGivesZoneTimesAMillionPlusFalseEasting) {
  for (const auto& [meridian, width, zone] : {std::tuple{117.0, 6.0, 20}, {114.0, 3.0, 38}, {112.5, 1.5, 75}}) {
    GaussKruger gk;
    ASSERT_TRUE(gk.configure(meridian, width));
    for (double latitude : {20.0, 35.0, 50.0}) {
      const auto plane = gk.forward({meridian, latitude});
      ASSERT_TRUE(plane);
      EXPECT_NEAR(plane->y, zone * 1000000.0 + 500000.0, 1e-6) << meridian << " " << latitude;
      EXPECT_GT(plane->x, 2000000);
    }
  }
}

TEST(GaussKruger, RoundTripsStayBelowAMillimetre) {
  for (double width : {6.0, 3.0, 1.5}) {
    for (double longitude = 74; longitude <= 134; longitude += 3.7) {
      GaussKruger gk;
      ASSERT_TRUE(gk.configure(longitude, width));
      for (double latitude = 18; latitude <= 53; latitude += 5) {
        const GeoCoord start{longitude, latitude};
        const auto plane = gk.forward(start);
        ASSERT_TRUE(plane);
        const auto back = gk.inverse(*plane);
        ASSERT_TRUE(back);
        EXPECT_LT(groundMetres(start, *back), 0.001) << longitude << " " << latitude << " " << width;
        // The zone digits may also be left off the easting.
        const auto withoutZone = gk.inverse({plane->x, std::fmod(plane->y, 1e6)});
        EXPECT_LT(groundMetres(start, *withoutZone), 0.001);
      }
    }
  }
}

TEST(GaussKruger, AgreesWithTheIndependentSeriesWithinThreeDegrees) {
  GaussKruger gk;
  ASSERT_TRUE(gk.configure(117, 6));
  double worst = 0;
  for (double latitude = 18; latitude <= 54; latitude += 1.5)
    for (double offset = -3; offset <= 3; offset += 0.5) {
      const GeoCoord start{117 + offset, latitude};
      const auto plane = gk.forward(start);
      ASSERT_TRUE(plane);
      const GeoCoord series = GaussKrugerSeries::inverse(plane->x, std::fmod(plane->y, 1e6) - 500000, 117);
      worst = std::max(worst, groundMetres(start, series));
    }
  EXPECT_LT(worst, 0.05);
}

TEST(GaussKrugerSeries, KnownPoints) {
  // 6-degree zone 20 on its central meridian, and 3-degree zone 39 100 km east of meridian 117.
  const GeoCoord onMeridian = GaussKrugerSeries::inverse(3800000, 0, 117);
  EXPECT_NEAR(onMeridian.longitude, 117.0, 5e-9);
  EXPECT_NEAR(onMeridian.latitude, 34.32698711, 5e-9);
  const GeoCoord east = GaussKrugerSeries::inverse(4000000, 100000, 117);
  EXPECT_NEAR(east.longitude, 118.11080260, 5e-9);
  EXPECT_NEAR(east.latitude, 36.12450359, 5e-9);
}
