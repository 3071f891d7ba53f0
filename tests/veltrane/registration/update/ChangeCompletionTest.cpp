// The completion of a change: the registered right is archived and rewritten under a new 申请序号 from
// the change row, the change becomes 1020, the price rows and the figure follow the new licence and
// number, and the log gets its line; what another clerk stored meanwhile stops it. The refusals and the
// failures inside the unit are in the table over the kinds (CaseCompletionTest.cpp).
#include "tests/support/veltrane/CaseWorld.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "veltrane/registration/update/ChangeKind.h"
#include "veltrane/registration/update/ChangeSubmit.h"

namespace {

using namespace testworld;

const QString kChangeLog = QStringLiteral("变更申请登记办理完成");

class ChangeCompletionTest : public CaseWorldTest {
 protected:
  forms::CompletionOutcome complete(qint32 serial) { return completeChange(serial, {kChangedLicence}); }
  int logLines() { return CaseWorld::logLines(kChangeLog); }
  QStringList snapshot() { return CaseWorld::snapshot(schema::kChangeTable, kChangeLog); }
};

TEST_P(ChangeCompletionTest, TheRightIsArchivedAndRewrittenUnderANewNumber) {
  addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
  addRight(schema::kRegisterTable, 6, kOtherRightLicence, "银山银矿");
  addChange(1, kRightLicence);
  addPrice(kRightLicence);
  addPrice(kOtherRightLicence);

  const forms::CompletionOutcome done = complete(1);
  ASSERT_EQ(done.status, forms::CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();

  // The register: the old row gone, the new one under the next number with the change's data.
  EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号=4"), 0);
  const db::Record rewritten = row(schema::kRegisterTable, 7);
  ASSERT_EQ(rewritten.count() > 0, true);
  EXPECT_EQ(FieldText(rewritten, "许可证号"), kChangedLicence);
  EXPECT_EQ(rewritten.number("项目类型"), 1020);
  EXPECT_EQ(db::FieldText(rewritten, "申请人"), "华北矿业公司");
  EXPECT_EQ(rewritten.number("开采主矿种"), 12345);
  EXPECT_EQ(FieldText(rewritten, "区域坐标"), kMovedRightBlock);
  EXPECT_EQ(FieldText(rewritten, "设计规模"), "12");                    // 生产规模 is no number: kept
  EXPECT_EQ(FieldText(rewritten, "备注"), "张's 矿");                   // a quote is data, not SQL
  EXPECT_EQ(FieldText(rewritten, "项目档案号"), "档" + kRightLicence);  // not among the rewritten columns
  EXPECT_TRUE(rewritten.isNull("受理日期"));                            // a Null date stays Null

  // The archive keeps the right as it was, with its end.
  const db::Record archived = row(schema::kArchiveTable, 4);
  EXPECT_EQ(FieldText(archived, "许可证号"), kRightLicence);
  EXPECT_EQ(archived.date("矿权终止时间"), QDate(2005, 6, 1));
  EXPECT_EQ(row(schema::kChangeTable, 1).number("项目类型"), 1020);
  EXPECT_EQ(data.count(schema::kPriceTable, "许可证号=?", {kChangedLicence}), 1);
  EXPECT_EQ(data.count(schema::kPriceTable, "许可证号=?", {kOtherRightLicence}), 1);

  // The figure follows the number; the other right keeps its own.
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 4), 0);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 7), 1);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 6), 1);
  EXPECT_EQ(logLines(), 1);
}

TEST_P(ChangeCompletionTest, ASplitRightIsCopiedBackFromTheArchiveWhichKeepsItsRow) {
  // The archive row of the split right shares its number with a live right of another licence.
  addRight(schema::kRegisterTable, 3, "1100000510009", "铜山铜矿");
  addRight(schema::kArchiveTable, 3, kRightLicence, "金山金矿");
  addChange(1, kRightLicence);

  ASSERT_EQ(complete(1).status, forms::CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(FieldText(row(schema::kRegisterTable, 3), "许可证号"), "1100000510009");  // the live right is untouched
  EXPECT_EQ(FieldText(row(schema::kRegisterTable, 4), "许可证号"), kChangedLicence);
  EXPECT_EQ(data.count(schema::kArchiveTable, "申请序号=3 and 许可证号=?", {kRightLicence}), 1);
  EXPECT_EQ(row(schema::kArchiveTable, 3).date("矿权终止时间"), QDate(2005, 6, 1));
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 3), 1);  // the live right's figure stays
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 4), 1);
}

