// The conversion window's rules: kinds, point conversion, line checks and the coordinate files.
#include "veltrane/coords/CoordConversion.h"

#include "support/TempProgramFolder.h"

#include "common/core/text/TextFile.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

using namespace CoordConversion;

const QString kGeo = QStringLiteral("经纬度坐标");
const QString k6 = QStringLiteral("6度带坐标");
const QString k3 = QStringLiteral("3度带坐标");
const QString k15 = QStringLiteral("1.5度带坐标");

// The kinds keep one order, geographic, 6, 3, 1.5 degrees, with the source taken out; a name
// outside these four gives no list at all.
TEST(CoordConversion, TargetKindsLeaveOutTheSource) {
  EXPECT_EQ(targetKindsFor(k3), (QStringList{kGeo, k6, k15}));
  EXPECT_EQ(targetKindsFor(kGeo), (QStringList{k6, k3, k15}));
  EXPECT_FALSE(targetKindsFor(QStringLiteral("其它")).has_value());
}

TEST(CoordConversion, PointsBetweenKinds) {
  // In plane points y is the easting with the zone number in its millions; in geographic ones x is
  // the longitude in decimal degrees. 117.5° E lies in 6-degree zone 20 (114° to 120°), 3-degree
  // zone 39 (115.5° to 118.5°) and 1.5-degree zone 78 (116.25° to 117.75°), hence the three
  // numbers checked.
  const forms::CoordPoint six = Convert_Point(117.5, 39.9, kGeo, k6);
  EXPECT_EQ(int(six.y / 1000000), 20);
  const forms::CoordPoint back = Convert_Point(six.x, six.y, k6, kGeo);
  EXPECT_NEAR(back.x, 117.5, 1e-8);
  EXPECT_NEAR(back.y, 39.9, 1e-8);
  const forms::CoordPoint three = Convert_Point(six.x, six.y, k6, k3);
  EXPECT_EQ(int(three.y / 1000000), 39);
  const forms::CoordPoint onePointFive = Convert_Point(three.x, three.y, k3, k15);
  EXPECT_EQ(int(onePointFive.y / 1000000), 78);
  const forms::CoordPoint geo = Convert_Point(onePointFive.x, onePointFive.y, k15, kGeo);
  EXPECT_NEAR(geo.x, 117.5, 1e-8);
  // The same kind on both sides, or an unknown one, gives a point marked as not converted.
  EXPECT_FALSE(Convert_Point(six.x, six.y, k6, k6).isConverted());
  EXPECT_FALSE(Convert_Point(117.5, 39.9, kGeo, QStringLiteral("其它")).isConverted());
}

TEST(CoordConversion, ConvertsEveryLine) {
  const forms::CoordPoint expected = Convert_Point(117.5, 39.9, kGeo, k6);
  const QString plain = QString::number(expected.x, 'f', 2) + u',' + QString::number(expected.y, 'f', 2);
  // convert() reads packed degrees: 117.3000 is 117°30′, the 117.5 given to Convert_Point above.
  Outcome outcome = convert(QStringLiteral("117.3000,39.5400"), kGeo, k6);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.lines, QStringList{plain});
  // A leading point number is carried over to the result, and empty lines are left out.
  outcome = convert(QStringLiteral("1,117.3000,39.5400\r\n2,117.3100,39.5400\r\n\r\n"), kGeo, k6);
  ASSERT_TRUE(outcome.ok);
  ASSERT_EQ(outcome.lines.size(), 2);
  EXPECT_EQ(outcome.lines[0], "1," + plain);
  EXPECT_TRUE(outcome.lines[1].startsWith("2,"));

  // Back to packed degrees, written as plain numbers.
  outcome = convert(plain + QStringLiteral("\n") + outcome.lines[1].mid(2), k6, kGeo);
  ASSERT_TRUE(outcome.ok);
  // mid(2) took the number off the second line, since it must have the shape of the first.
  EXPECT_EQ(outcome.lines, (QStringList{"117.3,39.54", "117.31,39.54"}));

  EXPECT_TRUE(convert(QStringLiteral("  \n"), kGeo, k6).lines.isEmpty());
}

