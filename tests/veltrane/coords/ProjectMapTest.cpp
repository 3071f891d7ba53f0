// A case's figure written to, read back from, measured in and removed from a real temporary library,
// with its attribute row.
#include "tests/veltrane/coords/MapFixture.h"

#include "common/core/ui/MessageService.h"
#include "mapengine/MapEntity.h"
#include "veltrane/coords/AreaComputation.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"
#include "veltrane/coords/ProjectMap.h"

namespace {

const QString kRegistered = QStringLiteral("采矿申请登记");
const QString kProjectMapPending = QStringLiteral("采矿申请受理");
const QString kDelineation = QStringLiteral("划定矿区范围");

class ProjectMap : public MapFixture {
 protected:
  const ui::Ask ask = ui::askOver(nullptr);  // the scripted messages
};

TEST_F(ProjectMap, WriteReadMeasureAndRemove) {
  const QString text = QStringLiteral("2,") + geographicBlockString().mid(2) +
                       QStringLiteral("3,1,117.3020,39.5340,2,117.3040,39.5340,3,117.3040,39.5320,,,,-1,");
  addCase(kDelineation, 5, text);
  ASSERT_TRUE(Create_Maplayer(context, "Celiang", mapengine::EntityType::Line, mapWindow.get()).isValid());

  const ProjectMapResult written = Write_ProjectMap(context, kDelineation, 5, ask);
  ASSERT_EQ(written.status, ProjectMapStatus::Written) << qPrintable(written.message);
  EXPECT_EQ(attributeOids(kDelineation, 5), QList<qint64>{written.oid});
  EXPECT_FALSE(library.layer("Celiang").isValid());  // the temporary layers were cleared
  EXPECT_TRUE(messages.shown.isEmpty());

  reopenLibrary();  // the figure is in the file
  const mapengine::MapEntity figure = library.entity(written.oid);
  ASSERT_TRUE(figure.isCompound());
  EXPECT_EQ(figure.layerName(), kDelineation);
  EXPECT_EQ(figure.members().count(), 2);
  // The stored outer block measures as the computed area of that block alone.
  const double outer = library.entity(figure.members().item(0)).area();
  EXPECT_NEAR(outer, Get_Cood_Area(geographicBlockString()), 1e-6 * outer);

  EXPECT_TRUE(Delete_ProjectMap(context, kDelineation, 5, ask));
  EXPECT_TRUE(attributeOids(kDelineation, 5).isEmpty());
  EXPECT_FALSE(library.entity(written.oid).isValid());
  for (qint64 member : figure.members().values()) EXPECT_FALSE(library.entity(member).isValid());
  EXPECT_EQ(entityCount(kDelineation), 0);
  EXPECT_TRUE(Delete_ProjectMap(context, kDelineation, 5, ask));  // nothing left to remove
}

TEST_F(ProjectMap, ExistingFigureIsReplacedOnlyOnYes) {
  addCase(kDelineation, 7, geographicBlockString());
  const qint64 first = Write_ProjectMap(context, kDelineation, 7, ask).oid;
  ASSERT_GT(first, 0);

  messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(Write_ProjectMap(context, kDelineation, 7, ask).status, ProjectMapStatus::Declined);
  EXPECT_EQ(messages.texts(), QStringList{"该项目图形已存在，是否覆盖？"});
  EXPECT_EQ(attributeOids(kDelineation, 7), QList<qint64>{first});
  EXPECT_TRUE(library.entity(first).isValid());

  messages.answers = {ui::MsgAnswer::Yes};
  const ProjectMapResult second = Write_ProjectMap(context, kDelineation, 7, ask);
  ASSERT_EQ(second.status, ProjectMapStatus::Written);
  EXPECT_NE(second.oid, first);
  EXPECT_FALSE(library.entity(first).isValid());
  EXPECT_EQ(attributeOids(kDelineation, 7), QList<qint64>{second.oid});
  EXPECT_EQ(entityCount(kDelineation), 1);
}

TEST_F(ProjectMap, CompletionMovesTheFigureOutOfThePendingLayer) {
  addCase(kRegistered, 3, geographicBlockString(), 1010);
  // The pending figure, as the login draws it.
  const qint64 pending = Draw_CoodEntity(library, geographicBlockString(), kProjectMapPending).oid;
  ASSERT_TRUE(mapDb.insertRow(kProjectMapPending, {"OID", "申请序号"}, {pending, "3"}).ok);

  const ProjectMapResult registered = Write_ProjectMap(context, kRegistered, 3, ask);
  ASSERT_EQ(registered.status, ProjectMapStatus::Written);
  EXPECT_TRUE(attributeOids(kProjectMapPending, 3).isEmpty());
  EXPECT_FALSE(library.entity(pending).isValid());
  EXPECT_EQ(entityCount(kProjectMapPending), 0);
  EXPECT_EQ(attributeOids(kRegistered, 3), QList<qint64>{registered.oid});
}

TEST_F(ProjectMap, NoRowWithoutAFigure) {
  addCase(kDelineation, 8, QVariant());
  addCase(kDelineation, 9, QStringLiteral("  "));
  EXPECT_EQ(Write_ProjectMap(context, kDelineation, 8, ask).status, ProjectMapStatus::NoFigure);
  EXPECT_EQ(Write_ProjectMap(context, kDelineation, 9, ask).status, ProjectMapStatus::NoFigure);
  EXPECT_EQ(attributeRowCount(kDelineation), 0);
  EXPECT_TRUE(messages.shown.isEmpty());

  // Missing corners: the old figure stays, the user is told.
  addCase(kDelineation, 10, geographicBlockString());
  const qint64 old = Write_ProjectMap(context, kDelineation, 10, ask).oid;
  ASSERT_TRUE(mainConn
                  .execute(QStringLiteral("update 划定矿区范围 set 区域坐标=? where 申请序号=10"),
                           {QStringLiteral("1,3,1,117.3,39.54,2,117.31,38500000,3,117.31,39.53,,,,1,")})
                  .ok);
  const ProjectMapResult refused = Write_ProjectMap(context, kDelineation, 10, ask);
  EXPECT_EQ(refused.status, ProjectMapStatus::Refused);
  EXPECT_EQ(messages.texts().last(), "第1块第2点的坐标既不是经纬度坐标也不是平面坐标，不能生成图形！");
  EXPECT_EQ(attributeOids(kDelineation, 10), QList<qint64>{old});
  EXPECT_TRUE(library.entity(old).isValid());

  // A case that does not exist is reported, not drawn.
  EXPECT_EQ(Write_ProjectMap(context, kDelineation, 99, ask).status, ProjectMapStatus::Failed);
  EXPECT_EQ(messages.texts().last(), "[划定矿区范围]中没有申请序号为99的项目！");
}

}  // namespace
