// The overlap check of a case against the registers: result lines, 重叠信息 rows, skip rules,
// elevations and planning areas, the pair drawn into the map, on a database file and on the office on
// the PostgreSQL test server.

#include "SpatialFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/MapLayer.h"
#include "veltrane/coords/AreaComputation.h"
#include "veltrane/spatial/MapOverlapFigures.h"
#include "veltrane/spatial/ProjectOverlap.h"

namespace {

using spatial::OverlapVerdict;

// Runs the overlap check on cases whose squares are placed to meet, touch or miss the stored rows.
// Most tests go through check(), which covers the whole path from reading the case row to
// comparing the registers; two build an OverlapCheck directly to set its box and local flag
// themselves. Results come back in three places: the returned verdict, the shared state with its
// flags and lines, and the 重叠信息 rows in the map database. As state lives through a whole test,
// several assertions concern what a later run does with an earlier run's values.
class OverlapCheckTest : public SpatialFixture {
 protected:
  // Builds the services afresh on each call but passes the fixture's state and project, so a test
  // can inspect them afterwards and a second call meets what the first one left. figures stays
  // null except in the drawing test.
  spatial::ProjectOverlapResult check(const QString& table, qint32 sqxh, const QString& oldXkzh = {},
                                      spatial::OverlapFigures* figures = nullptr) {
    spatial::OverlapServices services{&data.conn(), &maps.mapDb, figures};
    return spatial::Check_Project_Overlap(services, state, project, table, sqxh, oldXkzh);
  }

  // Gives one "类别|数据来源" text per row in the order read, without sorting, so a comparison with a
  // list also checks the order. A failed read is reported, but the rows gathered so far are still
  // returned.
  QStringList infoRows() {
    QStringList out;
    const db::DbResult read =
        maps.mapDb.forEachRow(QStringLiteral("select * from 重叠信息"), [&](const db::Record& row) {
          out << row.text(QStringLiteral("类别")) + QLatin1Char('|') + row.text(QStringLiteral("数据来源"));
          return true;
        });
    EXPECT_TRUE(read) << read.message.toStdString();
    return out;
  }

