// The completion of an extension: the registered right is archived (its end stamped on that copy) and
// rewritten under a new 申请序号 with the extension's holder, validity and sign-off, keeping its area
// and 项目档案号; the extension becomes 1030, the price rows and the figure follow. The refusals and the
// failures inside the unit are in the table over the kinds (CaseCompletionTest.cpp).
#include "tests/support/veltrane/CaseWorld.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"

namespace {

using namespace testworld;

const QString kExtensionLog = QStringLiteral("延续申请登记办理完成");

class ExtensionCompletionTest : public CaseWorldTest {
 protected:
  forms::CompletionOutcome complete(qint32 serial, const QString& newLicence = kExtendedLicence, bool confirm = true,
                                    bool upgraded = true) {
    return completeExtension(serial, {newLicence, confirm, upgraded});
  }
  int logLines() { return CaseWorld::logLines(kExtensionLog); }
};

TEST_P(ExtensionCompletionTest, TheRightIsArchivedAndRewrittenWithTheNewValidity) {
  addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
  addRight(schema::kRegisterTable, 6, kOtherRightLicence, "银山银矿");
  // An older archive row of the same serial (项目档案 is not unique on 申请序号) stays as it is.
  data.insert(schema::kArchiveTable, {{"申请序号", 4}, {"许可证号", "1100000490001"}, {"项目类型", 1010}});
  addExtension(1, kRightLicence);
  addPrice(kRightLicence);
  addPrice(kOtherRightLicence);

  const forms::CompletionOutcome done = complete(1);
  ASSERT_EQ(done.status, forms::CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();

  EXPECT_EQ(data.count(schema::kRegisterTable, "申请序号=4"), 0);
  const db::Record rewritten = row(schema::kRegisterTable, 7);
  ASSERT_GT(rewritten.count(), 0);
  EXPECT_EQ(FieldText(rewritten, "许可证号"), kExtendedLicence);
  EXPECT_EQ(rewritten.number("项目类型"), 1030);
  EXPECT_EQ(db::FieldText(rewritten, "申请人"), "华北矿业公司");
  EXPECT_EQ(db::FieldText(rewritten, "设计利用储量"), "80万吨");
  EXPECT_EQ(rewritten.date("有效期起"), QDate(2005, 6, 5));
  EXPECT_EQ(rewritten.date("有效期止"), QDate(2010, 6, 5));
  EXPECT_EQ(FieldText(rewritten, "变更类型"), "00000");
  EXPECT_EQ(FieldText(rewritten, "复核"), "王");
  EXPECT_EQ(FieldText(rewritten, "备注"), "张's 矿");                   // a quote is data, not SQL
  EXPECT_EQ(FieldText(rewritten, "项目档案号"), "档" + kRightLicence);  // kept
  EXPECT_DOUBLE_EQ(rewritten.number("矿区面积"), 1.0203);               // the area is kept
  EXPECT_EQ(FieldText(rewritten, "区域坐标"), kRightBlock);
  EXPECT_EQ(rewritten.number("开采主矿种"), 12345);

  // The archive: the right as it was, its end stamped on that copy only.
  const db::Record archived = row(schema::kArchiveTable, 4, QStringLiteral("许可证号='%1'").arg(kRightLicence));
  ASSERT_GT(archived.count(), 0);
  EXPECT_EQ(db::FieldText(archived, "申请人"), "旧矿业公司");
  EXPECT_EQ(archived.date("矿权终止时间"), QDate(2005, 6, 5));
  EXPECT_TRUE(row(schema::kArchiveTable, 4, "许可证号='1100000490001'").isNull("矿权终止时间"));

  EXPECT_EQ(row(schema::kExtensionTable, 1).number("项目类型"), 1030);
  EXPECT_EQ(data.count(schema::kPriceTable, "许可证号=?", {kExtendedLicence}), 1);
  EXPECT_EQ(data.count(schema::kPriceTable, "许可证号=?", {kOtherRightLicence}), 1);
  // The figure follows the new number; the other right keeps its own.
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 4), 0);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 7), 1);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 6), 1);
  EXPECT_EQ(logLines(), 1);
}

TEST_P(ExtensionCompletionTest, ANullRemarkKeepsTheRegisteredRemarkAndANotUpgradedDatabaseStampsNothing) {
  addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
  addExtension(1, kRightLicence, {{"备注", QVariant()}, {"所在行政区", 110101}});
  ASSERT_EQ(complete(1, kExtendedLicence, true, false).status, forms::CompletionStatus::Completed);
  const db::Record rewritten = row(schema::kRegisterTable, 5);
  EXPECT_EQ(FieldText(rewritten, "备注"), "原备注");
  EXPECT_TRUE(rewritten.isNull("所在行政区"));
  EXPECT_TRUE(row(schema::kArchiveTable, 4).isNull("矿权终止时间"));
}

// The register refusing the price rows' step inside the rewrite: the archive copy goes with it. (The
// table is dropped on the file database only; the server keeps its schema for the other tests.)
TEST_P(ExtensionCompletionTest, ARefusedPriceStepTakesTheArchiveCopyWithIt) {
  if (GetParam() != TestEngine::SQLite) return;
  addRight(schema::kRegisterTable, 4, kRightLicence, "金山金矿");
  addExtension(1, kRightLicence);
  ASSERT_TRUE(data.conn().execute("drop table " + schema::kPriceTable).ok);
  scripted.messages.shown.clear();
  EXPECT_EQ(complete(1).status, forms::CompletionStatus::Failed);
  EXPECT_EQ(data.count(schema::kArchiveTable, "申请序号=4"), 0);
  EXPECT_EQ(row(schema::kRegisterTable, 4).number("项目类型"), 1010);
  EXPECT_EQ(row(schema::kExtensionTable, 1).number("项目类型"), 30);
  ASSERT_FALSE(scripted.messages.texts().isEmpty());
  EXPECT_TRUE(scripted.messages.texts().last().contains(schema::kPriceTable));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExtensionCompletionTest, bothEngines(), engineParamName);

}  // namespace
