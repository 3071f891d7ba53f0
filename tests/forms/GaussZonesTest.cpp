// Gauss zones: zone choice and central meridians, forward/inverse round trips, the zone width of a
// string, zone unification and the conversion of a whole geographic string.
#include "forms/coords/GaussZones.h"

#include "support/ScriptedMessages.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/coords/PackedDegrees.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNorthing = 4420000;  // about 39.9° N

TEST(GaussZones, ZoneAndCentralMeridianFromTheMillions) {
  // A point on the false easting (500 000 m) lies on the central meridian.
  const struct {
    int zone;
    double centralMeridian;
  } cases[] = {{20, 117}, {21, 123}, {38, 114}, {39, 117}, {24, 72}, {47, 141}, {48, 72}, {75, 112.5}, {78, 117}};
  // The zone number alone decides the width: 20 × 6 − 3 = 117 in the 6-degree series, 24 × 3 = 72
  // and 47 × 3 = 141 in the 3-degree one, 48 × 1.5 = 72 in the 1.5-degree one. 24, 47 and 48 stand
  // at the changes of series.
  for (const auto& c : cases) {
    // Zone 38 gives y = 38500000. The result holds longitude in x and latitude in y, whereas a
    // plane point holds northing in x and easting in y.
    const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(kNorthing, c.zone * 1000000.0 + 500000);
    EXPECT_NEAR(lb.x, c.centralMeridian, 1e-9) << c.zone;
    EXPECT_NEAR(lb.y, 39.9, 0.1) << c.zone;
  }
  EXPECT_FALSE(forms::Trans_XY_To_LB_Auto(999, 38500000).isConverted());
  EXPECT_FALSE(forms::Trans_XY_To_LB_Auto(kNorthing, 999).isConverted());
}

TEST(GaussZones, WidthGivenByTheCaller) {
  // A 3-degree Y read as a 6-degree zone takes the central meridian 38 × 6 − 3 = 225 (−135).
  EXPECT_NEAR(std::remainder(forms::Trans_XY_To_LB(6, kNorthing, 38500000).x - 225, 360), 0, 1e-9);
  // Here the caller's width picks the formula: 38 × 3 = 114, then 75 × 1.5 = 112.5 and 20 × 6 − 3
  // = 117.
  EXPECT_NEAR(forms::Trans_XY_To_LB(3, kNorthing, 38500000).x, 114, 1e-9);
  EXPECT_NEAR(forms::Trans_XY_To_LB(1.5, kNorthing, 75500000).x, 112.5, 1e-9);
  EXPECT_NEAR(forms::Trans_XY_To_LB(6, kNorthing, 20500000).x, 117, 1e-9);
  // A width of 2 belongs to no series and is refused, as is a northing of 500 on the next line;
  // both show through isConverted().
  EXPECT_FALSE(forms::Trans_XY_To_LB(2, kNorthing, 38500000).isConverted());
  EXPECT_FALSE(forms::Trans_XY_To_LB(3, 500, 38500000).isConverted());
}

TEST(GaussZones, ForwardChoosesTheZoneContainingTheLongitude) {
  const struct {
    double longitude;
    double width;
    int zone;
  } cases[] = {{117.5, 6, 20}, {117.5, 3, 39}, {117.5, 1.5, 78}, {115.49, 3, 38}, {115.51, 3, 39}, {120, 6, 21}};
  // 117.5 lies in 114 to 120 (zone 20), 115.5 to 118.5 (zone 39) and 116.25 to 117.75 (zone 78).
  // 115.49 and 115.51 straddle the 3-degree edge at 115.5, and 120, exactly on a 6-degree edge,
  // goes to the eastern zone 21.
  for (const auto& c : cases) {
    const forms::CoordPoint xy = forms::Trans_LB_To_XY(c.longitude, 39.9, c.width);
    ASSERT_TRUE(xy.isConverted()) << c.longitude;
    EXPECT_EQ(int(xy.y / 1000000), c.zone) << c.longitude << " " << c.width;
    // Northing grows with the distance from the central meridian, by some 4 km at 3 degrees off,
    // hence the loose 10 km tolerance.
    EXPECT_NEAR(xy.x, 4420000, 10000) << c.longitude;
  }
  EXPECT_FALSE(forms::Trans_LB_To_XY(1001, 39.9, 6).isConverted());
  EXPECT_FALSE(forms::Trans_LB_To_XY(117.5, 39.9, 2).isConverted());
}

