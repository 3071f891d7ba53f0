// The MapGIS area file: the worked single-area file byte for byte, numbering and direction codes over
// several records, and refused runs that write nothing.
#include "veltrane/gisexport/MapGisAreaFile.h"

#include "support/GisFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using gisexport::MapGisAreaFile;

// Checks the text of the MapGIS area file at three levels. write() is compared byte for byte with
// a full file, lines() is used where single positions in a longer file matter, and GetDirect() is
// tested alone for the code of an arc's first step. Coordinates come in as packed degrees and go
// out as decimal degrees. A refused record must stop the whole run before the target file is
// touched.
const QString kOneBlock =
    QStringLiteral("1,4,1,116.3000,39.4500,2,116.3100,39.4500,3,116.3100,39.4400,4,116.3000,39.4400,1000,800,1号,1,");

TEST(MapGisAreaFile, OneBlockGivesTheGoldenFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.wap");
  const MapGisAreaFile::Result result = MapGisAreaFile::write(path, {kOneBlock});
  ASSERT_EQ(result.status, MapGisAreaFile::Status::Ok);
  EXPECT_EQ(result.areas, 1);
  // 116.3000 is 116 degrees 30 minutes and comes out as 116.500000; 116.3100 gives 116 + 31/60 =
  // 116.516667. The arc lists 5 points for 4 vertices, because the first is repeated to close the
  // ring.
  const QByteArray golden =
      "WMAP9023\r\n1\r\n1,0,1,0.050000,10.000000,10.000000,0,0,0\r\n1,1\r\n0,0\r\n5\r\n"
      "0116.500000,0039.750000\r\n0116.516667,0039.750000\r\n0116.516667,0039.733333\r\n"
      "0116.500000,0039.733333\r\n0116.500000,0039.750000\r\n1,0\r\n2\r\n0116.500000,0039.750000\r\n1N\r\n1\r\n"
      "1\r\n1355,0,0.000000,0.000000,0,0,0,0,1,0.000000,0.000000\r\n2\r\n1\r\n0\r\n\r\n\r\n\r\n";
  EXPECT_EQ(test::fileBytes(path), golden);
}

TEST(MapGisAreaFile, AreasAreNumberedAcrossRecordsWithTheirOwnDirection) {
  // Record 1: two blocks, the first stepping west, the second with its first two vertices equal.
  // Record 2: empty. Record 3: a block of one point.
  const QString twoBlocks = QStringLiteral(
      "2,3,1,116.3000,39.4500,2,116.2000,39.4500,3,116.2000,39.4000,0,0,A,1,"
      "3,1,117.0000,40.0000,2,117.0000,40.0000,3,117.1000,40.0000,0,0,B,-1,");
  const QString onePoint = QStringLiteral("1,1,1,118.0000,41.0000,0,0,C,1");
  QStringList lines;
  // The empty record adds no area and takes no number, so the point of the third record becomes
  // area 3.
  const MapGisAreaFile::Result result = MapGisAreaFile::lines({twoBlocks, QString(), onePoint}, lines);
  ASSERT_EQ(result.status, MapGisAreaFile::Status::Ok);
  ASSERT_EQ(result.areas, 3);
  EXPECT_EQ(lines[1], "3");
  // Arcs of n + 6 lines each, then N + 1 and the start points of areas 1 to 3.
  const int starts = 2 + 9 + 9 + 7;
  EXPECT_EQ(lines.mid(starts - 1, 2), QStringList({"3,0", "4"}));
  EXPECT_EQ(lines.mid(starts + 4, 3), QStringList({"0117.000000,0040.000000", "1N", "2"}));
  // Skips the N + 1 line, three lines for each of the three areas and the line with N, which gives
  // 38, the first polygon line.
  const int polygons = starts + 1 + 9 + 1;
  EXPECT_EQ(lines[polygons - 1], "3");
  // Area 1 starts westwards and gets a negative reference. The other two have a first step of no
  // length, the single point because closing repeats it, and get 0.
  const QString arcReferences[] = {"-1", "0", "0"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[polygons + 4 * k],
              QStringLiteral("1355,0,0.000000,0.000000,0,0,0,0,%1,0.000000,0.000000").arg(k + 1));
    EXPECT_EQ(lines[polygons + 4 * k + 2], arcReferences[k]) << k;
  }
  // Each polygon takes four lines, 12 in all, and three closing lines end the file.
  EXPECT_EQ(lines.size(), polygons + 12 + 3);
}

TEST(MapGisAreaFile, DirectionCodesFollowTheFirstStep) {
  struct Case {
    QPointF p1;
    short expected;
  };
  // Longitude decides first: (115,45) lies west and gives -1 although it is also north. Latitude
  // counts only when the longitudes are equal, and equal points give 0.
  const Case cases[] = {{{117, 40}, 1}, {{116, 41}, 1}, {{116, 39}, -1}, {{115, 45}, -1}, {{116, 40}, 0}};
  for (const Case& c : cases) EXPECT_EQ(MapGisAreaFile::GetDirect({116, 40}, c.p1), c.expected);
}

TEST(MapGisAreaFile, ARefusedRunLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.wap");
  ASSERT_TRUE(test::writeFileBytes(path, "old"));
  struct Case {
    QString coords;
    MapGisAreaFile::Status status;
  };
  const Case cases[] = {
      {QStringLiteral("1,2,1,141.0000,39.0000,2,116.0000,39.0000,0,0,A,1,"), MapGisAreaFile::Status::OutOfRange},
      {QStringLiteral("1,4,1,116.3000,39.4500,2,116.3100,39.4500,"), MapGisAreaFile::Status::Unreadable},
      {QStringLiteral("1,0,0,0,A,1,"), MapGisAreaFile::Status::Unreadable},
  };
  for (const Case& c : cases) {
    // A good record comes first, so the index 1, counted from zero, points at the bad one, and the
    // old content shows that the good one was not written either.
    const MapGisAreaFile::Result result = MapGisAreaFile::write(path, {kOneBlock, c.coords});
    EXPECT_EQ(result.status, c.status) << c.coords.toStdString();
    EXPECT_EQ(result.recordIndex, 1);
    EXPECT_EQ(test::fileBytes(path), QByteArray("old"));
  }
  EXPECT_EQ(MapGisAreaFile::write(dir.filePath("missing/a.wap"), {kOneBlock}).status,
            MapGisAreaFile::Status::WriteFailed);
}

}  // namespace