TEST_P(ChangeCompletionTest, WhatAnotherClerkDidSinceTheReadStopsTheCompletion) {
  // What another clerk stores while this one confirms: after the read, before the unit.
  const struct {
    const char* name;
    QStringList statements;
  } cases[] = {
      {"right cancelled",
       {"insert into 项目档案 select * from 采矿申请登记 where 申请序号=4",
        "delete from 采矿申请登记 where 申请序号=4"}},
      {"change completed", {"update 采矿变更登记 set 项目类型=1020 where 申请序号=1"}},
      {"change withdrawn", {"delete from 采矿变更登记 where 申请序号=1"}},
      {"right renumbered", {"update 采矿申请登记 set 许可证号='1100000520009' where 申请序号=4"}},
      {"right retyped", {"update 采矿申请登记 set 项目类型=1040 where 申请序号=4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emptyStores(schema::kChangeTable);
    addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
    addChange(1, kRightLicence);
    scripted.messages.shown.clear();
    QStringList meanwhile;
    const auto otherClerk = [&] {
      for (const QString& statement : c.statements)
        EXPECT_TRUE(data.conn().execute(statement).ok) << statement.toStdString();
      meanwhile = snapshot();
      return true;
    };
    registration::ChangeCompletionRun run{
        data.conn(), &map, passing, true, logPath(), registration::withFinishWindow(ui::askOver(nullptr), otherClerk)};
    EXPECT_EQ(registration::completeRightRewrite(run, registration::changeKind(), 1,
                                                 {"金山金矿", kRightLicence, kChangedLicence})
                  .status,
              forms::CompletionStatus::Failed);
    ASSERT_FALSE(scripted.messages.texts().isEmpty());
    EXPECT_EQ(scripted.messages.texts().last(), caserecheck::takenMeanwhileText());
    EXPECT_EQ(snapshot(), meanwhile);
  }
}

TEST_P(ChangeCompletionTest, ASubmittedChangeRunsToItsCompletion) {
  addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
  const QString path = data.folder().filePath("zTempz.txt");
  ASSERT_TRUE(TextFile::writeLines(
                  path, {"[登记项目]", "***采矿变更登记项目内容***", "采矿权人=华北矿业公司", "矿山名称=金山金矿",
                         "原采矿许可证证号=" + kRightLicence, "经济类型=110", "开采矿种=12345铁矿", "开采深度上限=850",
                         "开采深度下限=600", "矿区范围拐点坐标与标高的总行数= 5", "XY001=1,117.3200,39.5400",
                         "XY002=2,117.3300,39.5400", "XY003=3,117.3300,39.5300", "XY004=4,117.3200,39.5300",
                         "XY005=标高,850,600,1号矿体,1"})
                  .ok());
  const forms::SubmitOutcome read =
      registration::readChangeFile(data.conn(), path, {"1000", QDate(2005, 6, 1), nullptr});
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  // What the clerk adds on the screen before completing: the kinds of change and the new number.
  ASSERT_TRUE(data.conn()
                  .execute("update 采矿变更登记 set 变更类型='00010', 许可证号=?, 东经起=117.32, 东经止=117.33, "
                           "北纬起=39.53, 北纬止=39.54 where 申请序号=?",
                           {kChangedLicence, read.serial})
                  .ok);
  ASSERT_EQ(complete(read.serial).status, forms::CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  const db::Record rewritten = row(schema::kRegisterTable, 5);
  EXPECT_EQ(FieldText(rewritten, "申请人"), "华北矿业公司");
  EXPECT_EQ(FieldText(rewritten, "许可证号"), kChangedLicence);
  EXPECT_GT(rewritten.number("矿区面积"), 0);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 5), 1);
  EXPECT_EQ(row(schema::kChangeTable, read.serial).number("项目类型"), 1020);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeCompletionTest, bothEngines(), engineParamName);

}  // namespace
