// The record editor's save on SQLite, on the PostgreSQL test server and in an office (a clerk's
// login): the shown row only, values bound and converted by column type, the related change,
// extension and transfer rows, and one transaction that a failure or a refused value rolls back whole.
#include "EditingDatabase.h"

#include "veridane/editing/ProjectSave.h"

using namespace veridane;

using namespace editing;
using namespace editingtest;

namespace {

class ProjectSaveTest : public EditingDatabaseTest {
 protected:
  ProjectEdits edits(const QString& table, int serial, const QString& licence) {
    ProjectEdits e;
    e.table = table;
    e.serial = db::CaseSerial(serial);
    e.licence = licence;
    return e;
  }
};

TEST(ChangeTypeTest, HasFiveCharactersTheLastAlwaysZero) {
  const bool nameAndArea[4] = {true, false, false, true};
  const bool none[4] = {};
  EXPECT_EQ(changeTypeOf(nameAndArea), "10010");
  EXPECT_EQ(changeTypeOf(none), "00000");
}

TEST_P(ProjectSaveTest, WritesTheShownRowOnlyWithValuesAsTyped) {
  addRight(kRegister, 1, "C001", 1010, {"区域坐标", "备注"}, {"old area", "旧"});
  addRight(kRegister, 2, "C001", 1010, {"区域坐标", "备注"}, {"old area", "旧"});  // same licence
  ProjectEdits e = edits(kRegister, 1, "C001");
  e.rowTexts = {{"矿山名称", "新名"}, {"备注", "O'Brien's 矿'; drop table 采矿申请登记; --"},
                {"投资额", "12.5万"}, {"有效期起", "2020/3/5"},
                {"有效期止", ""},     {"许可证号", "C999"}};  // never written
  e.area = "1,3,1,116.3,40.15,2,116.31,40.15,3,116.31,40.14,0,0,,1,";
  ASSERT_TRUE(saveProject(c(), e).ok);
  EXPECT_EQ(bySerial(kRegister, 1, "矿山名称").toString(), "新名");
  EXPECT_EQ(bySerial(kRegister, 1, "备注").toString(), "O'Brien's 矿'; drop table 采矿申请登记; --");
  EXPECT_DOUBLE_EQ(bySerial(kRegister, 1, "投资额").toDouble(), 12.5);
  EXPECT_EQ(dateBySerial(kRegister, 1, "有效期起"), QDate(2020, 3, 5));
  EXPECT_TRUE(bySerial(kRegister, 1, "有效期止").isNull());
  EXPECT_EQ(bySerial(kRegister, 1, "许可证号").toString(), "C001");
  EXPECT_EQ(bySerial(kRegister, 1, "区域坐标").toString(), *e.area);
  EXPECT_EQ(bySerial(kRegister, 2, "矿山名称").toString(), "旧名");  // the duplicate keeps its values
  EXPECT_EQ(bySerial(kRegister, 2, "备注").toString(), "旧");
  EXPECT_EQ(bySerial(kRegister, 2, "区域坐标").toString(), "old area");
}

TEST_P(ProjectSaveTest, UneditedGridLeavesTheStoredCoordinates) {
  addRight(kRegister, 1, "C001", 1010, {"区域坐标"}, {"1,0,garbage"});
  ProjectEdits e = edits(kRegister, 1, "C001");
  e.rowTexts = {{"矿山名称", "新名"}};
  ASSERT_TRUE(saveProject(c(), e).ok);
  EXPECT_EQ(bySerial(kRegister, 1, "区域坐标").toString(), "1,0,garbage");
}

TEST_P(ProjectSaveTest, ChangeProjectWithoutChangeRowGetsOneNumberedAboveTheRest) {
  addRight(kRegister, 5, "C001", 1020, {"设计规模", "设计利用储量", "变更类型"}, {30.0, "100万吨", "00001"});
  ASSERT_TRUE(c().insertRow(kChange, {"申请序号", "许可证号"}, {7, "OTHER"}).ok);
  ProjectEdits e = edits(kRegister, 5, "C001");
  e.related = RelatedKind::Change;
  e.relatedTexts = {{"保有储量", "80万吨"}, {"原许可证号", "B001"}};
  e.changeType = "10010";
  ASSERT_TRUE(saveProject(c(), e).ok);
  const QString row = "申请序号=8";
  EXPECT_EQ(value(kChange, "许可证号", row, {}).toString(), "C001");
  EXPECT_EQ(value(kChange, "项目类型", row, {}).toInt(), 1020);
  EXPECT_EQ(value(kChange, "矿山名称", row, {}).toString(), "旧名");
  EXPECT_EQ(value(kChange, "生产规模", row, {}).toDouble(), 30.0);
  EXPECT_EQ(value(kChange, "保有储量", row, {}).toString(), "80万吨");  // the edit wins over the copy
  EXPECT_EQ(value(kChange, "原许可证号", row, {}).toString(), "B001");
  EXPECT_EQ(value(kChange, "变更类型", row, {}).toString(), "10010");
  EXPECT_EQ(bySerial(kRegister, 5, "变更类型").toString(), "10010");

  // A later save of the project row only finds that row and copies into it again.
  e = edits(kRegister, 5, "C001");
  e.related = RelatedKind::Change;
  e.rowTexts = {{"矿山名称", "新名"}};
  ASSERT_TRUE(saveProject(c(), e).ok);
  EXPECT_EQ(count(kChange), 2);
  EXPECT_EQ(value(kChange, "矿山名称", row, {}).toString(), "新名");
  EXPECT_EQ(value(kChange, "变更类型", row, {}).toString(), "10010");
}

TEST_P(ProjectSaveTest, ExtensionRowSkipsEmptyDates) {
  addRight(kRegister, 3, "C003", 1030, {"有效期起", "设计利用储量"}, {QDate(2021, 1, 2), "50万吨"});
  ProjectEdits e = edits(kRegister, 3, "C003");
  e.related = RelatedKind::Extension;
  e.relatedTexts = {{"延续理由", "储量未采完'"}};
  ASSERT_TRUE(saveProject(c(), e).ok);
  ASSERT_EQ(count(kExtension), 1);
  const QString row = "申请序号=1";
  EXPECT_EQ(value(kExtension, "项目类型", row, {}).toInt(), 1030);
  EXPECT_EQ(dateBySerial(kExtension, 1, "有效期起"), QDate(2021, 1, 2));
  EXPECT_TRUE(value(kExtension, "受理日期", row, {}).isNull());
  EXPECT_EQ(value(kExtension, "保有储量", row, {}).toString(), "50万吨");
  EXPECT_EQ(value(kExtension, "延续理由", row, {}).toString(), "储量未采完'");
}

TEST_P(ProjectSaveTest, TransferRowIsTheOneHoldingTheLicenceAsItsFormerLicence) {
  addRight(kRegister, 4, "C004", 1060);
  ASSERT_TRUE(c().insertRow(kTransfer, {"申请序号", "许可证号", "原许可证号", "受让人"}, {9, "N004", "C004", "甲"}).ok);
  ProjectEdits e = edits(kRegister, 4, "C004");
  e.transfer = true;
  e.transferTexts = {{"受让人", "乙公司"}, {"转让价格", "300"}};
  e.transferMode = 2;
  ASSERT_TRUE(saveProject(c(), e).ok);
  EXPECT_EQ(count(kTransfer), 1);
  EXPECT_EQ(bySerial(kTransfer, 9, "受让人").toString(), "乙公司");
  EXPECT_EQ(bySerial(kTransfer, 9, "采矿权转让方式").toInt(), 2);
  EXPECT_EQ(bySerial(kTransfer, 9, "许可证号").toString(), "N004");  // an existing row gets no copy
}

TEST_P(ProjectSaveTest, FailureRollsBackEveryWrite) {
  if (GetParam() == TestEngine::Office) GTEST_SKIP() << "a clerk cannot change the register's structure";
  addRight(kRegister, 5, "C005", 1020, {"区域坐标"}, {"old area"});
  // The related row cannot be written (a renamed column: the server would find a dropped table again
  // in its public schema).
  ASSERT_TRUE(c().execute("alter table " + kChange + " rename column 申请序号 to 旧序号").ok);
  ProjectEdits e = edits(kRegister, 5, "C005");
  e.rowTexts = {{"矿山名称", "新名"}};
  e.area = "";
  e.related = RelatedKind::Change;
  EXPECT_FALSE(saveProject(c(), e).ok);
  EXPECT_FALSE(c().inTransaction());
  EXPECT_EQ(bySerial(kRegister, 5, "矿山名称").toString(), "旧名");
  EXPECT_EQ(bySerial(kRegister, 5, "区域坐标").toString(), "old area");
}

TEST_P(ProjectSaveTest, AValueItsColumnCannotHoldIsRefusedAndNothingIsWritten) {
  // The related boxes are not checked before the save: a licence too long for 原许可证号 (20
  // characters) is refused by the store on every engine, as a server refuses it.
  addRight(kRegister, 5, "C005", 1020);
  ProjectEdits e = edits(kRegister, 5, "C005");
  e.rowTexts = {{"矿山名称", "新名"}};
  e.related = RelatedKind::Change;
  e.relatedTexts = {{"原许可证号", "123456789012345678901"}};
  const db::DbResult refused = saveProject(c(), e);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "存记录时发现有非法数据。[原许可证号]");
  EXPECT_FALSE(c().inTransaction());
  EXPECT_EQ(bySerial(kRegister, 5, "矿山名称").toString(), "旧名");
  EXPECT_EQ(count(kChange), 0);
}

TEST_P(ProjectSaveTest, ArchiveRowIsNarrowedByItsLicenceAndAMissingRowFails) {
  addRight(kArchive, 6, "A001", 1010);
  addRight(kArchive, 6, "A002", 1010);  // the archive keeps a reused 申请序号
  ProjectEdits e = edits(kArchive, 6, "A002");
  e.rowTexts = {{"矿山名称", "新名"}};
  ASSERT_TRUE(saveProject(c(), e).ok);
  EXPECT_EQ(value(kArchive, "矿山名称", "许可证号=?", {"A001"}).toString(), "旧名");
  EXPECT_EQ(value(kArchive, "矿山名称", "许可证号=?", {"A002"}).toString(), "新名");

  e = edits(kRegister, 99, "X");
  e.rowTexts = {{"矿山名称", "新名"}};
  const db::DbResult missing = saveProject(c(), e);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, "无法取得该项目信息,可能已经被删除,请退出后刷新列表...");
}

INSTANTIATE_TEST_SUITE_P(Engines, ProjectSaveTest,
                         ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::Office),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
