// The tool's coordinate texts, counts and the inverse Gauss-Krüger projection with its zone rule.
#include "common/core/runtime/VbNumbers.h"
#include "support/ScriptedMessages.h"
#include "veridane/shell/helpers/CoordTexts.h"
#include "veridane/shell/helpers/GaussInverse.h"

#include <gtest/gtest.h>

using namespace veridane;

namespace {

// Checks the reading of area strings and packed degrees, and the projection from plane coordinates
// back to longitude and latitude. The text tests build most of their variants from this one block,
// whose layout is a block count, a point count, number, x and y for each point, and four closing
// values. Several functions take their argument by reference and change it, so the tests pass
// named copies and check what is left in them. The projection tests also rely on the leading
// digits of y to select the zone system.
const QString kOneBlock = QStringLiteral("1,4,1,100,200,2,110,200,3,110,210,4,100,200,850,600,矿体,1,");

TEST(CoordTexts, PackedDegreesToDecimalDegrees) {
  // Digits and blanks take the direct road, anything else Val's; both give the eight-decimal value.
  const std::pair<const char*, const char*> cases[] = {{"114.3045", "114.5125"},
                                                       {"1.3", "1.5"},
                                                       {"39.5", "39.83333333"},
                                                       {"114.30456", "114.5125"},
                                                       {"114", "114"},
                                                       {"", "0"},
                                                       {"11 4.3045", "11.00611111"},
                                                       {"1 4.30", "14.5"},
                                                       {"-1.3", "-0.5"},
                                                       {"11a.3045", "11.5125"},
                                                       {"112.5959", "112.99972222"},
                                                       {"112.0001", "112.00027778"},
                                                       {"1.2e", "1.03333333"},
                                                       {"12.3\t4", "12.06111111"}};
  for (const auto& [text, expected] : cases) {
    QString packed = QString::fromUtf8(text);
    // Exact comparison works because the result is rounded to eight decimals, just like the
    // expected text.
    EXPECT_EQ(DMS_To_Degree(packed), vb::val(QString::fromUtf8(expected))) << text;
  }
  // The argument is padded in place until three characters stand before the point, so the caller's
  // string changes.
  QString padded = "1.3";
  DMS_To_Degree(padded);
  EXPECT_EQ(padded, "  1.3");
}

TEST(CoordTexts, DegreeTexts) {
  EXPECT_EQ(DMSText_To_Degree(QStringLiteral("114°30′45″")), "114.5125");
  // Minutes and seconds need two digits each to be told apart: 5′3″ reads the same as 53′.
  EXPECT_EQ(DMSText_To_Degree(QStringLiteral("114°5′3″")), DMSText_To_Degree(QStringLiteral("114°53′")));
  EXPECT_EQ(DMSText_To_Degree(""), "0.");
}

TEST(CoordTexts, AreaStringToGridLines) {
  QString area = kOneBlock;
  const QString text = Tran_AreaStr_Text(area);
  // The leading 5 counts the rows that follow, four points and the closing * row.
  EXPECT_EQ(text, "5\r\n1,100,200,\r\n2,110,200,\r\n3,110,210,\r\n4,100,200,\r\n*,850,600,矿体,1\r\n");
  // The count is raised to 2 and a second block without points added; that one empty block makes
  // the whole result empty.
  QString secondEmpty = kOneBlock + "0,";
  secondEmpty.replace(0, 1, "2");
  EXPECT_EQ(Tran_AreaStr_Text(secondEmpty), "");
  QString noComma = "abc";
  EXPECT_EQ(Tran_AreaStr_Text(noComma), "");
}

TEST(CoordTexts, BlockCountsOfBothLayouts) {
  // A block counts once its fourth closing value is reached, even if that value is empty. mid(2)
  // cuts off the leading block count so that two blocks can be joined under a new one.
  const std::pair<QString, int> cases[] = {
      {kOneBlock, 1},
      {kOneBlock.chopped(1), 1},                                         // no comma after the last block value
      {"1,4,1,100,200,2,110,200,3,110,210,4,100,200,850,600,矿体,", 1},  // empty fourth value
      {"1,4,1,100,200,2,110,200,3,110,210,4,100,200,850,600,", 0},
      {"2," + kOneBlock.mid(2) + kOneBlock.mid(2), 2},
      {"1,0,", 0},
      {"", 0},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(Get_Block_Count(text), count) << text.toStdString();
  // The old layout has no point numbers and only three closing values.
  EXPECT_EQ(Get_Block_Count_Old("1,3,100,200,110,200,110,210,850,600,1,"), 1);
}

TEST(CoordTexts, KindOfTheFirstPoint) {
  // 0 means degrees, 1 plane coordinates, and -1 a first point that is mixed, out of range, not
  // numeric or cut short.
  const std::pair<const char*, int> cases[] = {
      {"1,3,1,114.3,39.5,", 0}, {"1,3,1,4000000,39500000,", 1}, {"1,3,1,114.3,39500000,", -1},
      {"1,3,1,360,39.5,", -1},  {"1,3,1,abc,39.5,", -1},        {"1,0,", -1},
      {"1,3,1,114.3", -1}};
  for (const auto& [text, kind] : cases) EXPECT_EQ(Get_AreaStr_Kind(QString::fromUtf8(text)), kind) << text;
}

TEST(CoordTexts, SmallComparisons) {
  // The two corners may come in either order, and a point on the edge is inside.
  EXPECT_TRUE(Point_In_Box(10, 10, 0, 0, 5, 10));
  EXPECT_EQ(Point_In_Box(0, 0, 10, 10, 11, 5), Point_In_Box(10, 10, 0, 0, 11, 5));
  // Overlapping matches count, at positions 0 and 1.
  EXPECT_EQ(StrChrNum("aaa", "aa"), 2);
  EXPECT_EQ(Max_Value(2, 2), 2);
  EXPECT_EQ(Min_Value(QString("b"), QString("a")), "a");
}

TEST(GaussInverse, ReferencePointsOfTheThreeZoneSystems) {
  struct Case {
    double x, y, lon, lat;
  };
  // The first y lies on its meridian, 20 × 6 - 3 = 117, because 500000 is the false easting. The
  // other two lie 100 km east of theirs at the same x, so both are 1.1108026° off, from 117 and
  // from 73.5.
  const Case cases[] = {{3800000, 20500000, 117.0, 34.32698711},
                        {4000000, 39600000, 118.11080260, 36.12450359},
                        {4000000, 48600000, 74.61080260, 36.12450359}};
  for (const Case& c : cases) {
    double y = c.y;
    const coords::LonLat result = Trans_XY_To_LB_Auto(c.x, y);
    EXPECT_NEAR(result.longitude, c.lon, 5e-9);
    EXPECT_NEAR(result.latitude, c.lat, 5e-9);
  }
  // A successful conversion sets y to 0, while a refused one leaves it unchanged, as the next test
  // shows.
  double y = 20500000;
  Trans_XY_To_LB_Auto(3800000, y);
  EXPECT_EQ(y, 0);
}

TEST(GaussInverse, ZoneBoundariesAndDegrees) {
  double meridian = -1;
  // 24000000 already belongs to the 3-degree system, 24 × 3 = 72, and 11000001 to the 6-degree
  // one, 11 × 6 - 3 = 63. The values 11000000 and 48000000 belong to no system and are refused
  // with a message.
  EXPECT_TRUE(centralMeridianOf(24000000, meridian));
  EXPECT_EQ(meridian, 72);
  EXPECT_TRUE(centralMeridianOf(11000001, meridian));
  EXPECT_EQ(meridian, 63);
  ScriptedMessages::Guard scripted;
  for (const double bad : {48000000.0, 11000000.0}) {
    double y = bad;
    Trans_XY_To_LB_Auto(4000000, y);
    EXPECT_EQ(y, bad);
  }
  EXPECT_EQ(scripted.messages.texts().size(), 2);
  EXPECT_TRUE(scripted.messages.texts().first().startsWith("错误坐标系统:4000000|48000000"));
  // Values that are already degrees pass through unconverted.
  double y = 39.5;
  const coords::LonLat degrees = Trans_XY_To_LB_Auto(114.5, y);
  EXPECT_EQ(degrees.longitude, 114.5);
  EXPECT_EQ(degrees.latitude, 39.5);
}

}  // namespace
