// The check run end to end on a register of the test's own, on SQLite and on the PostgreSQL test
// server: the list query, the ticked rows, the per-record queries with their values bound, and the
// result texts from the shipped catalogue.
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"

#include "common/core/db/SchemaSql.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/CheckRun.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace checks;

namespace {

class CheckRunTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys")));
    ASSERT_TRUE(Load_Check_Para(checks, folder.path()).ok);
    if (GetParam() == TestEngine::SQLite) {
      TestDatabase opened = openTestDatabase(TestEngine::SQLite, dir);
      conn = std::move(opened.connection);
    } else {
      openServerSchema();
      if (!conn) return;
    }
    ASSERT_TRUE(db::createSchema(*conn).ok);
  }
  void TearDown() override {
    conn.reset();
    if (admin.isOpen()) {
      admin.execute(QStringLiteral("drop schema if exists \"%1\" cascade").arg(role));
      admin.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
    }
  }
  // A role with a schema of its own on the test server, so that the register tables are private.
  void openServerSchema() {
    const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
    if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
    role = QStringLiteral("CHECKRUN_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(
        admin.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"))
            .ok);
    admin.execute(QStringLiteral("drop schema if exists \"%1\" cascade").arg(role));
    admin.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
    ASSERT_TRUE(admin.execute(QStringLiteral("create role \"%1\" login password 'pw'").arg(role)).ok);
    ASSERT_TRUE(admin.execute(QStringLiteral("create schema \"%1\" authorization \"%1\"").arg(role)).ok);
    conn = std::make_unique<db::Connection>();
    ASSERT_TRUE(conn->openOdbc(dsn, role, QStringLiteral("pw")).ok);
  }
  void addRight(int serial, const QString& licence, const QString& name) {
    ASSERT_TRUE(conn->insertRow("采矿申请登记",
                                {"申请序号", "许可证号", "项目档案号", "项目类型", "矿山名称", "申请人"},
                                {serial, licence, licence, 1010, name, QStringLiteral("某公司")})
                    .ok);
  }
  // The list filled by the list query, every row ticked.
  void fillAndTick(const CheckPara& para) {
    list.setKind(para.registerKind);
    query = projectListQuery(para, QStringLiteral("110100 某局"));
    ASSERT_TRUE(conn->forEachRow(query.sql, query.params,
                                 [&](const db::Record& r) {
                                   list.appendRecord(r, ",", para.cutOffDate, [](const QString&) { return QString(); });
                                   return true;
                                 })
                    .ok);
    for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, true);
  }

  TempProgramFolder folder;
  QTemporaryDir dir;
  CheckState checks;
  db::Connection admin;
  QString role;
  std::unique_ptr<db::Connection> conn;
  CheckList list;
  BoundSql query;
};

}  // namespace

TEST_P(CheckRunTest, ChecksTheTickedRowsWithTheirValuesBound) {
  addRight(1, "1101000110001", "O'Brien矿");
  addRight(2, "1101000110001", "乙矿");
  addRight(3, "1101000110003", "乙矿");
  ShellSession session;
  DbCheckLookups lookups(*conn, session);
  CheckPara para;
  para.registerKind = 1;
  para.cutOffDate = QDate(2020, 1, 1);
  fillAndTick(para);
  ASSERT_EQ(list.rowCount(), 3);
  const RecordCheckContext context{checks.gErrEnabled, para, lookups};
  QStringList failures;
  CheckRunHooks hooks;
  hooks.failed = [&](const db::DbResult& f, const QString& source) { failures << source + ": " + f.message; };
  ASSERT_TRUE(Run_Checks(*conn, query, list, context, checks.gErrCatalog, hooks).ok);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

  // Rows 0 and 1 share the licence: both show the first record's results (the apostrophe name).
  EXPECT_EQ(list.row(0).mid(1, 3), list.row(1).mid(1, 3));
  EXPECT_EQ(list.cell(0, 16), "许可证号[0204]") << list.cell(0, 16).toStdString();
  EXPECT_EQ(list.cell(1, 16), list.cell(0, 16));
  // Row 2's name is held twice in the register.
  EXPECT_EQ(list.cell(2, 16), "矿山名称[0502]") << list.cell(2, 16).toStdString();
  EXPECT_TRUE(list.cell(0, 13).startsWith("经济类型[0701]")) << list.cell(0, 13).toStdString();
}

TEST_P(CheckRunTest, ARowWhoseRecordIsGoneKeepsItsCells) {
  addRight(1, "1101000110001", "甲矿");
  ShellSession session;
  DbCheckLookups lookups(*conn, session);
  CheckPara para;
  para.registerKind = 1;
  fillAndTick(para);
  ASSERT_TRUE(conn->execute("delete from 采矿申请登记").ok);
  list.setCell(0, 13, "earlier");
  const RecordCheckContext context{checks.gErrEnabled, para, lookups};
  int done = 0;
  CheckRunHooks hooks;
  hooks.progress = [&](int n) { done = n; };
  ASSERT_TRUE(Run_Checks(*conn, query, list, context, checks.gErrCatalog, hooks).ok);
  EXPECT_EQ(list.cell(0, 13), "earlier");
  EXPECT_EQ(done, 1);
}

TEST_P(CheckRunTest, FiltersSelectByBoundValues) {
  addRight(1, "1101000110001", "甲矿");
  addRight(2, "1101000120002", "乙矿");
  ASSERT_TRUE(conn->execute("update 采矿申请登记 set 地址=?, 签发时间=? where 申请序号=1",
                            {QStringLiteral("x' or '1'='1"), QDate(2004, 12, 31)})
                  .ok);
  ASSERT_TRUE(conn->execute("update 采矿申请登记 set 项目类型=1020, 地址='北路', 签发时间=? where 申请序号=2",
                            {QDate(2005, 1, 9)})
                  .ok);
  struct Case {
    const char* item;
    const char* relation;
    QString value1, value2;
    QStringList serials;
  } cases[] = {
      {"地址", "等于", "x' or '1'='1", {}, {"1"}},
      {"地址", "包含", "'1'", {}, {"1"}},
      {"地址", "包含", "路", {}, {"2"}},
      {"项目类型", "等于", "2", {}, {"2"}},
      {"项目类型", "不等于", "2", {}, {"1"}},
      {"签发时间", "小于", "2005-1-9", {}, {"1"}},
      {"签发时间", "介于", "2004/12/31", "2005/1/9", {"1", "2"}},
  };
  for (const Case& c : cases) {
    CheckPara para;
    para.registerKind = 1;
    para.filterItem = QString::fromUtf8(c.item);
    para.filterRelation = QString::fromUtf8(c.relation);
    para.filterValue1 = c.value1;
    para.filterValue2 = c.value2;
    fillAndTick(para);
    QStringList serials;
    for (int r = 0; r < list.rowCount(); ++r) serials << list.cell(r, 4);
    EXPECT_EQ(serials, c.serials) << c.item << ' ' << c.relation << ' ' << c.value1.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckRunTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });
