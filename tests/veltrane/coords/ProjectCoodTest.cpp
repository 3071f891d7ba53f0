// Loading the current case's coordinates and extent.
#include "tests/veltrane/coords/MapFixture.h"

#include "common/core/coords/ProjectCood.h"

namespace {

// Passes a CurrentProject to Load_Project_Cood and checks what the call overwrites. Its table and
// sqxh choose the case, while cood, rect and printSqxh receive the result. The tests reuse one
// project object across calls, so whatever one load leaves behind is the starting state of the
// next.
class ProjectCood : public MapFixture {};

TEST_F(ProjectCood, LoadsTheCaseOrClearsForAMissingOne) {
  ASSERT_TRUE(mainConn
                  .insertRow("采矿申请登记", {"申请序号", "区域坐标", "东经起", "东经止", "北纬起", "北纬止"},
                             {4, geographicBlockString(), 117.5, 117.516667, 39.883333, 39.9})
                  .ok);
  coords::CurrentProject project{"采矿申请登记", db::CaseSerial(4), {}, {}, {}};
  ASSERT_TRUE(coords::Load_Project_Cood(mainConn, project));
  EXPECT_EQ(project.printSqxh, db::CaseSerial(4));
  EXPECT_EQ(project.cood, geographicBlockString());
  EXPECT_DOUBLE_EQ(project.rect.west, 117.5);
  EXPECT_DOUBLE_EQ(project.rect.north, 39.9);

  // No row has serial 40, so this load still succeeds but must blank the coordinates and extent
  // left by case 4.
  project.sqxh = db::CaseSerial(40);
  ASSERT_TRUE(coords::Load_Project_Cood(mainConn, project));
  EXPECT_EQ(project.printSqxh, db::CaseSerial(40));
  EXPECT_EQ(project.cood, "");
  EXPECT_TRUE(project.rect.isZero());
}

TEST_F(ProjectCood, NullCoordinatesLeaveTheCurrentValues) {
  addCase("采矿申请登记", 5, QVariant());
  addCase("采矿申请登记", 6, geographicBlockString());  // coordinates, but no extent
  coords::CurrentProject project{"采矿申请登记", db::CaseSerial(5), "keep", {1, 2, 3, 4}, {}};
  ASSERT_TRUE(coords::Load_Project_Cood(mainConn, project));
  EXPECT_EQ(project.cood, "keep");
  EXPECT_EQ(project.rect.east, 2);

  project.sqxh = db::CaseSerial(6);
  // The load fails before cood is replaced, yet printSqxh has already moved on to 6.
  EXPECT_FALSE(coords::Load_Project_Cood(mainConn, project));
  EXPECT_EQ(project.cood, "keep");
  EXPECT_EQ(project.printSqxh, db::CaseSerial(6));

  // A table name cannot be bound as a parameter, so one carrying extra SQL has to fail.
  project.table = "采矿申请登记 where 1=1;--";
  EXPECT_FALSE(coords::Load_Project_Cood(mainConn, project));
}

}  // namespace
