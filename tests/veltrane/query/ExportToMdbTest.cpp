// The extract database: the ticked rights and the related rows of the same rights in a copy of the
// template, completed changes only, the fee rows freed of repeated keys when the register is a data
// source (a Null key value repeating nothing), an empty fee note left at its default, documents
// matched by licence number, and a file that is replaced only when the extract is finished.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "veltrane/query/ExportToMdb.h"

#include <QDir>
#include <QFile>

using namespace query;

namespace {

class ExportToMdbTest : public testworld::RegisterTest {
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
  }
  ExtractJob job(const QString& table, const QList<qint32>& serials) {
    return {&data.conn(),
            &data.conn(),
            table,
            serials,
            path,
            QDir(TempProgramFolder::stagedFolder()).filePath("采矿权.SYS"),
            [this](const QString& text) { statuses << text; }};
  }
  QStringList column(const QString& table, const QString& name) {
    db::Connection extract;
    EXPECT_TRUE(extract.openFile(path));
    QStringList values;
    for (const db::Record& row : readRows(extract.query("select " + name + " from " + table + " order by " + name)))
      values << (row.isNull(name) ? QStringLiteral("<null>") : row.text(name));
    return values;
  }
  void fee(const QString& licence, const QString& archive, const QVariant& year, const QString& note) {
    data.insert(schema::kUseFeeTable,
                {{"许可证号", licence}, {"项目档案号", archive}, {"缴费年度", year}, {"备注", note}});
  }

  QString path = data.folder().filePath("extract.mdb");
  QStringList statuses;
};

TEST_P(ExportToMdbTest, TheTickedRightsComeWithTheRowsOfTheirRights) {
  data.insert(schema::kChangeTable, {{"申请序号", 1}, {"项目类型", 1020}, {"项目档案号", "A1"}});
  data.insert(schema::kChangeTable, {{"申请序号", 2}, {"项目类型", 20}, {"项目档案号", "A1"}});    // pending
  data.insert(schema::kChangeTable, {{"申请序号", 3}, {"项目类型", 1020}, {"项目档案号", "A3"}});  // not ticked
  fee("L1", "A1", "2004", "甲");
  fee("L1", "A1", "2004", "乙");
  fee("L1", "A1", QVariant(), "无年度");
  fee("L2", "A2", "2005", "");
  data.insert(schema::kArchiveTable, {{"申请序号", 9}, {"项目类型", 1010}, {"项目档案号", "A1"}});
  data.insert(schema::kDocumentTable, {{"序号", 1}, {"许可证号", "L1"}, {"项目档案号", "A1"}});
  data.insert(schema::kDocumentTable, {{"序号", 2}, {"许可证号", "L3"}});  // no archive number
  data.insert(schema::kDocumentTable, {{"序号", 3}, {"许可证号", "L3"}, {"项目档案号", "A3"}});
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();

  EXPECT_EQ(ExportToMdb(job(schema::kRegisterTable, {2, 99, 1}), nullptr), 3);  // 99 is gone and still counts
  EXPECT_EQ(scripted.messages.texts(), QStringList{" 3条选定记录及相关记录输出完成！"});
  EXPECT_EQ(column(schema::kRegisterTable, "申请序号"), (QStringList{"1", "2"}));
  EXPECT_EQ(column(schema::kChangeTable, "申请序号"), QStringList{"1"});
  EXPECT_EQ(column(schema::kArchiveTable, "申请序号"), QStringList{"9"});
  EXPECT_EQ(column(schema::kDocumentTable, "序号"), (QStringList{"1", "2"}));
  // A data source's fee rows of one licence, archive and year leave one; a Null year repeats nothing.
  const QStringList notes = column(schema::kUseFeeTable, "备注");
  if (data.conn().engine() == db::Engine::Odbc)
    EXPECT_EQ(notes.size(), 3) << notes.join(u',').toStdString();
  else
    EXPECT_EQ(notes, (QStringList{"<null>", "乙", "无年度", "甲"}));
  EXPECT_TRUE(notes.contains("无年度"));
  EXPECT_TRUE(notes.contains("<null>"));  // the empty note got the column's default
  EXPECT_EQ(statuses.first(), "导出采矿申请登记...");
  EXPECT_TRUE(statuses.contains("导出发文记录..."));
  EXPECT_EQ(statuses.last(), "");
}

