/*
 * Checks how the report database is named, which tables and fields go into it, and what a full run
 * writes, logs and warns about. Naming and parameter rules are tested as plain functions. The run
 * tests fill the fixture's connection as the source, write a report file from the template and
 * reopen that file to read it. The source is either SQLite or PostgreSQL, while the report is a
 * file in both cases.
 */
#include "ReportFixture.h"

#include "veridane/report/ReportDatabase.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/upgrade/RunDisplay.h"
#include "support/Reads.h"

#include <QDir>

using namespace veridane;

using namespace reporttest;

namespace {

// The name takes the first two characters of the unit text and the date as two-digit year, month
// and day: 450000 on 15 March 2007 gives ck45(070315). An empty unit leaves the digits out and is
// no error.
TEST(ReportFileTest, NameCarriesTheAuthorityDigitsAndTheDateInParentheses) {
  struct Case {
    const char* unit;
    QDate day;
    const char* name;
  } cases[] = {
      {"450000 某市国土资源局", QDate(2007, 3, 15), "ck45(070315).mdb"},
      {"110105 朝阳区", QDate(2012, 11, 2), "ck11(121102).mdb"},
      {"", QDate(2007, 3, 15), "ck(070315).mdb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportDatabase::reportFileName(QString::fromUtf8(c.unit), c.day), QString::fromUtf8(c.name));
}

TEST(ReportFileTest, FolderIsMadeInTheProgramFolderAndKeptWhenPresent) {
  QTemporaryDir program;
  const QString folder = ReportDatabase::reportFolder(program.path());
  EXPECT_EQ(folder, QDir(program.path()).filePath(QStringLiteral("上报数据")));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  QFile kept(QDir(folder).filePath(QStringLiteral("old.mdb")));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.close();
  // The second call finds the folder in place and must return the same path without clearing out
  // what is in it.
  EXPECT_EQ(ReportDatabase::reportFolder(program.path()), folder);
  EXPECT_TRUE(kept.exists());
}

TEST(ReportParamsTest, TablesAndLeftOutFieldsFollowTheRows) {
  // With no rows there is nothing to restrict the report, so data tables are admitted and no field
  // is left out. The tables refused below are refused even then.
  const ReportParams none;
  EXPECT_TRUE(none.Is_Report_Table(schema::kRegisterTable));
  EXPECT_FALSE(none.Is_Report_Table(schema::kMineralCodeTable));
  EXPECT_FALSE(none.Is_Report_Table(QStringLiteral("新旧图幅对照表")));
  EXPECT_FALSE(none.Is_Report_Table(QStringLiteral("登记 查询")));
  EXPECT_FALSE(none.Is_Field_Left_Out(schema::kRegisterTable, QStringLiteral("审查人")));

  // Once there are rows, only a table named by one is admitted. The register is named twice on
  // purpose, to show that its second row has no effect on fields.
  const ReportParams rows({{schema::kRegisterTable, QStringLiteral("审查人意见"), {}},
                           {schema::kRegisterTable, QStringLiteral("矿山名称"), {}},
                           {schema::kArchiveTable, {}, {}}});
  EXPECT_TRUE(rows.Is_Report_Table(schema::kArchiveTable));
  EXPECT_FALSE(rows.Is_Report_Table(schema::kChangeTable));
  // The first row naming the table decides, and a name inside its text counts.
  EXPECT_TRUE(rows.Is_Field_Left_Out(schema::kRegisterTable, QStringLiteral("审查人意见")));
  EXPECT_TRUE(rows.Is_Field_Left_Out(schema::kRegisterTable, QStringLiteral("审查人")));
  // 矿山名称 is only in the register's second row. The search stops at the first, whose text 审查人意见
  // does not contain it, so the field is kept.
  EXPECT_FALSE(rows.Is_Field_Left_Out(schema::kRegisterTable, QStringLiteral("矿山名称")));
}

class ReportRunTest : public ReportFixture {
 protected:
  // Writes one report and leaves the reading connection open on it. The first callback replaces
  // the log and the second appends to it, so the text starts afresh when a run sets it.
  bool write(const ReportParams& params) {
    upgrade::SilentDisplay display;
    ReportDatabase report(
        *conn, params, display, [this](const QString& t) { log = t; }, [this](const QString& t) { log += t; });
    const bool ok = report.Write_Report_DB(templatePath(), reportPath());
    // A second write in the same test finds the connection still open on the earlier report;
    // closing it makes the checks read the new file.
    if (reportConn.isOpen()) reportConn.close();
    // A failed run may leave no file, so the connection is opened only when there is one to read.
    if (QFileInfo::exists(reportPath())) {
      EXPECT_TRUE(reportConn.openFile(reportPath()).ok);
    }
    return ok;
  }
  QString reportPath() const { return folder.filePath(QStringLiteral("ck45(070315).mdb")); }
  // The licence is built from the serial, so serial 1 gives C450000200701 and different serials
  // never share a licence. Leaving out the issue date stores null.
  void addRight(int serial, const QString& name, int mineral, const QVariant& issued = {}) {
    insert(*conn, schema::kRegisterTable,
           {"申请序号", "许可证号", "矿山名称", "开采主矿种", "审查人意见", "审查人", "签发时间"},
           {serial, QStringLiteral("C45000020070%1").arg(serial), name, mineral, QStringLiteral("同意"),
            QStringLiteral("张三"), issued});
  }

  QString log;
  db::Connection reportConn;
};

TEST_P(ReportRunTest, CopiesTheAdmittedTablesWithoutTheLeftOutFields) {
  addRight(1, QStringLiteral("东山铁矿"), 1001);
  // This row must not arrive: the parameters name only the register, so the report's change table
  // stays as empty as the template's.
  insert(*conn, schema::kChangeTable, {"申请序号", "许可证号"}, {5, QStringLiteral("C4500002007010")});
  // The condition 1=0 would let no row through, so the single register row found below shows that
  // it has no effect.
  const ReportParams params({{schema::kRegisterTable, QStringLiteral("审查人意见"), QStringLiteral("1=0")}});
  ASSERT_TRUE(write(params));
  EXPECT_TRUE(messages.messages.shown.isEmpty());
  // 审查人 occurs inside 审查人意见: both stay out; the condition is not applied.
  const db::Recordset rows = readRows(reportConn.query(QStringLiteral("select * from ") + schema::kRegisterTable));
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.at(0).text(QStringLiteral("矿山名称")), QStringLiteral("东山铁矿"));
  EXPECT_TRUE(rows.at(0).isNull(QStringLiteral("审查人意见")));
  EXPECT_TRUE(rows.at(0).isNull(QStringLiteral("审查人")));
  // A table no row names keeps what the template holds.
  EXPECT_EQ(count(reportConn, schema::kChangeTable), 0);
  EXPECT_TRUE(log.startsWith(QStringLiteral("形成上报数据库文件...\r\n\r\n导出【采矿申请登记】表...1条记录\r\n")));
  EXPECT_TRUE(log.endsWith(QStringLiteral("形成本次上报采矿权数据库。\r\n   文件名【") +
                           QDir::toNativeSeparators(reportPath()) + QStringLiteral("】\r\n")));
}

TEST_P(ReportRunTest, WithoutParametersEveryTableButTheCodeTablesIsCopied) {
  addRight(1, QStringLiteral("东山铁矿"), 1001);
  insert(*conn, schema::kChangeTable, {"申请序号", "许可证号"}, {5, QStringLiteral("C4500002007010")});
  // An extra source row that would change the count if the code table were copied. The report's
  // count is compared with the template's own, so the test does not depend on how many rows the
  // template holds.
  insert(*conn, schema::kGlossaryTable, {"类别", "代码", "名称"}, {1, 1, QStringLiteral("国有")});
  ASSERT_TRUE(write(ReportParams()));
  EXPECT_EQ(count(reportConn, schema::kChangeTable), 1);
  EXPECT_EQ(readValue(reportConn.scalar(QStringLiteral("select 审查人 from ") + schema::kRegisterTable)).toString(),
            QStringLiteral("张三"));
  // The code tables keep the template's rows.
  db::Connection templ;
  ASSERT_TRUE(templ.openFile(templatePath()).ok);
  EXPECT_EQ(count(reportConn, schema::kGlossaryTable), count(templ, schema::kGlossaryTable));
}

TEST_P(ReportRunTest, DatesOfTheYearsOneHundredToOneThousandArriveAsNull) {
  // Year 203 lies in the range that is turned into null; 2005 must pass unchanged, and the third
  // right checks that a missing date stays missing.
  addRight(1, QStringLiteral("甲矿"), 1001, QDate(203, 5, 1));
  addRight(2, QStringLiteral("乙矿"), 1001, QDate(2005, 5, 1));
  addRight(3, QStringLiteral("丙矿"), 1001);
  ASSERT_TRUE(write(ReportParams()));
  const auto issued = [&](int serial) {
    return readRows(reportConn.query(QStringLiteral("select 签发时间 from ") + schema::kRegisterTable +
                                         QStringLiteral(" where 申请序号=?"),
                                     {serial}))
        .at(0)
        .date(QStringLiteral("签发时间"));
  };
  EXPECT_FALSE(issued(1).isValid());
  EXPECT_EQ(issued(2), QDate(2005, 5, 1));
  EXPECT_FALSE(issued(3).isValid());
}

TEST_P(ReportRunTest, RadioactiveRecordsWarnOnce) {
  struct Case {
    const char* name;
    int mineral;
    bool warned;
  } cases[] = {{"东山铁矿", 1001, false}, {"某铀矿", 1001, true}, {"西山矿", 12712, true}};
  // Either sign is enough: 某铀矿 warns by its name with an ordinary mineral code, 西山矿 by its code
  // with an ordinary name.
  for (const Case& c : cases) {
    // The cases share one source, so the previous right has to go, or a radioactive one would
    // still cause the warning for a later case.
    conn->execute(QStringLiteral("delete from ") + schema::kRegisterTable);
    addRight(1, QString::fromUtf8(c.name), c.mineral);
    messages.messages.shown.clear();
    ASSERT_TRUE(write(ReportParams()));
    EXPECT_EQ(messages.messages.texts().count(QStringLiteral("导出的数据库中有放射性矿产数据，请注意保密！")),
              c.warned ? 1 : 0)
        << c.name;
  }
}

TEST_P(ReportRunTest, ASecondRunReplacesTheFirstReport) {
  addRight(1, QStringLiteral("东山铁矿"), 1001);
  ASSERT_TRUE(write(ReportParams()));
  // The source now holds only the second right. Had the run added to the old report, two rows
  // would be found below instead of one.
  conn->execute(QStringLiteral("delete from ") + schema::kRegisterTable);
  addRight(2, QStringLiteral("西山铁矿"), 1001);
  ASSERT_TRUE(write(ReportParams()));
  EXPECT_EQ(count(reportConn, schema::kRegisterTable), 1);
  EXPECT_EQ(readValue(reportConn.scalar(QStringLiteral("select 申请序号 from ") + schema::kRegisterTable)).toInt(), 2);
}

TEST_P(ReportRunTest, ASourceLackingATemplateFieldStopsWithTheFormatMessage) {
  // The template still has this column, so the source no longer matches it and the copy cannot be
  // completed for this table.
  ASSERT_TRUE(conn->execute(QStringLiteral("alter table ") + schema::kCancellationTable +
                            QStringLiteral(" drop column 许可证号"))
                  .ok);
  ASSERT_FALSE(write(ReportParams()));
  EXPECT_TRUE(messages.messages.texts().contains(QStringLiteral("数据库与矿业权数据库格式不符...")));
  // The tables before it are in the report.
  EXPECT_TRUE(log.contains(QStringLiteral("导出【采矿注销登记】表...")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportRunTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
