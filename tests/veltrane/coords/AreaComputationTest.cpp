// The net area of an area coordinate string: union of the counted blocks, less the cut-out ground
// inside it, on the Gauss plane or the ellipsoid.
#include "veltrane/coords/AreaComputation.h"

#include "support/ScriptedMessages.h"

#include "common/core/coords/PackedDegrees.h"
#include "mapengine/Measure.h"

#include <gtest/gtest.h>

namespace {

// A plane block: a rectangle in zone 38 with its south-west corner at (north, east) metres within the
// zone, w metres east and h metres north.
QString rect(double north, double east, double w, double h, const QString& nature) {
  // Eastings carry the zone number in front: east = 0 gives 38500000, the central meridian of zone
  // 38. The corners run south-west, south-east, north-east, north-west, each as number, northing,
  // easting, so rect(0, 0, 1000, 1000, "1") starts 4,1,4420000.00,38500000.00. The nature is the
  // last field. The fixed format keeps arg() from writing such large numbers with an exponent.
  const double y0 = 38500000 + east;
  return QStringLiteral("4,1,%1,%2,2,%1,%3,3,%4,%3,4,%4,%2,850,600,,%5,")
      .arg(4420000 + north, 0, 'f', 2)
      .arg(y0, 0, 'f', 2)
      .arg(y0 + w, 0, 'f', 2)
      .arg(4420000 + north + h, 0, 'f', 2)
      .arg(nature);
}

QString blocks(const QStringList& parts) {
  // Each part already ends with a comma, so nothing is put between them.
  return QString::number(parts.size()) + u',' + parts.join(QString());
}

TEST(AreaComputation, NetAreaOfPlaneBlocks) {
  ScriptedMessages::Guard scripted;
  // Areas in square metres, worked by hand. The half-outside cut-out spans 900 to 1100 m east, of
  // which 100 by 200 m lie in the block: 2e4. The two overlapping cut-outs share 100 by 200 m, so
  // 4e4 + 4e4 - 2e4 = 6e4. The last cut-out straddles the common edge of two blocks and must come
  // off both, 200 by 1000 m in all.
  const struct {
    const char* name;
    QStringList parts;
    double area;
  } cases[] = {
      {"one counted block", {rect(0, 0, 1000, 1000, "1")}, 1e6},
      {"a cut-out alone", {rect(0, 0, 1000, 1000, "-1")}, 0},
      {"cut-out inside", {rect(0, 0, 1000, 1000, "1"), rect(100, 100, 200, 200, "-1")}, 1e6 - 4e4},
      {"overlap counted once", {rect(0, 0, 1000, 1000, "1"), rect(0, 500, 1000, 1000, "1")}, 1.5e6},
      {"empty and text natures count", {rect(0, 0, 1000, 1000, ""), rect(0, 2000, 1000, 1000, "abc")}, 2e6},
      {"cut-out half outside", {rect(0, 0, 1000, 1000, "1"), rect(500, 900, 200, 200, "-1")}, 1e6 - 2e4},
      {"overlapping cut-outs",
       {rect(0, 0, 1000, 1000, "1"), rect(100, 100, 200, 200, "-1"), rect(200, 100, 200, 200, "-1")},
       1e6 - 6e4},
      {"cut-out over two counted blocks",
       {rect(0, 0, 1000, 1000, "1"), rect(0, 1000, 1000, 1000, "1"), rect(0, 900, 200, 1000, "-1")},
       2e6 - 2e5},
  };
  for (const auto& c : cases) {
    // Starts as the opposite kind, so the check below holds only if the call writes it.
    forms::LayerTplKind kind = forms::LayerTplKind::Geographic;
    EXPECT_NEAR(casecoords::Get_Cood_Area(blocks(c.parts), ui::askOver(nullptr), &kind), c.area, 1e-3) << c.name;
    EXPECT_EQ(kind, forms::LayerTplKind::Plane) << c.name;
  }
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

TEST(AreaComputation, GeographicBlocksOnTheEllipsoid) {
  ScriptedMessages::Guard scripted;
  const QString text = QStringLiteral(
      "2,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,,,,1,"
      "4,1,117.3020,39.5340,2,117.3040,39.5340,3,117.3040,39.5320,4,117.3020,39.5320,,,,-1,");
  // Longitude before latitude, with the first corner repeated at the end to close the ring.
  const auto ring = [](double w, double e, double s, double n) {
    return mapengine::Ring{{w, n}, {e, n}, {e, s}, {w, s}, {w, n}};
  };
  const double outer =
      mapengine::Measure::ringArea(ring(coords::DmsStr_To_Degree(u"117.30"), coords::DmsStr_To_Degree(u"117.31"),
                                        coords::DmsStr_To_Degree(u"39.53"), coords::DmsStr_To_Degree(u"39.54")),
                                   mapengine::ProjType::Geographic);
  // 20 by 20 seconds, about a ninth of the outer block and wholly inside it, so the expected net
  // area is a plain difference.
  const double inner =
      mapengine::Measure::ringArea(ring(coords::DmsStr_To_Degree(u"117.3020"), coords::DmsStr_To_Degree(u"117.3040"),
                                        coords::DmsStr_To_Degree(u"39.5320"), coords::DmsStr_To_Degree(u"39.5340")),
                                   mapengine::ProjType::Geographic);
  // 0.767 is the cosine of 39.9°, by which a minute of longitude is shorter than one of latitude.
  // This guards the expected value itself before the result is measured against it.
  ASSERT_NEAR(outer, 1852.0 * 1852.0 * 0.767, 0.02 * outer);  // about one square minute at 39.9° N
  forms::LayerTplKind kind = forms::LayerTplKind::Plane;
  EXPECT_NEAR(casecoords::Get_Cood_Area(text, ui::askOver(nullptr), &kind), outer - inner, 1e-6 * outer);
  EXPECT_EQ(kind, forms::LayerTplKind::Geographic);
}

TEST(AreaComputation, PlaneStringInTwoZonesIsUnifiedFirst) {
  ScriptedMessages::Guard scripted;
  // A square of 0.02° by 0.01° across the boundary of the 3-degree zones 38 and 39 (115.5° E), each
  // corner written in its own zone.
  const double corners[4][2] = {{115.49, 39.90}, {115.51, 39.90}, {115.51, 39.91}, {115.49, 39.91}};
  QString text = QStringLiteral("1,4,");
  mapengine::Ring ring;
  // Corners 0 and 3 fall in zone 38, the other two in zone 39. Their eastings differ by some 745
  // km in number where the ground is about 1.7 km wide, so an area taken from the numbers as
  // written would be far off.
  for (int i = 0; i < 4; ++i) {
    const forms::CoordPoint xy = forms::Trans_LB_To_XY(corners[i][0], corners[i][1], 3);
    text += QStringLiteral("%1,%2,%3,").arg(i + 1).arg(xy.x, 0, 'f', 2).arg(xy.y, 0, 'f', 2);
    ring.push_back({corners[i][0], corners[i][1]});
  }
  text += QStringLiteral(",,,1,");
  ring.push_back(ring.front());
  const double geodesic = mapengine::Measure::ringArea(ring, mapengine::ProjType::Geographic);
  // The 0.1% leaves room for the Gauss plane, which enlarges areas by about 0.04% at 127 km from
  // the central meridian.
  EXPECT_NEAR(casecoords::Get_Cood_Area(text), geodesic, 1e-3 * geodesic);
}

TEST(AreaComputation, EmptyUnclosedAndIncompleteStrings) {
  ScriptedMessages::Guard scripted;
  EXPECT_EQ(casecoords::Get_Cood_Area(QString()), 0);
  EXPECT_EQ(casecoords::Get_Cood_Area(QStringLiteral("   ")), 0);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());

  // A first block of two points: no area.
  EXPECT_EQ(casecoords::Get_Cood_Area(QStringLiteral("1,2,1,4420000,38500000,2,4421000,38500000,,,,1,")), 0);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"坐标数据存在不闭合图形!"});

  // A later block of two points is reported and adds nothing.
  scripted.messages.shown.clear();
  // blocks() writes a count of 1; that digit is turned into 2 to take in the second block appended
  // by hand.
  const QString twoBlocks = blocks({rect(0, 0, 1000, 1000, "1")}).replace(0, 1, u'2') +
                            QStringLiteral("2,1,4420000,38600000,2,4421000,38600000,,,,1,");
  EXPECT_NEAR(casecoords::Get_Cood_Area(twoBlocks), 1e6, 1e-3);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"坐标数据存在不闭合图形!"});

  scripted.messages.shown.clear();
  // Four points are announced but the text ends after the number of the third. That is incomplete,
  // not unclosed, and has its own message.
  EXPECT_EQ(casecoords::Get_Cood_Area(QStringLiteral("1,4,1,4420000,38500000,2,4421000,38500000,3,")), 0);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"坐标数据不完整，无法计算面积！"});
}

}  // namespace