TEST_P(ExportToMdbTest, ASecondExtractOnTheSameConnectionTakesItsOwnRights) {
  data.insert(schema::kChangeTable, {{"申请序号", 1}, {"项目类型", 1020}, {"项目档案号", "A1"}});
  data.insert(schema::kChangeTable, {{"申请序号", 3}, {"项目类型", 1020}, {"项目档案号", "A3"}});
  data.insert(schema::kDocumentTable, {{"序号", 1}, {"许可证号", "L1"}, {"项目档案号", "A1"}});
  data.insert(schema::kDocumentTable, {{"序号", 3}, {"许可证号", "L3"}, {"项目档案号", "A3"}});
  const std::pair<QList<qint32>, QStringList> extracts[] = {{{1}, {"1"}}, {{3}, {"3"}}, {{1, 3}, {"1", "3"}}};
  for (const auto& [serials, rows] : extracts) {
    EXPECT_EQ(ExportToMdb(job(schema::kRegisterTable, serials), nullptr), serials.size());
    EXPECT_EQ(column(schema::kChangeTable, "申请序号"), rows);
    EXPECT_EQ(column(schema::kDocumentTable, "序号"), rows);
  }
  EXPECT_EQ(scripted.messages.texts().size(), 3) << scripted.messages.texts().join(u',').toStdString();
}

// A pending right goes out with the completed changes of its own, but without the fees, archive
// rows and documents that follow the right's type.
TEST_P(ExportToMdbTest, APendingRightBringsOnlyItsCompletedChanges) {
  data.insert(schema::kRegisterTable,
              {{"申请序号", 4}, {"项目类型", 20}, {"许可证号", "L4"}, {"项目档案号", "A4"}, {"矿山名称", "矿4"}});
  data.insert(schema::kChangeTable, {{"申请序号", 1}, {"项目类型", 1020}, {"项目档案号", "A4"}});
  data.insert(schema::kChangeTable, {{"申请序号", 2}, {"项目类型", 20}, {"项目档案号", "A4"}});
  data.insert(schema::kChangeTable, {{"申请序号", 3}, {"项目类型", 1020}, {"项目档案号", "A1"}});
  fee("L4", "A4", "2004", "甲");
  fee("L1", "A1", "2004", "乙");
  data.insert(schema::kArchiveTable, {{"申请序号", 8}, {"项目类型", 1010}, {"项目档案号", "A4"}});
  data.insert(schema::kDocumentTable, {{"序号", 1}, {"许可证号", "L4"}, {"项目档案号", "A4"}});
  data.insert(schema::kDocumentTable, {{"序号", 2}, {"许可证号", "L1"}, {"项目档案号", "A1"}});

  EXPECT_EQ(ExportToMdb(job(schema::kRegisterTable, {4, 1}), nullptr), 2);
  EXPECT_EQ(column(schema::kRegisterTable, "申请序号"), (QStringList{"1", "4"}));
  EXPECT_EQ(column(schema::kChangeTable, "申请序号"), (QStringList{"1", "3"}));
  EXPECT_EQ(column(schema::kUseFeeTable, "备注"), QStringList{"乙"});
  EXPECT_TRUE(column(schema::kArchiveTable, "申请序号").isEmpty());
  EXPECT_EQ(column(schema::kDocumentTable, "序号"), QStringList{"2"});
  if (data.conn().isFileDatabase()) {  // the register's connection is left as it was
    EXPECT_EQ(readValue(data.conn().scalar("pragma temp_store")).toInt(), 0);
  }
}

TEST_P(ExportToMdbTest, ArchiveRowsLandInTheRegisterTableAlone) {
  data.insert(schema::kArchiveTable, {{"申请序号", 5}, {"项目类型", 1010}, {"项目档案号", "A1"}});
  data.insert(schema::kChangeTable, {{"申请序号", 1}, {"项目类型", 1020}, {"项目档案号", "A1"}});
  EXPECT_EQ(ExportToMdb(job(schema::kArchiveTable, {5}), nullptr), 1);
  EXPECT_EQ(column(schema::kRegisterTable, "申请序号"), QStringList{"5"});
  EXPECT_TRUE(column(schema::kChangeTable, "申请序号").isEmpty());
  EXPECT_TRUE(column(schema::kArchiveTable, "申请序号").isEmpty());
}

TEST_P(ExportToMdbTest, NothingTickedWritesNothing) {
  EXPECT_EQ(ExportToMdb(job(schema::kRegisterTable, {}), nullptr), -1);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"没有选择输出记录！"});
  EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportToMdbTest, bothEngines(), engineParamName);

}  // namespace