TEST(GaussZones, ForwardAndInverseRoundTrip) {
  for (double width : {6.0, 3.0, 1.5}) {
    for (double longitude : {73.6, 100.25, 117.5069, 134.9}) {
      for (double latitude : {18.2, 39.9, 53.4}) {
        const forms::CoordPoint xy = forms::Trans_LB_To_XY(longitude, latitude, width);
        ASSERT_TRUE(xy.isConverted());
        // No width is passed back, which works because the zone numbers of these longitudes do not
        // overlap: 13 to 23 at 6 degrees, 25 to 45 at 3, 49 to 90 at 1.5.
        const forms::CoordPoint automatic = forms::Trans_XY_To_LB_Auto(xy.x, xy.y);
        // 1e-8 degrees is about a millimetre on the ground.
        EXPECT_NEAR(automatic.x, longitude, 1e-8) << width << " " << longitude << " " << latitude;
        EXPECT_NEAR(automatic.y, latitude, 1e-8);
        const forms::CoordPoint given = forms::Trans_XY_To_LB(width, xy.x, xy.y);
        EXPECT_NEAR(given.x, longitude, 1e-8);
        EXPECT_NEAR(given.y, latitude, 1e-8);
      }
    }
  }
}

TEST(GaussZones, ZoneWidthOfAString) {
  const struct {
    const char* text;
    double width;
  } cases[] = {
      {"1,3,1,117.3,39.54,2,117.31,39.54,3,117.31,39.53,,,,1,", 6},
      {"1,3,1,4420000,38500000,2,4420100,38500000,3,4420100,38500100,,,,1,", 3},
      {"1,3,1,4420000,20500000,2,4420100,20500000,3,4420100,20500100,,,,1,", 6},
      {"1,3,1,4420000,48500000,2,4420100,48500000,3,4420100,48500100,,,,1,", 1.5},
      {"1,3,1,4420000, 38500000,", 3},  // the y token is trimmed; the string may end after it
      {"", 6},
  };
  // Degrees and the empty string both give 6; a plane string goes by the millions of y. The fifth
  // case announces three points but stops after one, so the first point is enough to decide.
  for (const auto& c : cases) EXPECT_EQ(forms::Get_ZoneWidth(QString::fromUtf8(c.text)), c.width) << c.text;
}

TEST(GaussZones, UnifyLeavesSingleZoneStringsAlone) {
  ScriptedMessages::Guard scripted;
  // Starts as the opposite of the first expected answer, so the check of Geographic proves that
  // the call wrote it.
  forms::LayerTplKind kind = forms::LayerTplKind::Plane;
  // "1" is a marker for nothing to unify, not a coordinate string; callers must keep their own
  // text when they get it.
  EXPECT_EQ(forms::Unify_Cood_Zone(QStringLiteral("1,3,1,117.3,39.54,2,117.31,39.54,3,117.31,39.53,,,,1,"), &kind),
            "1");
  EXPECT_EQ(kind, forms::LayerTplKind::Geographic);
  EXPECT_EQ(forms::Unify_Cood_Zone(QStringLiteral("1,3,1,4420000,38500000,2,4420100,38500000,3,4420100,38500100,,,,1,"),
                                   &kind),
            "1");
  EXPECT_EQ(kind, forms::LayerTplKind::Plane);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());

  // Two points enclose no area: the result is empty and the clerk gets one message. This comes
  // after the check that the valid strings showed none, since shown messages accumulate.
  EXPECT_EQ(forms::Unify_Cood_Zone(QStringLiteral("1,2,1,4420000,38500000,2,4420100,38500000,,,,1,"), &kind), "");
  EXPECT_EQ(scripted.messages.texts(), QStringList{"坐标数据存在不闭合图形!"});
}