TEST(CoordConversion, EveryLineMustFitTheSourceKind) {
  // The reported line number counts empty lines too, as the last case shows. Zone number 24 lies
  // between the 6-degree and 3-degree ranges and 48 between the 3-degree and 1.5-degree ones, so
  // each is refused under both neighbours.
  const struct {
    const char* text;
    const char* source;
    int badLine;
  } cases[] = {
      {"4420000,38500000", "6度带坐标", 1},  // a 3-degree easting under the 6-degree kind
      {"4420000,24000000", "3度带坐标", 1},
      {"4420000,24000000", "6度带坐标", 1},
      {"4420000,48000000", "3度带坐标", 1},
      {"4420000,48000000", "1.5度带坐标", 1},
      {"117.3000", "经纬度坐标", 1},
      {"117.3,39.54\n117.31\n117.32,39.55", "经纬度坐标", 2},  // no comma in line 2
      {"117.3,39.54\n117.31,39.5x", "经纬度坐标", 2},
      {"117.3,39.54\n1,117.31,39.54", "经纬度坐标", 2},    // another shape than the first line
      {"117.3,39.54\n4420000,38500000", "经纬度坐标", 2},  // plane values under the geographic kind
      {"1,117.3,39.54\n\n3,117.3,95", "经纬度坐标", 3},
  };
  for (const auto& c : cases) {
    // The target must differ from the source, or nothing would convert whatever the line holds.
    const Outcome outcome = convert(QString::fromUtf8(c.text), QString::fromUtf8(c.source),
                                    kGeo == QString::fromUtf8(c.source) ? k6 : kGeo);
    EXPECT_FALSE(outcome.ok) << c.text;
    EXPECT_EQ(outcome.badLine, c.badLine) << c.text;
    EXPECT_TRUE(outcome.message.startsWith("输入数据与转换格式不符!\n第")) << c.text;
    // One bad line voids the whole result, including the good lines before it.
    EXPECT_TRUE(outcome.lines.isEmpty()) << c.text;
  }
  EXPECT_TRUE(convert(QStringLiteral("4420000,38500000"), k3, kGeo).ok);
  // Both lines are bad; the first is reported, with its text.
  EXPECT_EQ(convert(QStringLiteral("a\n117.31"), kGeo, k6).message, "输入数据与转换格式不符!\n第1行：a");
}

TEST(CoordConversion, CoordinateFiles) {
  TempProgramFolder folder;
  QStringList many;
  for (int i = 1; i <= 300; ++i) many << QStringLiteral("%1,117.3000,39.5400").arg(i);
  ASSERT_TRUE(TextFile::writeLines(folder.filePath("many.txt"), many).ok());
  const auto read = readFile(folder.filePath("many.txt"));
  ASSERT_TRUE(read.has_value());
  // Reading stops after 201 lines, so the last 99 of the 300 are dropped without a failure.
  EXPECT_EQ(read->size(), 201);
  EXPECT_EQ(read->last(), "201,117.3000,39.5400");
  EXPECT_FALSE(readFile(folder.filePath("missing.txt")).has_value());

  // The result text is saved in GBK with CR LF and one more line end, as the box holds it.
  EXPECT_EQ(saveFile(folder.filePath("out.txt"), QStringLiteral("点1,117.3\n2,117.31\n")), "");
  QFile out(folder.filePath("out.txt"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  // The literal is split because the hex escape would otherwise take the following 1 as another
  // digit.
  EXPECT_EQ(out.readAll(), QByteArray("\xb5\xe3"
                                      "1,117.3\r\n2,117.31\r\n\r\n"));
  EXPECT_EQ(saveFile(folder.filePath("no/such/folder/out.txt"), QStringLiteral("1")), "文件无法打开！");
}

}  // namespace
