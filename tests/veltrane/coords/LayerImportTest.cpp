// The rebuild of a registration layer from its table: figures and attribute rows, the reports of
// rows without a figure, and the progress bar.
#include "tests/veltrane/coords/MapFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/LayerImport.h"
#include "veltrane/coords/ProjectFigures.h"

namespace {

// Keeps in memory what an import does to its progress bar. value() and maximum() give back what
// was stored, so code that advances from the current value works as on a visible bar.
struct RecordingProgress : casecoords::ImportProgress {
  void start(int maximum) override {
    mMaximum = maximum;
    mValue = 0;
    visible = true;
  }
  int value() const override { return mValue; }
  int maximum() const override { return mMaximum; }
  void setValue(int value) override { mValue = value; }
  void finish() override { visible = false; }
  void refresh() override { ++refreshes; }

  int mMaximum = 0;
  int mValue = 0;
  bool visible = false;
  int refreshes = 0;
};

class LayerImport : public MapFixture {
 protected:
  // Kind 0 passes this filter (0 < 100), so leaving such a row out is up to the import, not to the
  // query.
  db::Recordset pendingRows() {
    return readRows(mainConn.query(QStringLiteral("select 申请序号,区域坐标,项目类型 from ") + schema::kRegisterTable +
                                   QStringLiteral(" where 项目类型<100 order by 申请序号")));
  }
};

TEST_F(LayerImport, RebuildsFiguresAndRows) {
  // An old figure and row that the rebuild replaces.
  const casecoords::DrawResult old =
      casecoords::Draw_CoodEntity(library, geographicBlockString(), testworld::kPendingTable);
  ASSERT_TRUE(mapDb.insertRow(testworld::kPendingTable, {"OID", "申请序号"}, {old.oid, "99"}).ok);

  addCase("采矿申请登记", 1, geographicBlockString());
  // A string of blanks counts as no coordinates: the row is reported, while the import as a whole
  // still succeeds.
  addCase("采矿申请登记", 2, QStringLiteral(" "));
  // Moves the whole block ten minutes east, to 117°40′, so that case 3 has ground of its own.
  addCase("采矿申请登记", 3, QString(geographicBlockString()).replace("117.3", "117.4"));
  addCase("采矿申请登记", 4, geographicBlockString(), 0);  // kind 0: passed over
  RecordingProgress progress;

  ASSERT_TRUE(casecoords::Import_TableToLayer(context, pendingRows(), testworld::kPendingTable, &progress));
  EXPECT_EQ(messages.texts(), QStringList{"申请序号: 2,无坐标数据！\n\r请检查该矿区坐标数据后，重新进行数据导入！"});
  EXPECT_EQ(attributeRowCount(testworld::kPendingTable), 2);
  EXPECT_EQ(attributeOids(testworld::kPendingTable, 1).size(), 1);
  EXPECT_EQ(attributeOids(testworld::kPendingTable, 3).size(), 1);
  EXPECT_TRUE(attributeOids(testworld::kPendingTable, 99).isEmpty());
  EXPECT_FALSE(library.entity(old.oid).isValid());
  EXPECT_EQ(entityCount(testworld::kPendingTable), 2);
  EXPECT_EQ(library.layer(testworld::kPendingTable).attributeTable(), testworld::kPendingTable);
  // All four rows count towards the maximum, including the one passed over and the one without
  // coordinates.
  EXPECT_EQ(progress.mMaximum, 4);
  EXPECT_EQ(progress.mValue, 3);  // advanced while value + 1 stays below the maximum
  EXPECT_FALSE(progress.visible);
  EXPECT_GE(progress.refreshes, 5);

  // Counted again after reopening, to show that the figures reached the file.
  reopenLibrary();
  EXPECT_EQ(entityCount(testworld::kPendingTable), 2);
}

TEST_F(LayerImport, RowsWithBadCoordinatesAreReportedAndSkipped) {
  // Point 2 pairs a longitude of 117.31 with a plane easting and so fits neither kind. Row 8 must
  // still go in, and the import has to work without a progress bar.
  addCase("采矿申请登记", 7, QStringLiteral("1,3,1,117.3,39.54,2,117.31,38500000,3,117.31,39.53,,,,1,"));
  addCase("采矿申请登记", 8, geographicBlockString());
  ASSERT_TRUE(casecoords::Import_TableToLayer(context, pendingRows(), testworld::kPendingTable, nullptr));
  EXPECT_EQ(messages.texts(), QStringList{"导入失败,申请序号= 7\n"
                                          "第1块第2点的坐标既不是经纬度坐标也不是平面坐标，不能生成图形！"});
  EXPECT_EQ(attributeRowCount(testworld::kPendingTable), 1);
  EXPECT_EQ(attributeOids(testworld::kPendingTable, 8).size(), 1);
}

TEST_F(LayerImport, PlanningAreasHaveNoProjectType) {
  // addCase() writes no 项目类型 for this table and the query below lacks the column; a missing kind
  // must not be taken for 0, which would pass the row over.
  addCase("国家规划区域", 12, geographicBlockString());
  const db::Recordset rows =
      readRows(mainConn.query(QStringLiteral("select 申请序号,区域坐标 from ") + schema::kPlanningAreaTable));
  RecordingProgress progress;
  ASSERT_TRUE(casecoords::Import_TableToLayer(context, rows, "国家规划区域", &progress));
  EXPECT_EQ(attributeOids("国家规划区域", 12).size(), 1);
  EXPECT_EQ(progress.mMaximum, 1);
  // With a maximum of 1, 0 + 1 is not below it, so the bar stays at its start.
  EXPECT_EQ(progress.mValue, 0);
}

}  // namespace

namespace {

TEST_F(LayerImport, AFailureAtAnyBoundaryKeepsTheOldFiguresAndRowsTogether) {
  const casecoords::DrawResult old =
      casecoords::Draw_CoodEntity(library, geographicBlockString(), testworld::kPendingTable);
  ASSERT_TRUE(mapDb.insertRow(testworld::kPendingTable, {"OID", "申请序号"}, {old.oid, "99"}).ok);
  // An import that got through would replace row 99 by a row of this case, which the checks in the
  // loop would notice.
  addCase("采矿申请登记", 1, geographicBlockString());
  for (auto point : {mapengine::FaultPoint::Begin, mapengine::FaultPoint::AttributeWrite,
                     mapengine::FaultPoint::BeforeLibraryCommit}) {
    // The hook answers true at the one boundary under test, which makes the import fail there.
    mapengine::UnitOfWork::setFaultHook(library, [point](mapengine::FaultPoint asked) { return asked == point; });
    EXPECT_FALSE(casecoords::Import_TableToLayer(context, pendingRows(), testworld::kPendingTable, nullptr));
    // Removed before the checks; each round must leave the old state whole, as the next one starts
    // from it.
    mapengine::UnitOfWork::setFaultHook(library, {});
    EXPECT_EQ(attributeOids(testworld::kPendingTable, 99), QList<qint64>{old.oid});
    EXPECT_EQ(attributeRowCount(testworld::kPendingTable), 1);
    EXPECT_EQ(entityCount(testworld::kPendingTable), 1);
    EXPECT_TRUE(library.entity(old.oid).isValid());
  }
  EXPECT_TRUE(messages.texts().last().startsWith("图形写入图库失败：")) << messages.texts().last().toStdString();
}

}  // namespace
