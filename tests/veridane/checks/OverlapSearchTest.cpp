// Regions on the grid of 1/10000 degree and the overlap search over the own register and an
// attached exploration database.
#include "support/TestDatabases.h"

#include "common/core/db/SchemaSql.h"
#include "veridane/checks/AreaRegion.h"
#include "veridane/checks/OverlapSearch.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace checks;

namespace {

// A squareInOverlapSearch ring in packed degrees, corners (x0, y0) and (x1, y1), as a numbered one-ring text.
QString squareInOverlapSearch(const char* x0, const char* y0, const char* x1, const char* y1) {
  // The text holds the ring count, the point count, then number, x and y of each point, and closes
  // with the ring values. The four-argument arg fills all places in one pass, so digits in a
  // coordinate cannot be taken for a placeholder.
  return QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,,,,1,").arg(x0, y0, x1, y1);
}

// A failed conversion is recorded with its text, and the test goes on with an empty region rather
// than reading an optional without a value.
GridRegion regionOf(const QString& text, bool numbered = true) {
  const AreaRegionResult made = Make_Area_Region(text, numbered);
  EXPECT_TRUE(made.region.has_value()) << text.toStdString();
  return made.region.value_or(GridRegion{});
}

}  // namespace

TEST(AreaRegion, OverlapOnTheGrid) {
  // Coordinates are packed as degrees, minutes and seconds: 113.0600 is 113 degrees 6 minutes, or
  // 113.1 in decimal degrees.
  const QString base = squareInOverlapSearch("113.0000", "40.0000", "113.0600", "40.0600");
  struct Case {
    const char* name;
    QString other;
    bool overlaps;
  } cases[] = {
      {"crossing", squareInOverlapSearch("113.0300", "40.0300", "113.0900", "40.0900"), true},
      {"sharing an edge", squareInOverlapSearch("113.0600", "40.0000", "113.1000", "40.0600"), false},
      {"sharing a corner", squareInOverlapSearch("113.0600", "40.0600", "113.1000", "40.1000"), false},
      {"apart", squareInOverlapSearch("113.1000", "40.1000", "113.2000", "40.2000"), false},
      {"inside", squareInOverlapSearch("113.0100", "40.0100", "113.0200", "40.0200"), true},
  };
  const GridRegion a = regionOf(base);
  for (const Case& c : cases) EXPECT_EQ(regionsOverlap(a, regionOf(c.other)), c.overlaps) << c.name;
}

TEST(AreaRegion, ARingInsideAnotherIsAHole) {
  // The leading 2 is the ring count; each ring then brings its own point count. The inner ring
  // ends in -1 where the outer one ends in 1.
  const QString holed = QStringLiteral(
      "2,5,1,113.0000,40.0000,2,113.0600,40.0000,3,113.0600,40.0600,4,113.0000,40.0600,5,113.0000,40.0000,,,,1,"
      "5,1,113.0200,40.0200,2,113.0400,40.0200,3,113.0400,40.0400,4,113.0200,40.0400,5,113.0200,40.0200,,,,-1,");
  const GridRegion region = regionOf(holed);
  ASSERT_EQ(region.rings.size(), 2);
  EXPECT_EQ(region.rings[0].size(), 4);  // the repeated first point left out
  // 113.0200 is 2 minutes past 113 degrees, 113.0333 in decimal degrees, stored as 1130333 in
  // steps of 1/10000 degree.
  EXPECT_EQ(region.rings[1].first(), QPoint(1130333, 400333));
  // This square lies wholly within the hole, so it has no ground in common with the region. The
  // next one starts at 113.0100, outside the hole, and reaches into the solid part.
  EXPECT_FALSE(regionsOverlap(region, regionOf(squareInOverlapSearch("113.0210", "40.0210", "113.0350", "40.0350"))));
  EXPECT_TRUE(regionsOverlap(region, regionOf(squareInOverlapSearch("113.0100", "40.0100", "113.0300", "40.0300"))));
}