  spatial::OverlapState state;
  coords::CurrentProject project;
};

TEST_P(OverlapCheckTest, ACaseOverlappingEachRegisterIsReportedTableByTable) {
  addArea(schema::kDelineationTable, 7, square(116.0, 40.0, 0.5),
          {{QStringLiteral("矿区名称"), QStringLiteral("划定区")}, {QStringLiteral("项目类型"), 1000}});
  addArea(schema::kPlanningAreaTable, 8, square(116.2, 40.2, 0.5),
          {{QStringLiteral("区域名称"), QStringLiteral("规划区")}});
  addArea(schema::kRegisterTable, 9, square(116.25, 40.25, 0.5),
          {{QStringLiteral("矿山名称"), QStringLiteral("甲矿")},
           {QStringLiteral("许可证号"), QStringLiteral("1100000510001")}});
  addArea(schema::kRegisterTable, 10, square(118.0, 40.0, 0.5), {{QStringLiteral("矿山名称"), QStringLiteral("远矿")}});
  addArea(schema::kRegisterTable, 20, square(116.0, 40.0, 0.5), {{QStringLiteral("矿山名称"), QStringLiteral("本案")}});

  const spatial::ProjectOverlapResult result = check(schema::kRegisterTable, 20);
  ASSERT_EQ(result.verdict, OverlapVerdict::Overlap) << result.message.toStdString();
  EXPECT_FALSE(state.gNoOverlap);
  EXPECT_TRUE(state.gOverlapHits[3] && state.gOverlapHits[4] && state.gOverlapHits[5]);
  // gOverlapLines holds the lines of 采矿申请登记 only: the one right, not the case itself.
  ASSERT_EQ(state.gOverlapLines.size(), 7);
  EXPECT_EQ(state.gOverlapLines[0], QStringLiteral("重叠矿区：甲矿(1100000510001)"));
  EXPECT_TRUE(state.gOverlapLines[1].startsWith(QStringLiteral("重叠面积：")));
  // The number is cut out below with mid(5, size - 8): five characters of prefix and three of this
  // suffix, so both checks have to hold for it to parse.
  EXPECT_TRUE(state.gOverlapLines[1].endsWith(QStringLiteral("平方米")));
  EXPECT_EQ(state.gOverlapLines[2], QStringLiteral("重叠区拐点坐标："));
  // The three lines before this one and one line for each of the four corners make up the seven.
  EXPECT_TRUE(state.gOverlapLines[3].startsWith(QStringLiteral("     1,")));
  // The region of 0.25° × 0.25° on the Gauss plane, against the same square measured on the ellipsoid.
  const double area = state.gOverlapLines[1].mid(5, state.gOverlapLines[1].size() - 8).toDouble();
  // The case ends at 116.5 and the right begins at 116.25, likewise 40.5 and 40.25 in latitude,
  // which leaves a square of 0.25°.
  const double expected = casecoords::Get_Cood_Area(square(116.25, 40.25, 0.25));
  // Plane and ellipsoid do not measure quite alike, so the ratio may be off by 0.2 percent.
  EXPECT_NEAR(area / expected, 1.0, 0.002);
  // The case itself comes first, then one row for each hit. Right 10 at 118 overlaps nothing and
  // is missing.
  EXPECT_EQ(infoRows(), (QStringList{QStringLiteral("采矿申请登记|20"), QStringLiteral("划定矿区范围|7"),
                                     QStringLiteral("国家规划区域|8"), QStringLiteral("采矿申请登记|9")}));
  EXPECT_EQ(project.printSqxh.value(), 20);
  EXPECT_EQ(project.cood, square(116.0, 40.0, 0.5));
}

TEST_P(OverlapCheckTest, SkipRulesElevationsAndTouchingFigures) {
  struct Case {
    const char* what;
    QString caseTable;
    QString oldXkzh;
    QString comparedTable;
    QString compared;  // the compared row's area
    QVariantMap extra;
    bool overlap;
  };
  const QString licence = QStringLiteral("1100000510009");
  // The case always covers 116.0 to 116.5 by 40.0 to 40.5 with elevations 900 and 100. A compared
  // area at 50 and 0 lies wholly below it, which rules out an overlap with a right but not with a
  // planning area. The former licence likewise excuses only the register row that bears it, not a
  // delineation with the same number.
  const Case cases[] = {
      {"apart", schema::kRegisterTable, {}, schema::kRegisterTable, square(117.0, 40.0, 0.5), {}, false},
      {"touching along an edge",
       schema::kRegisterTable,
       {},
       schema::kRegisterTable,
       square(116.5, 40.0, 0.5),
       {},
       false},
      {"touching at a corner", schema::kRegisterTable, {}, schema::kRegisterTable, square(116.5, 40.5, 0.5), {}, false},
      {"inside", schema::kRegisterTable, {}, schema::kRegisterTable, square(116.1, 40.1, 0.1), {}, true},
      {"elevations apart",
       schema::kRegisterTable,
       {},
       schema::kRegisterTable,
       square(116.1, 40.1, 0.1, "50", "0"),
       {},
       false},
      {"elevations apart, planning area",
       schema::kRegisterTable,
       {},
       schema::kPlanningAreaTable,
       square(116.1, 40.1, 0.1, "50", "0"),
       {},
       true},
      {"the right under change",
       schema::kChangeTable,
       licence,
       schema::kRegisterTable,
       square(116.1, 40.1, 0.1),
       {{"许可证号", licence}},
       false},
      {"a delineation of that licence",
       schema::kChangeTable,
       licence,
       schema::kDelineationTable,
       square(116.1, 40.1, 0.1),
       {{"许可证号", licence}},
       true},
  };
  qint32 serial = 100;
  for (const Case& c : cases) {
    ++serial;
    addArea(c.caseTable, serial, square(116.0, 40.0, 0.5, "900", "100"));
    // The offset keeps the two serials different, for example 101 and 1101. With equal serials in
    // one table, the compared row could be left out as the case's own.
    addArea(c.comparedTable, serial + 1000, c.compared, c.extra);
    const spatial::ProjectOverlapResult result = check(c.caseTable, serial, c.oldXkzh);
    EXPECT_EQ(result.verdict, c.overlap ? OverlapVerdict::Overlap : OverlapVerdict::NoOverlap) << c.what;
    // Both tables are emptied after each round. A row left over, such as the one from "inside",
    // would turn a later expected miss into a hit.
    ASSERT_TRUE(data.conn().execute(QStringLiteral("delete from ") + c.comparedTable));
    ASSERT_TRUE(data.conn().execute(QStringLiteral("delete from ") + c.caseTable));
  }
}

TEST_P(OverlapCheckTest, TheOwnRowIsLeftOutOnlyOnALocalRun) {
  addArea(schema::kRegisterTable, 5, square(116.0, 40.0, 0.5));
  spatial::OverlapCheck local({square(116.0, 40.0, 0.5), {116, 116.5, 40, 40.5}, schema::kRegisterTable, 5, true, {}},
                              state);
  // The stored row has the same table, serial and square as the case. Only the local flag differs
  // between this check and the next, where the same row is a hit.
  EXPECT_FALSE(local.Check_Overlap_CK(data.conn(), schema::kRegisterTable).overlapped);
  spatial::OverlapCheck remote({square(116.0, 40.0, 0.5), {116, 116.5, 40, 40.5}, schema::kRegisterTable, 5, false, {}},
                               state);
  EXPECT_TRUE(remote.Check_Overlap_CK(data.conn(), schema::kRegisterTable).overlapped);
  // A box value of 0.01 or less: nothing is queried.
  spatial::OverlapCheck empty({square(116.0, 40.0, 0.5), {0, 0, 0, 0}, schema::kRegisterTable, 6, true, {}}, state);
  // Serial 6 does not match the stored row 5 and the squares are equal, so without the zero box
  // this would be an overlap.
  EXPECT_FALSE(empty.Check_Overlap_CK(data.conn(), schema::kRegisterTable).overlapped);
  // The remote run before it found an overlap with this same state, so its lines must not survive
  // into a run that queries nothing.
  EXPECT_TRUE(state.gOverlapLines.isEmpty());
}

TEST_P(OverlapCheckTest, ARegionOfTwoPolygonsIsSeparatedByTheRowsOrdinal) {
  // A U-shaped case over a bar: the bar meets both arms.
  const QString u = QStringLiteral(
      "1,8,1,116.0000,40.3000,2,116.1000,40.3000,3,116.1000,40.1000,4,116.2000,40.1000,5,116.2000,40.3000,"
      "6,116.3000,40.3000,7,116.3000,40.0000,8,116.0000,40.0000,900,100,,1,");
  // r = 1: inside the U's notch, within the box but apart from the case.
  addArea(schema::kRegisterTable, 1,
          QStringLiteral("1,4,1,116.1200,40.2800,2,116.1800,40.2800,3,116.1800,40.2500,4,116.1200,40.2500,"
                         "900,100,,1,"));
  // The bar lies between 40.20 and 40.24 and crosses the arms at 116.0 to 116.1 and 116.2 to
  // 116.3, giving two separate polygons in one region.
  addArea(schema::kRegisterTable, 2,
          QStringLiteral("1,4,1,115.5000,40.2400,2,116.5000,40.2400,3,116.5000,40.2000,4,115.5000,"
                         "40.2000,900,100,,1,"));
  // No stored row has serial 99, so neither row is left out as the case's own.
  spatial::OverlapCheck check({u, {116, 116.5, 40, 40.5}, schema::kRegisterTable, 99, true, {}}, state);
  ASSERT_TRUE(check.Check_Overlap_CK(data.conn(), schema::kRegisterTable).overlapped);
  const QStringList& lines = state.gOverlapLines;
  ASSERT_GE(lines.size(), 3);
  // The row has neither a name nor a licence; the text in brackets takes the place of the number.
  EXPECT_EQ(lines[0], QStringLiteral("重叠矿区：(受理中)"));
  // One separator stands between the two polygons. Its blanks are 1 + 3 × 2 = 7 because the bar is
  // the second row read; the row in the notch counts although it does not overlap.
  EXPECT_EQ(lines.count(QString(16, QLatin1Char('-')) + QString(1 + 3 * 2, QLatin1Char(' '))), 1);
  // Corner numbers start again at 1 in each polygon, hence two such lines.
  EXPECT_EQ(lines.filter(QStringLiteral("     1,")).size(), 2);
}

TEST_P(OverlapCheckTest, TheLastOverlappingPairIsDrawnIntoTheMapOnEveryRun) {
  addArea(schema::kRegisterTable, 1, square(116.2, 40.2, 0.5));
  addArea(schema::kRegisterTable, 2, square(116.3, 40.0, 0.5));
  addArea(schema::kRegisterTable, 20, square(116.0, 40.0, 0.5));
  spatial::MapOverlapFigures figures(maps.context);
  // The second run finds the layers already there and filled. A count of one in each shows that
  // the old figure is replaced, and that only one of the two overlapping rights is drawn.
  for (int run = 0; run < 2; ++run) {
    const spatial::ProjectOverlapResult result = check(schema::kRegisterTable, 20, {}, &figures);
    ASSERT_EQ(result.verdict, OverlapVerdict::Overlap) << result.message.toStdString();
    for (const char* layer : {"临时项目", "查重临时层"}) {
      const mapengine::MapLayer drawn = maps.library.layer(QString::fromUtf8(layer));
      ASSERT_TRUE(drawn.isValid()) << layer << " run " << run;
      EXPECT_EQ(drawn.entityCount(), 1) << layer << " run " << run;
    }
  }
  // The case and its two rights make three rows. Six would mean that the second run had added to
  // the first instead of starting afresh.
  EXPECT_EQ(infoRows().size(), 3);
}

TEST_P(OverlapCheckTest, ACaseRowThatCannotBeReadHasNotPassed) {
  state.gNoOverlap = true;  // left by an earlier case
  const spatial::ProjectOverlapResult result = check(schema::kRegisterTable, 4242);
  EXPECT_EQ(result.verdict, OverlapVerdict::NotRun);
  // The flag was true before the call. If it stayed so, a case that was never checked would look
  // as if it had no overlap.
  EXPECT_FALSE(state.gNoOverlap);
  EXPECT_TRUE(result.message.startsWith(QStringLiteral("错误代码：")));
}

INSTANTIATE_TEST_SUITE_P(Engines, OverlapCheckTest, libraryEngines(), engineParamName);

}  // namespace
