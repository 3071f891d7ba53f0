// The polygon shapefile: sizes and lengths of both files, ring directions, records left out by the
// structure test, packed-degree reading, and the files read back by GDAL.
#include "veltrane/gisexport/ShapefileWriter.h"

#include "support/GisFiles.h"
#include "veltrane/gisexport/ShapeCoords.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using namespace gisexport;

// Checks the .shp and .shx files as raw bytes and through GDAL, and the coordinate reading behind
// them without a file. big() reads a big-endian 32-bit field, and because shapefile lengths and
// offsets count 16-bit words, the expected values are half the byte sizes. It does not check the
// array's length, so the file size is asserted before it is used. pointsOf() sends a coordinate
// text through shapeParts() and returns the points of one part.
qint32 big(const QByteArray& b, int at) {
  return qFromBigEndian<qint32>(b.constData() + at);
}

// Corners south-west, south-east, north-east, north-west: counter-clockwise.
const QString kCounterClockwise = QStringLiteral(
    "1,4,1,116.0000,39.0000,2,117.0000,39.0000,3,117.0000,40.0000,"
    "4,116.0000,40.0000,0,0,A,1,");

// An empty list can mean two things: the text was refused, or it has no part with that index.
std::vector<QPointF> pointsOf(const QString& coords, size_t part = 0) {
  const auto parts = shapeParts(coords);
  return parts && part < parts->size() ? (*parts)[part].points : std::vector<QPointF>();
}