TEST(AreaRegion, RejectedTexts) {
  // A numbered text with a ring of three points gives no region and sets rgnError; the same three
  // points in the layout without numbers do not set it.
  const AreaRegionResult three = Make_Area_Region("1,3,1,113.0,40.0,2,113.1,40.0,3,113.1,40.1,,,,1,", true);
  EXPECT_FALSE(three.region);
  EXPECT_TRUE(three.rgnError);
  EXPECT_FALSE(Make_Area_Region("1,3,113.0,40.0,113.1,40.0,113.1,40.1,,,1,", false).rgnError);
  // Point 2 has an empty x. That is reported through rgnError, while the x that is not a number,
  // further down, shows up in fault.
  const AreaRegionResult empty = Make_Area_Region("1,4,1,113.0,40.0,2,,40.0,3,113.1,40.1,4,113,40.1,,,,1,", true);
  EXPECT_FALSE(empty.region);
  EXPECT_TRUE(empty.rgnError);
  EXPECT_TRUE(Make_Area_Region("1,4,1,113.0,40.0,2,x,40.0,3,113.1,40.1,4,113,40.1,,,,1,", true).fault);
  EXPECT_FALSE(Make_Area_Region("", true).region);
  // The older layout: pairs without point numbers, three ring values.
  const GridRegion old =
      regionOf("1,4,113.0000,40.0000,113.0600,40.0000,113.0600,40.0600,113.0000,40.0600,,,1,", false);
  EXPECT_EQ(old.rings.value(0).size(), 4);
}

namespace {

class OverlapSearchTest : public ::testing::Test {
 protected:
  // Both databases are built anew for each test. The external one has only the columns listed
  // here, none of them for depth.
  void SetUp() override {
    own = std::move(openTestDatabase(TestEngine::SQLite, dir).connection);
    ASSERT_TRUE(db::createSchema(*own).ok);
    ASSERT_TRUE(external.createFile(dir.filePath("tk.mdb")).ok);
    ASSERT_TRUE(
        external
            .execute("create table 勘查项目登记 (申请序号 integer, 许可证号 text, 项目名称 text, 区域坐标 text, "
                     "东经起 double, 东经止 double, 北纬起 double, 北纬止 double)")
            .ok);
    // The source table is still empty at this point, so the copy takes over its columns and no
    // rows.
    ASSERT_TRUE(external.execute("create table 勘查项目受理 as select * from 勘查项目登记").ok);
  }
  // The extent is stored beside the ring text and in decimal degrees, so the caller must keep the
  // two in step: a ring up to 40.0600 goes with 40.1 here. Depths are the same for every right.
  void addRight(int serial, const QString& licence, const QString& area, double x0, double y0, double x1, double y1) {
    ASSERT_TRUE(own->insertRow("采矿申请登记",
                               {"申请序号", "许可证号", "矿山名称", "区域坐标", "东经起", "北纬起", "东经止", "北纬止",
                                "采深上限", "采深下限"},
                               {serial, licence, QStringLiteral("矿%1").arg(serial), area, x0, y0, x1, y1, 900, 300})
                    .ok);
  }
  // Declared before the connections, so that it is destroyed after them: the files are closed by
  // the time the folder is removed.
  QTemporaryDir dir;
  std::unique_ptr<db::Connection> own;
  db::Connection external;
};

}  // namespace

