// The area coordinate string reader: layouts, the rules in which its callers differ, and the block
// cut from a sibling string.
#include "common/core/coords/AreaCoord.h"

#include <gtest/gtest.h>
#include <QString>

using namespace coords;

namespace {

const QString kOneBlock = QStringLiteral(
    "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
const QString kSibling = QStringLiteral("2,3,10,20,11,21,12,22,a,b,c,3,30,40,31,41,32,42,d,e,f,");

TEST(AreaCoord, ReadsBlocksPointsAndValues) {
  const AreaCoord coord = AreaCoord::read(kOneBlock);
  ASSERT_EQ(coord.status(), ReadStatus::Ok);
  ASSERT_EQ(coord.blockCount(), 1);
  const AreaBlock& block = coord.blocks().first();
  ASSERT_EQ(block.points.size(), 4);
  EXPECT_EQ(block.points[1].number, "2");
  EXPECT_EQ(block.points[1].xText, "117.3100");
  EXPECT_DOUBLE_EQ(block.points[1].y, 39.54);
  EXPECT_EQ(block.upperElevation(), "850");
  EXPECT_EQ(block.lowerElevation(), "600");
  EXPECT_EQ(block.label(), "1号矿体");
  EXPECT_EQ(block.nature(), "1");
  EXPECT_FALSE(block.isCutOut());
  EXPECT_EQ(coord.toText(), kOneBlock);  // written back token for token
}

TEST(AreaCoord, ReadsSiblingLayout) {
  ReadOptions options;
  options.layout = CoordLayout::SiblingAreaCoord;
  const AreaCoord coord = AreaCoord::read(kSibling, options);
  ASSERT_TRUE(coord.isOk());
  ASSERT_EQ(coord.blockCount(), 2);
  EXPECT_EQ(coord.blocks()[1].points[2].xText, "32");
  EXPECT_EQ(coord.blocks()[1].points[2].number, "");
  EXPECT_EQ(coord.blocks()[1].values, QStringList({"d", "e", "f"}));
  // The same text read as an AreaCoord runs out of tokens.
  EXPECT_EQ(AreaCoord::read(kSibling).status(), ReadStatus::Truncated);
}

TEST(AreaCoord, NoGeometryAndTruncatedStrings) {
  const struct {
    const char* text;
    ReadStatus status;
  } cases[] = {
      {"", ReadStatus::NoGeometry},
      {"   ", ReadStatus::NoGeometry},
      {"abc", ReadStatus::NoGeometry},  // no comma: no block count
      {"0,", ReadStatus::NoGeometry},
      {"-2,3,1,1,1,", ReadStatus::NoGeometry},
      {"1,3,1,30,40,", ReadStatus::Truncated},
      {"2,3,1,30,40,2,31,41,3,32,42,,,,1,", ReadStatus::Truncated},  // second block ends early
      {"1,2,1,30,40,2,31,41,,,,1,", ReadStatus::Ok},                 // two points still read
      {"1,2.5,1,30,40,2,31,41,,,,1,", ReadStatus::Ok},               // count 2.5 rounds to 2
  };
  for (const auto& c : cases) EXPECT_EQ(AreaCoord::read(QString::fromUtf8(c.text)).status(), c.status) << c.text;
}

// The login's layer rebuild takes a text of fewer than 30 characters as no geometry; elsewhere only
// a blank text is.
TEST(AreaCoord, EmptyRuleDiffersAtLogin) {
  const QString short29 = QStringLiteral("1,3,1,3,4,2,3,41,3,32,42,,,1,");
  const QString long30 = QStringLiteral("1,3,1,3,4,2,31,41,3,32,42,,,1,");
  ASSERT_EQ(short29.size(), 29);
  ASSERT_EQ(long30.size(), 30);
  EXPECT_TRUE(AreaCoord::hasGeometry(short29, EmptyRule::Blank));
  EXPECT_FALSE(AreaCoord::hasGeometry(short29, EmptyRule::ShorterThan30));
  EXPECT_TRUE(AreaCoord::hasGeometry(long30, EmptyRule::ShorterThan30));
  EXPECT_FALSE(AreaCoord::hasGeometry(QStringLiteral("  "), EmptyRule::Blank));
  EXPECT_TRUE(AreaCoord::hasGeometry(QString(30, u' '), EmptyRule::ShorterThan30));

  ReadOptions atLogin;
  atLogin.empty = EmptyRule::ShorterThan30;
  EXPECT_EQ(AreaCoord::read(short29, atLogin).status(), ReadStatus::NoGeometry);
  EXPECT_EQ(AreaCoord::read(long30, atLogin).status(), ReadStatus::Ok);
}

// The figure builder decides point by point on both values, the area computation by the first x,
// the zone-width reader by the first y.
TEST(AreaCoord, KindTestsDiffer) {
  const struct {
    const char* text;
    CoordKind bothValues;
    CoordKind firstX;
    CoordKind firstY;
  } cases[] = {
      {"1,1,1,117.3,39.54,,,,1,", CoordKind::Geographic, CoordKind::Geographic, CoordKind::Geographic},
      {"1,1,1,4400000,38500000,,,,1,", CoordKind::Plane, CoordKind::Plane, CoordKind::Plane},
      {"1,1,1,117.3,38500000,,,,1,", CoordKind::Unknown, CoordKind::Geographic, CoordKind::Plane},
      {"1,1,1,4400000,39.54,,,,1,", CoordKind::Unknown, CoordKind::Plane, CoordKind::Geographic},
      {"1,1,1,5000,5000,,,,1,", CoordKind::Unknown, CoordKind::Plane, CoordKind::Plane},  // neither
      // Mixed points: the per-point test sees it, the first-point tests do not.
      {"1,2,1,117.3,39.54,2,4400000,38500000,,,,1,", CoordKind::Unknown, CoordKind::Geographic, CoordKind::Geographic},
  };
  for (const auto& c : cases) {
    const AreaCoord coord = AreaCoord::read(QString::fromUtf8(c.text));
    ASSERT_TRUE(coord.isOk()) << c.text;
    EXPECT_EQ(coord.kind(KindTest::BothValues), c.bothValues) << c.text;
    EXPECT_EQ(coord.kind(KindTest::FirstPointX), c.firstX) << c.text;
    EXPECT_EQ(coord.kind(KindTest::FirstPointY), c.firstY) << c.text;
  }
  EXPECT_EQ(AreaCoord::read(QString()).kind(KindTest::FirstPointX), CoordKind::Unknown);
}

// A one-block string cut from a sibling string ends without 性质: taken as empty (counted), unless
// the caller reads strictly.
TEST(AreaCoord, MissingLastNatureIsOptionalUnlessStrict) {
  const QString cut = QStringLiteral("1,3,1,30,40,2,31,41,3,32,42,,,,");
  const AreaCoord lenient = AreaCoord::read(cut);
  ASSERT_TRUE(lenient.isOk());
  EXPECT_EQ(lenient.blocks().first().nature(), "");
  EXPECT_FALSE(lenient.blocks().first().isCutOut());

  ReadOptions strict;
  strict.lastValueOptional = false;
  EXPECT_EQ(AreaCoord::read(cut, strict).status(), ReadStatus::Truncated);
  // Only the very last value may be missing.
  EXPECT_EQ(AreaCoord::read(QStringLiteral("1,3,1,30,40,2,31,41,3,32,42,,,")).status(), ReadStatus::Truncated);
}

TEST(AreaCoord, TruncatedStringKeepsWhatWasRead) {
  const AreaCoord coord = AreaCoord::read(QStringLiteral("2,3,1,30,40,2,31,41,3,32,42,,,,1,3,1,50,60,2,51,"));
  EXPECT_EQ(coord.status(), ReadStatus::Truncated);
  ASSERT_EQ(coord.blockCount(), 2);
  EXPECT_EQ(coord.blocks()[1].points.size(), 1);
  EXPECT_EQ(coord.firstPoint()->xText, "30");
}

TEST(AreaCoord, NatureDecidesCutOut) {
  const struct {
    const char* nature;
    bool cutOut;
  } cases[] = {{"1", false},    {"-1", true},   {"", false},  {"abc", false}, {" -1 ", true},
               {"-0.4", false}, {"-0.6", true}, {"0", false}, {"-1x", false}};
  for (const auto& c : cases) {
    AreaBlock block;
    block.values = QStringList{"850", "600", "", QString::fromUtf8(c.nature)};
    EXPECT_EQ(block.isCutOut(), c.cutOut) << c.nature;
  }
}

TEST(AreaCoord, BlockLimitStopsReading) {
  ReadOptions options;
  options.blockLimit = 1;
  // The second block is broken, but only the first is read.
  const AreaCoord coord = AreaCoord::read(QStringLiteral("2,3,1,30,40,2,31,41,3,32,42,,,,1,5,"), options);
  ASSERT_TRUE(coord.isOk());
  EXPECT_EQ(coord.blockCount(), 1);
  EXPECT_EQ(coord.declaredBlockCount(), 2);
}

TEST(AreaCoord, GetCoodBlockCutsASiblingBlock) {
  EXPECT_EQ(coords::Get_Cood_Block(kSibling, 2), "1,3,1,30,40,2,31,41,3,32,42,,,,");
  EXPECT_EQ(coords::Get_Cood_Block(kSibling, 1), "1,3,1,10,20,2,11,21,3,12,22,,,,");
  EXPECT_EQ(coords::Get_Cood_Block(kSibling, 3), "");
  EXPECT_EQ(coords::Get_Cood_Block(QString(), 1), "");
  EXPECT_EQ(coords::Get_Cood_Block(QStringLiteral("2,3,10,20,11,21,"), 2), "");  // source ends early
  // The result is a valid one-block AreaCoord.
  EXPECT_TRUE(AreaCoord::read(coords::Get_Cood_Block(kSibling, 2)).isOk());
}

}  // namespace
