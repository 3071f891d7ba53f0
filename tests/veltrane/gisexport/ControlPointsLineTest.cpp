// The control-point line file: input checks before the dialog, conversion of packed degrees and Gauss
// pairs, the written file, and a refused run that writes nothing.
#include "veltrane/gisexport/ControlPointsLine.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using gisexport::ControlPointsLine;
using Kind = ControlPointsLine::InputKind;

const ControlPointsLine::PointTexts kPlane{"4416000", "20500000", "4416000", "20510000",
                                           "4406000", "20510000", "4406000", "20500000"};
const ControlPointsLine::PointTexts kDegrees{"116.3000", "39.4500", "116.3100", "39.4500",
                                             "116.3100", "39.4400", "116.3000", "39.4400"};

TEST(ControlPointsLine, InputIsCheckedBeforeTheDialog) {
  struct Case {
    Kind kind;
    ControlPointsLine::PointTexts texts;
    QString message;
  };
  ControlPointsLine::PointTexts zeroX = kDegrees;
  zeroX[4] = "0";
  ControlPointsLine::PointTexts emptyY = kDegrees;
  emptyY[3] = "";
  ControlPointsLine::PointTexts northOf80 = kDegrees;
  northOf80[7] = "80.0001";
  ControlPointsLine::PointTexts beyond = kDegrees;
  beyond[6] = "140.0030";
  const Case cases[] = {
      {Kind::Plane, kDegrees, ""},
      {Kind::Plane, zeroX, "请检查输入坐标是否正确！"},
      {Kind::Plane, emptyY, ""},  // the second column is left to the range test
      {Kind::Geographic, kDegrees, ""},
      {Kind::Geographic, beyond, "请检查输入坐标格式或值是否正确！"},
      {Kind::Geographic, northOf80, "请检查输入坐标格式或值是否正确！"},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlPointsLine::inputMessage(c.kind, c.texts), c.message);
}

TEST(ControlPointsLine, FourPointsMakeOneClosedLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.wal");
  for (Kind kind : {Kind::Geographic, Kind::Plane}) {  // plane input typed as degrees is not projected
    ASSERT_EQ(ControlPointsLine::write(path, kind, kDegrees), ControlPointsLine::Status::Ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("WMAP9021\r\n2\r\n1,0,1,0.050000,10.000000,10.000000,0,0,0\r\n5\r\n"
                                         "0116.500000,0039.750000\r\n0116.516667,0039.750000\r\n"
                                         "0116.516667,0039.733333\r\n0116.500000,0039.733333\r\n"
                                         "0116.500000,0039.750000\r\n1,0\r\n\r\n\r\n\r\n"));
  }
}

TEST(ControlPointsLine, GaussPairsAreWrittenAsLongitudeAndLatitude) {
  const auto points = ControlPointsLine::convertedPoints(Kind::Plane, kPlane);
  ASSERT_TRUE(points);
  EXPECT_NEAR((*points)[0].x(), 117.0, 1e-6);
  EXPECT_NEAR((*points)[0].y(), 39.88, 0.01);
  EXPECT_GT((*points)[1].x(), (*points)[0].x());
}

TEST(ControlPointsLine, AnOutOfRangePointWritesNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.wal");
  ControlPointsLine::PointTexts emptyY = kPlane;  // X stays metres when Y is missing
  emptyY[5] = "";
  ControlPointsLine::PointTexts plane = kDegrees;
  plane[2] = "300.0000";  // below 1000: read as packed degrees, outside the range
  for (const auto& texts : {emptyY, plane}) {
    EXPECT_EQ(ControlPointsLine::write(path, Kind::Plane, texts), ControlPointsLine::Status::OutOfRange);
    EXPECT_FALSE(QFile::exists(path));
  }
}

}  // namespace