TEST_F(OverlapSearchTest, FindsOthersAndLeavesTheProjectItselfOut) {
  const QString mine = squareInOverlapSearch("113.0000", "40.0000", "113.0600", "40.0600");
  addRight(1, "1101000110001", mine, 113.0, 40.0, 113.1, 40.1);
  addRight(2, "1101000110002", squareInOverlapSearch("113.0300", "40.0300", "113.0900", "40.0900"), 113.05, 40.05,
           113.15, 40.15);
  // The ring runs from 39.5400, which is 39.9 in decimal degrees, up to 40.0000, the lower edge of
  // right 1. Its extent touches the searched one, yet the regions share no area.
  addRight(3, "1101000110003", squareInOverlapSearch("113.0000", "39.5400", "113.0600", "40.0000"), 113.0, 39.9, 113.1,
           40.0);
  // This record uses the layout without point numbers, which the search has to recognise for
  // itself.
  ASSERT_TRUE(external
                  .insertRow("勘查项目登记",
                             {"申请序号", "许可证号", "项目名称", "区域坐标", "东经起", "东经止", "北纬起", "北纬止"},
                             {5, "T01", "探矿甲",
                              "1,4,113.0100,40.0100,113.0200,40.0100,113.0200,40.0200,113.0100,40.0200,,,1,", 113.02,
                              113.04, 40.02, 40.04})
                  .ok);
  // The place in the list decides the role of a connection: hits from the third one carry the
  // suffix 外接探矿权 in their source.
  OverlapSearch search({own.get(), nullptr, &external, nullptr}, 1);
  const AreaExtent extent{113.0f, 113.1f, 40.0f, 40.1f};
  ASSERT_TRUE(search.Find_Overlap(mine, "1101000110001", extent));
  ASSERT_TRUE(search.lastError.ok) << search.lastError.message.toStdString();
  // The searched project, right 2 and the external record make three; right 3 is dropped.
  ASSERT_EQ(search.gOverlapCount(), 3);
  // When something overlaps, the searched project itself heads the list, with a colour of its own.
  const OverlapItem& self = search.gOverlapList[0];
  EXPECT_EQ(self.Source, "采矿申请登记");
  EXPECT_EQ(self.Licence, "1101000110001");
  EXPECT_EQ(self.Colour, 255u);
  EXPECT_EQ(self.DepthTop, 900);
  EXPECT_EQ(search.gOverlapList[1].Licence, "1101000110002");
  EXPECT_EQ(search.gOverlapList[1].Colour, 8388608u);
  const OverlapItem& sibling = search.gOverlapList[2];
  EXPECT_EQ(sibling.Source, "勘查项目登记【外接探矿权】");
  EXPECT_FALSE(sibling.Numbered);
  // The external table has no depth columns, so the depth comes out as 0.
  EXPECT_EQ(sibling.DepthTop, 0);
  EXPECT_EQ(sibling.Name, "探矿甲");

  // Right 3 only shares an edge with right 1.
  OverlapSearch third({own.get(), nullptr, nullptr, nullptr}, 1);
  EXPECT_FALSE(third.Find_Overlap(squareInOverlapSearch("113.0000", "39.5400", "113.0600", "40.0000"), "1101000110003",
                                  {113.0f, 113.1f, 39.9f, 40.0f}));
  // Without another project the list stays empty; the searched project is not listed alone.
  EXPECT_EQ(third.gOverlapCount(), 0);
}

TEST_F(OverlapSearchTest, AStoredExtentThatMissesIsNotFound) {
  const QString mine = squareInOverlapSearch("113.0000", "40.0000", "113.0600", "40.0600");
  addRight(1, "1101000110001", mine, 113.0, 40.0, 113.1, 40.1);
  addRight(2, "1101000110002", mine, 120.0, 30.0, 120.1, 30.1);  // same ground, wrong stored extent
  OverlapSearch search({own.get(), nullptr, nullptr, nullptr}, 1);
  // The stored extent is what picks the candidates. Right 2 has the very same ring, but its extent
  // of 120 to 120.1 lies outside the searched one, so its region never counts.
  EXPECT_FALSE(search.Find_Overlap(mine, "1101000110001", {113.0f, 113.1f, 40.0f, 40.1f}));
}

TEST_F(OverlapSearchTest, AnOwnRecordWithoutRegionIsReportedWhenAsked) {
  const QString mine = squareInOverlapSearch("113.0000", "40.0000", "113.0600", "40.0600");
  addRight(1, "1101000110001", mine, 113.0, 40.0, 113.1, 40.1);
  // Three numbered points give no region, while the extent does match, so the record is picked and
  // then fails. The apostrophe in the licence must reach the report unchanged.
  addRight(2, "O'1", "1,3,1,113.0,40.0,2,113.1,40.0,3,113.1,40.1,,,,1,", 113.0, 40.0, 113.1, 40.1);
  OverlapSearch search({own.get(), nullptr, nullptr, nullptr}, 1);
  QStringList reports;
  search.coordError = [&](const QString& text) { reports << text; };
  EXPECT_FALSE(search.Find_Overlap(mine, "1101000110001", {113.0f, 113.1f, 40.0f, 40.1f}));
  EXPECT_TRUE(reports.isEmpty());
  // The same search is repeated with only this flag changed. The broken record is then reported
  // once, and still does not count as an overlap.
  search.gShowCoordErrors = true;
  EXPECT_FALSE(search.Find_Overlap(mine, "1101000110001", {113.0f, 113.1f, 40.0f, 40.1f}));
  EXPECT_EQ(reports, QStringList{"坐标错误，请检查：\r\n【采矿申请登记】，许可证号：O'1"});
}
