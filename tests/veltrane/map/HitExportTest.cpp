// The export of a map query's hits: the rows of the three registration tables in hit order with
// running numbers, a hit twice exported twice, a vanished row and other layers' hits left out, a bad
// key ending its table's hits, the related rows of the exported rights, and a failure that leaves the
// target as it was.
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "veltrane/map/HitExport.h"

#include <QDir>
#include <QFile>

namespace {

class HitExportTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    for (int i = 1; i <= 3; ++i)
      data.insert(schema::kRegisterTable, {{"申请序号", i},
                                           {"项目类型", 1010},
                                           {"许可证号", QStringLiteral("L%1").arg(i)},
                                           {"项目档案号", QStringLiteral("A%1").arg(i)},
                                           {"矿山名称", QStringLiteral("矿%1").arg(i)}});
    data.insert("划定矿区范围", {{"申请序号", 5}, {"项目类型", 1000}, {"矿区名称", "划定矿"}});
    job.main = &data.conn();
    job.hitFile = data.folder().filePath("kyqwk.txt");
    job.path = data.folder().filePath("hits.mdb");
    job.templatePath = QDir(TempProgramFolder::stagedFolder()).filePath("采矿权.SYS");
    job.status = [this](const QString& text) { statuses << text; };
  }
  QStringList column(const QString& table, const QString& name, const QString& order = "申请序号") {
    db::Connection file;
    EXPECT_TRUE(file.openFile(job.path));
    QStringList values;
    for (const db::Record& row : readRows(file.query("select " + name + " from " + table + " order by " + order)))
      values << row.text(name);
    return values;
  }

  mapwindow::HitExportJob job;
  QStringList statuses;
};

TEST_P(HitExportTest, HitRowsAreNumberedInHitOrderWithTheRowsOfTheirRights) {
  data.insert(schema::kChangeTable, {{"申请序号", 1}, {"项目类型", 1020}, {"项目档案号", "A2"}});
  data.insert(schema::kChangeTable, {{"申请序号", 2}, {"项目类型", 1020}, {"项目档案号", "A3"}});  // not exported
  data.insert(schema::kUseFeeTable, {{"许可证号", "L1"}, {"项目档案号", "A1"}, {"缴费年度", "2004"}});
  ASSERT_TRUE(TextFile::writeLines(
                  job.hitFile, {"采矿申请登记,2", "采矿申请受理,3", "采矿申请登记,99", "远程矿权,5", "划定矿区范围,5",
                                "采矿申请登记,2", "采矿申请登记,1", "采矿申请登记,x", "采矿申请登记,3"})
                  .ok());
  int advanced = 0;
  job.advance = [&](int step) { advanced += step; };
  ASSERT_TRUE(mapwindow::HitExport::run(job, nullptr));
  // Serial 3 stands after the key that is no number; 99 is gone from the register.
  EXPECT_EQ(column(schema::kRegisterTable, "申请序号"), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(column(schema::kRegisterTable, "许可证号"), (QStringList{"L2", "L2", "L1"}));
  EXPECT_EQ(column("划定矿区范围", "申请序号"), QStringList{"1"});
  EXPECT_EQ(column("划定矿区范围", "矿区名称"), QStringList{"划定矿"});
  EXPECT_EQ(column(schema::kChangeTable, "项目档案号"), QStringList{"A2"});
  EXPECT_EQ(column(schema::kUseFeeTable, "许可证号", "许可证号"), QStringList{"L1"});
  EXPECT_EQ(statuses.first(), "导出采矿变更登记...");
  EXPECT_EQ(statuses.last(), "");
  // Each hit line of the three tables up to a bad key, by its length + 1: five of 采矿申请登记, one of
  // 划定矿区范围.
  EXPECT_EQ(advanced, (9 + 10 + 9 + 9 + 9) + 9);
}

TEST_P(HitExportTest, AFailureLeavesTheTargetAsItWas) {
  ASSERT_TRUE(TextFile::writeLines(job.hitFile, {"采矿申请登记,1"}).ok());
  QFile old(job.path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  job.templatePath = data.folder().filePath("missing.SYS");
  EXPECT_FALSE(mapwindow::HitExport::run(job, nullptr));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");

  job.templatePath = QDir(TempProgramFolder::stagedFolder()).filePath("采矿权.SYS");
  ASSERT_TRUE(TextFile::writeLines(job.hitFile, {"采矿申请登记 1"}).ok());  // a line without a comma
  EXPECT_FALSE(mapwindow::HitExport::run(job, nullptr));
  old.close();
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old");
  EXPECT_EQ(QDir(data.folder().path()).entryList({"TEMP*"}, QDir::Files), QStringList{});  // no work file left
}

INSTANTIATE_TEST_SUITE_P(Engines, HitExportTest, bothEngines(), engineParamName);

}  // namespace
