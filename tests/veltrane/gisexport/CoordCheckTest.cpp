// The check of area coordinates before a MapGIS area file: vertices in range, Gauss pairs converted,
// unreadable strings faulty, and the list of faulty records.
#include "veltrane/gisexport/CoordCheck.h"

#include "common/core/db/Recordset.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/gisexport/GisSelection.h"

#include <gtest/gtest.h>

namespace {

using gisexport::Check_PolyCood;

// Checks the validation that area coordinates pass before export, from a single string up to a
// whole selection. The helper here builds a one-block square whose first vertex is variable while
// the other three stay in range, so the verdict depends on that vertex alone. Check_PolyCood
// judges one string, checkRows applies the check to records and builds the list of faulty ones,
// and selectionStatement supplies the query for a table.
QString square(const QString& firstLongitude, const QString& firstLatitude = QStringLiteral("39.5400")) {
  return QStringLiteral("1,4,1,%1,%2,2,116.3100,39.5400,3,116.3100,39.5300,4,116.3000,39.5300,850,600,1号,1,")
      .arg(firstLongitude, firstLatitude);
}

TEST(CoordCheck, VerticesMustLieInTheExportRange) {
  struct Case {
    QString coords;
    bool expected;
  };
  // Values are packed as degrees, then two digits each for minutes and seconds. Both limits are
  // inclusive, longitude 65 to 140 and latitude 0 to 80: 64.5959 is one second too low and 80.0001
  // one second too high.
  const Case cases[] = {
      {square("116.3000"), true},
      {square("141.0000"), false},
      {square("65.0000"), true},
      {square("140.0000"), true},
      {square("64.5959"), false},
      {square("116.3000", "0.0000"), true},
      {square("116.3000", "80.0000"), true},
      {square("116.3000", "80.0001"), false},
      {QStringLiteral("1,1,1,4416000.00,20500000.00,0,0,A,1,"), true},  // Gauss plane, zone 20: 117 E, 39.9 N
      {QStringLiteral("1,1,1,116.3000,20500000.00,0,0,A,1,"), false},   // only one value is metres
      {QStringLiteral("0,"), true},
      {QString(), false},
      {QStringLiteral("1,4,1,116.3000,39.5400,2,116.3100,39.5400,"), false},  // fewer vertices than declared
      {QStringLiteral("1,1,1,116.3000,39.5400,"), false},                     // block values missing
      {QStringLiteral("1,1,1,116.3000,39.5400,850,600,A,1"), true},           // last comma missing
  };
  for (const Case& c : cases) EXPECT_EQ(Check_PolyCood(c.coords), c.expected) << c.coords.toStdString();
}

// Builds an in-memory recordset, so the checks need no database. Values follow the order of the
// names.
db::Recordset rowsOf(const QStringList& names, const std::vector<QVariantList>& values) {
  auto fields = std::make_shared<const db::Fields>(names);
  std::vector<db::Record> rows;
  for (const QVariantList& v : values) rows.emplace_back(fields, std::vector<QVariant>(v.begin(), v.end()));
  return db::Recordset(fields, rows);
}

// A3 has no coordinates and is passed over, although Check_PolyCood alone rejects an empty string.
// The numbers in the list count faulty records, not rows: A4 is the fourth row but gets number 2.
// A Null licence leaves its label with nothing after it.
TEST(CoordCheck, FaultyRecordsAreListedInOrder) {
  const QStringList names{"申请序号", "许可证号", "矿山名称", "区域坐标"};
  const db::Recordset rows = rowsOf(names, {{"A1", "X1", "甲矿", square("141.0000")},
                                            {"A2", "X2", "乙矿", square("116.3000")},
                                            {"A3", QVariant(), "丙矿", QVariant()},
                                            {"A4", QVariant(), "丁矿", square("116.3000", "81.0000")}});
  const gisexport::CoordCheckResult result = gisexport::checkRows("采矿申请登记", rows);
  EXPECT_TRUE(result.stop);
  EXPECT_EQ(result.faulty, 2);
  EXPECT_EQ(result.errorList, QStringLiteral("采矿申请登记:\r\n"
                                             " 1   申请序号:A1,  许可证号:X1,  项目名称:甲矿\r\n"
                                             " 2   申请序号:A4,  许可证号:,  项目名称:丁矿\r\n"));
}

// A record without coordinates does not stop the export, but a selection without records does. The
// empty flag lets the caller tell that case from faulty coordinates.
TEST(CoordCheck, EmptyCoordinatesPassAndAnEmptySelectionStops) {
  const db::Recordset rows = rowsOf({"申请序号", "区域名称", "区域坐标"}, {{"P1", "规划区", ""}});
  const gisexport::CoordCheckResult clean = gisexport::checkRows("国家规划区域", rows);
  EXPECT_FALSE(clean.stop);
  EXPECT_TRUE(clean.errorList.isEmpty());
  const gisexport::CoordCheckResult empty = gisexport::checkRows("国家规划区域", db::Recordset());
  EXPECT_TRUE(empty.stop);
  EXPECT_TRUE(empty.empty);
}

// The display name is looked up rather than copied into the statement, so an unknown name yields
// an empty string. The condition is appended as given, and the register query is also sorted by
// 申请序号.
TEST(CoordCheck, TheSelectionReadsOnlyExportableTables) {
  EXPECT_EQ(gisexport::selectionStatement("划定矿区范围", ""),
            QStringLiteral("select * from ") + schema::kDelineationTable);
  EXPECT_EQ(gisexport::selectionStatement("采矿申请登记", "项目类型=10"),
            QStringLiteral("select * from ") + schema::kRegisterTable +
                QStringLiteral(" where 项目类型=10 order by 申请序号;"));
  EXPECT_EQ(gisexport::selectionStatement("系统用户; drop table x", ""), QString());
}

}  // namespace
