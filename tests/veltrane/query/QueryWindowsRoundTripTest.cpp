// A right's way through both query windows on each engine: the record picker lists it and returns
// it, writes its submission file, which the new-registration reader reads back; the database query
// screen lists it and writes an extract database that opens as a register with the right's rows.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "veltrane/query/dataQuery.h"
#include "veltrane/query/dataQuery1.h"
#include "veltrane/registration/caselogic/SubmitReader.h"

#include <QPushButton>

using namespace query;

namespace {

const QString kCoords = QStringLiteral(
    "1,4,1,3100000,38500000,2,3100000,38501000,3,3101000,38501000,4,3101000,"
    "38500000,850,600,1号,1,");

class QueryWindowsRoundTripTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    // The program folder's empty template, apart from the test's register (on SQLite a copy of it).
    ASSERT_TRUE(programFolder.copyStaged(QStringLiteral("采矿权.SYS")));
    ASSERT_TRUE(programFolder.copyStaged(QStringLiteral("ABIT.SYS")));
    data.insert(schema::kRegisterTable, {{"申请序号", 5},
                                         {"项目类型", 1010},
                                         {"许可证号", "1100000510005"},
                                         {"项目档案号", "A5"},
                                         {"申请人", "金山矿业公司"},
                                         {"矿山名称", "金山金矿"},
                                         {"矿石品位", "金 5 克/吨\r\n银 20 克/吨"},
                                         {"区域坐标", kCoords},
                                         {"受理日期", QDate(2004, 3, 5)}});
    data.insert(schema::kRegisterTable, {{"申请序号", 6}, {"项目类型", 10}, {"矿山名称", "待批矿"}});
    data.insert(schema::kUseFeeTable, {{"许可证号", "1100000510005"}, {"项目档案号", "A5"}, {"缴费年度", "2004"}});
    environment.connection = &data.conn();
    environment.chooseSaveFile = [this](QWidget*, OutFormat) { return path; };
    environment.chooseFormat = [this](QWidget*, bool) { return format; };
  }
  /// The grid row of a window's result whose last column holds the serial; 0 when none does.
  static int rowOf(const ResultTable& table, qint32 serial) {
    for (int row = 1; row < table.rows(); ++row)
      if (table.cell(row, table.columns() - 1).trimmed().toInt() == serial) return row;
    return 0;
  }

  TempProgramFolder programFolder;
  QueryEnvironment environment;
  OutFormat format = OutFormat::Submission;
  QString path;
};

TEST_P(QueryWindowsRoundTripTest, ARightGoesThroughPickerSubmissionFileAndExtract) {
  dataQuery picker(environment, schema::kRegisterTable);
  picker.firstListing();
  ASSERT_EQ(picker.table().rows(), 2);  // the pending application is no completed case
  picker.table().toggleTicks(1, 1);
  picker.Command1(2)->click();
  EXPECT_EQ(picker.selection().serials, QList<qint32>{5});

  dataQuery writer(environment, schema::kRegisterTable);
  writer.firstListing();
  writer.table().toggleTicks(1, 1);
  path = programFolder.filePath("right.txt");
  writer.Command1(1)->click();
  EXPECT_EQ(scripted.messages.texts().last(), "文件输出完成！");
  registration::SubmitContext context;
  context.useFeeRate = "100";
  const forms::SubmitOutcome read = registration::Readfile(data.conn(), path, context);
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  const db::Recordset back = readRows(data.conn().query("select * from 采矿申请登记 where 申请序号=?", {read.serial}));
  ASSERT_EQ(back.rowCount(), 1);
  EXPECT_EQ(back.at(0).text("矿山名称"), "金山金矿");
  EXPECT_EQ(back.at(0).text("矿石品位"), "金 5 克/吨\r\n银 20 克/吨");
  EXPECT_EQ(back.at(0).text("区域坐标"), kCoords);

  dataQuery1 screen(environment);
  screen.Command1(0)->click();
  const int row = rowOf(screen.table(), 5);
  ASSERT_GT(row, 0);
  EXPECT_EQ(screen.table().rows(), 4);  // every row of the table, the read-back one too
  screen.table().toggleTicks(row, row);
  format = OutFormat::Database;
  path = programFolder.filePath("extract.mdb");
  screen.Command1(4)->click();
  EXPECT_EQ(scripted.messages.texts().last(), " 1条选定记录及相关记录输出完成！");

  db::Connection extract;
  ASSERT_TRUE(extract.openFile(path));
  EXPECT_EQ(readValue(extract.scalar("select 版本号 from 数据库参数")).toString(), db::currentSchemaVersion());
  const db::Recordset rights = readRows(extract.query("select 申请序号, 矿山名称, 区域坐标 from 采矿申请登记"));
  ASSERT_EQ(rights.rowCount(), 1);
  EXPECT_EQ(rights.at(0).text("矿山名称"), "金山金矿");
  EXPECT_EQ(rights.at(0).text("区域坐标"), kCoords);
  EXPECT_EQ(readValue(extract.scalar("select count(*) from 采矿权缴费 where 项目档案号='A5'")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryWindowsRoundTripTest, bothEngines(), engineParamName);

}  // namespace