TEST(GaussZones, UnifyMovesEveryPointAQuarterDegreeTowardsTheOtherZone) {
  ScriptedMessages::Guard scripted;
  // Three corners west of 115.5° (3-degree zone 38) and one east of it (zone 39), in two blocks.
  const double corners[4][2] = {{115.46, 39.90}, {115.49, 39.90}, {115.52, 39.92}, {115.46, 39.92}};
  QString text = QStringLiteral("2,3,");
  // At 3 degrees the first two corners get a y starting with 38, and the third, 115.52, one
  // starting with 39.
  for (int i = 0; i < 3; ++i) {
    const forms::CoordPoint xy = forms::Trans_LB_To_XY(corners[i][0], corners[i][1], 3);
    text += QStringLiteral("%1,%2,%3,").arg(i + 1).arg(xy.x, 0, 'f', 3).arg(xy.y, 0, 'f', 3);
  }
  // Ends the first block with its four values; the last 1 is the point count of the second block.
  text += QStringLiteral("850,600,a,1,1,");
  const forms::CoordPoint last = forms::Trans_LB_To_XY(corners[3][0], corners[3][1], 3);
  text += QStringLiteral("9,%1,%2,,,b,-1,").arg(last.x, 0, 'f', 3).arg(last.y, 0, 'f', 3);
  // Guards the set-up: without a point in zone 39 the string would have a single zone and the test
  // would prove nothing.
  ASSERT_TRUE(text.contains(u",39")) << qPrintable(text);

  // The block of one point makes no difference to the unification.
  const QString unified = forms::Unify_Cood_Zone(text);
  const coords::AreaCoord result = coords::AreaCoord::read(unified);
  ASSERT_TRUE(result.isOk()) << qPrintable(unified);
  ASSERT_EQ(result.blockCount(), 2);
  EXPECT_EQ(result.blocks()[0].values, QStringList({"850", "600", "a", "1"}));
  EXPECT_EQ(result.blocks()[1].points[0].number, "9");
  int index = 0;
  for (const coords::AreaBlock& block : result.blocks()) {
    for (const coords::AreaPoint& point : block.points) {
      EXPECT_EQ(point.xText.section(u'.', 1).size(), 2) << qPrintable(point.xText);
      EXPECT_EQ(point.yText.section(u'.', 1).size(), 2);
      const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(point.x, point.y);
      // The shift is real, so longitudes read back 0.25 higher: 115.46 becomes 115.71 and 115.52
      // becomes 115.77, all past 115.5 and so in zone 39. Latitude stays, and two decimals of a
      // metre cost less than 1e-7 degrees.
      EXPECT_NEAR(lb.x, corners[index][0] + 0.25, 1e-6) << index;
      EXPECT_NEAR(lb.y, corners[index][1], 1e-6) << index;
      // Runs on across the blocks, so the point numbered 9 is compared with the fourth corner.
      ++index;
    }
  }
}

TEST(GaussZones, GeographicStringToSixDegreePlane) {
  const QString text = QStringLiteral("1,3,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,850,600,矿体,1,");
  const coords::AreaCoord result = coords::AreaCoord::read(forms::Trans_LBCood_To_XYCood(text));
  ASSERT_TRUE(result.isOk());
  const coords::AreaBlock& block = result.blocks().first();
  EXPECT_EQ(block.values, QStringList({"850", "600", "矿体", "1"}));
  // The string packs degrees, minutes and seconds: 117.3000 is 117°30′ = 117.5 and 39.5400 is
  // 39°54′ = 39.9. It puts longitude first, while the converted string puts northing first.
  const forms::CoordPoint expected = forms::Trans_LB_To_XY(117.5, 39.9, 6);
  EXPECT_EQ(block.points[0].number, "1");
  EXPECT_EQ(block.points[0].xText, QString::number(expected.x, 'f', 2));
  EXPECT_EQ(block.points[0].yText, QString::number(expected.y, 'f', 2));
  EXPECT_EQ(int(block.points[2].y / 1000000), 20);
  EXPECT_EQ(forms::Trans_LBCood_To_XYCood(QString()), "");
  // Three points announced but one given: the result is empty rather than a partly converted
  // string.
  EXPECT_EQ(forms::Trans_LBCood_To_XYCood(QStringLiteral("1,3,1,117.3,39.54,")), "");
}

}  // namespace
