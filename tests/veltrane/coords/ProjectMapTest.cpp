// A case's figure written to, read back from, measured in and removed from a real temporary library,
// with its attribute row.
#include "tests/veltrane/coords/MapFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/MapEntity.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/AreaComputation.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"
#include "veltrane/coords/ProjectMap.h"

namespace {

// Runs cases from the main database through Write_ProjectMap and Delete_ProjectMap and checks that
// three things agree: the entity in the library, the attribute row that links its oid to the case,
// and the messages shown. Write_ProjectMap is given a table and a serial, reads the coordinates
// itself and returns a status with the oid. Questions and errors go through ask, so a test queues
// its answers in messages before the call that will ask.
class ProjectMap : public MapFixture {
 protected:
  const ui::Ask ask = ui::askOver(nullptr);  // the scripted messages
};

TEST_F(ProjectMap, WriteReadMeasureAndRemove) {
  // The count becomes 2: the outer block and a small triangle ending in -1. The triangle spans 20
  // to 40 seconds past 117 degrees 30 minutes and past 39 degrees 53 minutes, which puts it inside
  // the outer block.
  const QString text = QStringLiteral("2,") + geographicBlockString().mid(2) +
                       QStringLiteral("3,1,117.3020,39.5340,2,117.3040,39.5340,3,117.3040,39.5320,,,,-1,");
  addCase(schema::kDelineationTable, 5, text);
  // Puts a temporary layer on the map so that the write has something to clear.
  ASSERT_TRUE(casecoords::Create_Maplayer(context, "Celiang", mapengine::EntityType::Line, mapWindow.get()).isValid());

  const casecoords::ProjectMapResult written = casecoords::Write_ProjectMap(context, schema::kDelineationTable, 5, ask);
  ASSERT_EQ(written.status, casecoords::ProjectMapStatus::Written) << qPrintable(written.message);
  // The row must carry the very oid that was returned, since that is the link from the case to its
  // figure.
  EXPECT_EQ(attributeOids(schema::kDelineationTable, 5), QList<qint64>{written.oid});
  EXPECT_FALSE(library.layer("Celiang").isValid());  // the temporary layers were cleared
  EXPECT_TRUE(messages.shown.isEmpty());

  reopenLibrary();  // the figure is in the file
  const mapengine::MapEntity figure = library.entity(written.oid);
  ASSERT_TRUE(figure.isCompound());
  EXPECT_EQ(figure.layerName(), schema::kDelineationTable);
  EXPECT_EQ(figure.members().count(), 2);
  // The stored outer block measures as the computed area of that block alone.
  const double outer = library.entity(figure.members().item(0)).area();
  // Member 0 is the first block of the string, so the triangle plays no part in this area. The
  // tolerance is relative, one part in a million, and does not depend on the size of the block.
  EXPECT_NEAR(outer, casecoords::Get_Cood_Area(geographicBlockString()), 1e-6 * outer);

  // The deletion has to take the attribute row, the compound and its members together; a leftover
  // member would stay in the library with nothing pointing to it.
  EXPECT_TRUE(casecoords::Delete_ProjectMap(context, schema::kDelineationTable, 5, ask));
  EXPECT_TRUE(attributeOids(schema::kDelineationTable, 5).isEmpty());
  EXPECT_FALSE(library.entity(written.oid).isValid());
  for (qint64 member : figure.members().values()) EXPECT_FALSE(library.entity(member).isValid());
  EXPECT_EQ(entityCount(schema::kDelineationTable), 0);
  EXPECT_TRUE(casecoords::Delete_ProjectMap(context, schema::kDelineationTable, 5, ask));  // nothing left to remove
}

TEST_F(ProjectMap, ExistingFigureIsReplacedOnlyOnYes) {
  addCase(schema::kDelineationTable, 7, geographicBlockString());
  // No answer is queued, because a case without a figure has nothing to overwrite.
  const qint64 first = casecoords::Write_ProjectMap(context, schema::kDelineationTable, 7, ask).oid;
  ASSERT_GT(first, 0);

  messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(casecoords::Write_ProjectMap(context, schema::kDelineationTable, 7, ask).status,
            casecoords::ProjectMapStatus::Declined);
  // The list holds this one question, which also shows that the first write asked nothing.
  EXPECT_EQ(messages.texts(), QStringList{"该项目图形已存在，是否覆盖？"});
  EXPECT_EQ(attributeOids(schema::kDelineationTable, 7), QList<qint64>{first});
  EXPECT_TRUE(library.entity(first).isValid());

  messages.answers = {ui::MsgAnswer::Yes};
  // Replacing draws a new entity instead of changing the old one, so the oid changes and the
  // attribute row has to follow; otherwise it would point to a deleted figure.
  const casecoords::ProjectMapResult second = casecoords::Write_ProjectMap(context, schema::kDelineationTable, 7, ask);
  ASSERT_EQ(second.status, casecoords::ProjectMapStatus::Written);
  EXPECT_NE(second.oid, first);
  EXPECT_FALSE(library.entity(first).isValid());
  EXPECT_EQ(attributeOids(schema::kDelineationTable, 7), QList<qint64>{second.oid});
  EXPECT_EQ(entityCount(schema::kDelineationTable), 1);
}

TEST_F(ProjectMap, CompletionMovesTheFigureOutOfThePendingLayer) {
  addCase(schema::kRegisterTable, 3, geographicBlockString(), 1010);
  // The pending figure, as the login draws it.
  const qint64 pending = casecoords::Draw_CoodEntity(library, geographicBlockString(), testworld::kPendingTable).oid;
  // Draw_CoodEntity stores only the figure, so the row that ties it to case 3 is added by hand,
  // with the serial as text.
  ASSERT_TRUE(mapDb.insertRow(testworld::kPendingTable, {"OID", "申请序号"}, {pending, "3"}).ok);

  // One call has to do both halves, drawing into the register layer and removing the pending
  // figure with its row, or the case would appear in both layers.
  const casecoords::ProjectMapResult registered = casecoords::Write_ProjectMap(context, schema::kRegisterTable, 3, ask);
  ASSERT_EQ(registered.status, casecoords::ProjectMapStatus::Written);
  EXPECT_TRUE(attributeOids(testworld::kPendingTable, 3).isEmpty());
  EXPECT_FALSE(library.entity(pending).isValid());
  EXPECT_EQ(entityCount(testworld::kPendingTable), 0);
  EXPECT_EQ(attributeOids(schema::kRegisterTable, 3), QList<qint64>{registered.oid});
}

// Separates three outcomes that draw nothing: NoFigure for null or blank coordinates, without a
// message; Refused for coordinates that make no figure; Failed for a serial that has no case. The
// last two tell the user why.
TEST_F(ProjectMap, NoRowWithoutAFigure) {
  addCase(schema::kDelineationTable, 8, QVariant());
  addCase(schema::kDelineationTable, 9, QStringLiteral("  "));
  EXPECT_EQ(casecoords::Write_ProjectMap(context, schema::kDelineationTable, 8, ask).status,
            casecoords::ProjectMapStatus::NoFigure);
  EXPECT_EQ(casecoords::Write_ProjectMap(context, schema::kDelineationTable, 9, ask).status,
            casecoords::ProjectMapStatus::NoFigure);
  // An attribute row without a figure would hold an oid that leads nowhere.
  EXPECT_EQ(attributeRowCount(schema::kDelineationTable), 0);
  EXPECT_TRUE(messages.shown.isEmpty());

  // Missing corners: the old figure stays, the user is told.
  addCase(schema::kDelineationTable, 10, geographicBlockString());
  // A valid figure is stored first, so that the refused rewrite has something it could wrongly
  // destroy.
  const qint64 old = casecoords::Write_ProjectMap(context, schema::kDelineationTable, 10, ask).oid;
  // Write_ProjectMap takes no coordinates from its caller, so the string is changed in the case
  // row, where the next call reads it.
  ASSERT_TRUE(mainConn
                  .execute(QStringLiteral("update ") + schema::kDelineationTable +
                               QStringLiteral(" set 区域坐标=? where 申请序号=10"),
                           {QStringLiteral("1,3,1,117.3,39.54,2,117.31,38500000,3,117.31,39.53,,,,1,")})
                  .ok);
  const casecoords::ProjectMapResult refused =
      casecoords::Write_ProjectMap(context, schema::kDelineationTable, 10, ask);
  EXPECT_EQ(refused.status, casecoords::ProjectMapStatus::Refused);
  EXPECT_EQ(messages.texts().last(), "第1块第2点的坐标既不是经纬度坐标也不是平面坐标，不能生成图形！");
  // The new string has to prove drawable before the old figure is given up.
  EXPECT_EQ(attributeOids(schema::kDelineationTable, 10), QList<qint64>{old});
  EXPECT_TRUE(library.entity(old).isValid());

  // A case that does not exist is reported, not drawn.
  EXPECT_EQ(casecoords::Write_ProjectMap(context, schema::kDelineationTable, 99, ask).status,
            casecoords::ProjectMapStatus::Failed);
  EXPECT_EQ(messages.texts().last(), "[划定矿区范围]中没有申请序号为99的项目！");
}

}  // namespace