TEST(ShapefileWriter, OneRecordGivesTheSizesOfBothFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.shp");
  const ShapefileWriter::Result result = ShapefileWriter::write(path, {kCounterClockwise});
  ASSERT_EQ(result.status, ShapefileWriter::Status::Ok);
  EXPECT_EQ(result.records, 1);
  const QByteArray shp = test::fileBytes(path);
  const QByteArray shx = test::fileBytes(dir.filePath("a.shx"));
  // 100 bytes of file header, 8 of record header, 44 of polygon type, box and counts, 4 for the
  // part index and 5 points of 16 bytes make 236, or 118 words.
  ASSERT_EQ(shp.size(), 236);
  EXPECT_EQ(big(shp, 24), 118);
  ASSERT_EQ(shx.size(), 108);
  EXPECT_EQ(big(shx, 24), 54);
  // The index entry gives the record's offset, 100 bytes or 50 words, and then its content length
  // without the record header, 128 bytes or 64 words.
  EXPECT_EQ(big(shx, 100), 50);
  EXPECT_EQ(big(shx, 104), 64);

  const QString listing = test::ogrinfoAll(path);
  if (listing.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(listing.contains("Feature Count: 1"));
  EXPECT_TRUE(listing.contains("POLYGON ((116 39,116 40,117 40,117 39,116 39))")) << listing.toStdString();
}

TEST(ShapefileWriter, RingsRunClockwiseAndCutOutsCounterClockwise) {
  // The expected ring goes north first, which is clockwise, and keeps the first vertex of the
  // input. Both input directions must end in this same ring.
  const std::vector<QPointF> reversed{{116, 39}, {116, 40}, {117, 40}, {117, 39}, {116, 39}};
  EXPECT_EQ(pointsOf(kCounterClockwise), reversed);
  const QString clockwise = QStringLiteral(
      "1,4,1,116.0000,39.0000,2,116.0000,40.0000,3,117.0000,40.0000,"
      "4,117.0000,39.0000,0,0,A,1,");
  EXPECT_EQ(pointsOf(clockwise), reversed);
  const QString hole = QStringLiteral(
      "2,4,1,116.0000,39.0000,2,116.0000,40.0000,3,117.0000,40.0000,4,117.0000,39.0000,0,0,A,-1,"
      "4,1,116.1000,39.1000,2,116.1000,39.2000,3,116.2000,39.2000,4,116.2000,39.1000,0,0,B,%1,");
  const std::vector<QPointF> holeCounterClockwise = pointsOf(hole.arg(-1), 1);
  ASSERT_EQ(holeCounterClockwise.size(), 5u);
  // The second vertex tells the direction: going east first, to 116 degrees 20 minutes, is
  // counter-clockwise, as a cut-out needs. With nature 1 the same block goes north first.
  EXPECT_EQ(holeCounterClockwise[1], QPointF(116 + 20 / 60.0, 39 + 10 / 60.0));
  EXPECT_EQ(pointsOf(hole.arg(1), 1)[1], QPointF(116 + 10 / 60.0, 39 + 20 / 60.0));
  EXPECT_EQ(pointsOf(hole.arg(-1), 0), reversed);  // a first block is outer whatever its nature
}

TEST(ShapefileWriter, RecordsFailingTheStructureTestAreLeftOut) {
  struct Case {
    QString coords;
    bool accepted;
  };
  const Case cases[] = {
      {kCounterClockwise, true},
      {QString(), false},
      {QStringLiteral("1,  "), false},
      {QStringLiteral("1,0,0,0,A,1,"), false},
      {QStringLiteral("1,1,1, ,39.0000,0,0,A,1,"), false},
      {QStringLiteral("1,1,1,116.0000,39.0000,0,0,A,1"), true},    // ends without its last comma
      {QStringLiteral("0,1,1,116.0000,39.0000,0,0,A,1,"), true},   // a block count of 0 gives one part
      {QStringLiteral("3,1,1,116.0000,39.0000,0,0,A,1,"), false},  // promises more blocks than it holds
  };
  for (const Case& c : cases) EXPECT_EQ(shapeParts(c.coords).has_value(), c.accepted) << c.coords.toStdString();

  QTemporaryDir dir;
  // Both records are left out, yet a file is written: only the 100-byte header, with a bounding
  // box of four zero doubles.
  const ShapefileWriter::Result none = ShapefileWriter::write(dir.filePath("n.shp"), {QString(), "1,  "});
  EXPECT_EQ(none.records, 0);
  const QByteArray shp = test::fileBytes(dir.filePath("n.shp"));
  ASSERT_EQ(shp.size(), 100);
  EXPECT_EQ(big(shp, 24), 50);
  EXPECT_EQ(shp.mid(36, 32), QByteArray(32, '\0'));
  EXPECT_EQ(ShapefileWriter::write(dir.filePath("missing/a.shp"), {kCounterClockwise}).status,
            ShapefileWriter::Status::WriteFailed);
}

TEST(ShapefileWriter, PackedDegreesAndGaussPairs) {
  struct Case {
    QString text;
    double degrees;
  };
  // Digits after the point are minutes and then seconds, filled up with zeros on the right:
  // "116.3" means 30 minutes, not 3. In "116.301234" the pair 12 gives the seconds and the rest is
  // ignored.
  const Case cases[] = {{"116.3", 116.5},
                        {"116.30", 116.5},
                        {"116.3000", 116.5},
                        {"116", 116.0},
                        {"116.301234", 116 + 30 / 60.0 + 12 / 3600.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StringToDegree(c.text), c.degrees) << c.text.toStdString();
  // The northing comes first. The easting 20500000 carries zone 20 in front of 500000, which lies
  // on the central meridian, 20 x 6 - 3 = 117 degrees.
  const std::vector<QPointF> gauss = pointsOf(QStringLiteral("1,1,1,4416000,20500000,0,0,A,1,"));
  ASSERT_FALSE(gauss.empty());
  EXPECT_NEAR(gauss[0].x(), 117.0, 1e-6);
  const std::vector<QPointF> oneMetre = pointsOf(QStringLiteral("1,1,1,116.3,20500000,0,0,A,1,"));
  ASSERT_FALSE(oneMetre.empty());
  EXPECT_DOUBLE_EQ(oneMetre[0].x(), 116.5);  // only one value above 10000: read as packed degrees
}

}  // namespace
