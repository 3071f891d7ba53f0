// The tool's login over an ODBC data source on the PostgreSQL test server: a role of its own with
// the registration tables in its schema; and the tool's session while that server restarts. Skipped
// without the test server.
#include "VeridaneFixture.h"

#include "common/core/db/Schema.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TemplateBuilder.h"
#include "support/Reads.h"
#include "support/TestServer.h"
#include "veridane/shell/VeridaneLogin.h"

#include <QCoreApplication>

using namespace veridane;

namespace {

class VeridaneLoginOdbc : public VeridaneFixture {
 protected:
  void SetUp() override {
    VeridaneFixture::SetUp();
    dsn = qEnvironmentVariable("MRR_TEST_DSN");
    if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
    role = QStringLiteral("VERIDANE_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(
        admin.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"))
            .ok);
    dropRole();
    ASSERT_TRUE(admin.execute(QStringLiteral("create role \"%1\" login password '%2'").arg(role, password)).ok);
    ASSERT_TRUE(admin.execute(QStringLiteral("create schema \"%1\" authorization \"%1\"").arg(role)).ok);
    ASSERT_TRUE(owner.openOdbc(dsn, role, password).ok);
    ASSERT_TRUE(db::createSchema(owner).ok);
    ASSERT_TRUE(owner.insertRow("数据库参数", {"版本号"}, {db::currentSchemaVersion()}).ok);
    ASSERT_TRUE(owner.insertRow("参数表", {"发证机关"}, {"650000 新疆维吾尔自治区"}).ok);
  }
  void TearDown() override {
    owner.close();
    if (admin.isOpen()) dropRole();
    VeridaneFixture::TearDown();
  }
  void dropRole() {
    admin.execute(QStringLiteral("drop schema if exists \"%1\" cascade").arg(role));
    admin.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
  }
  forms::LoginOutcome login() {
    state->gIsODBC = true;
    state->gDSN = dsn;
    VeridaneLogin service(*state, nullptr);
    return service.Login_Database(role, password);
  }

  db::Connection admin;
  db::Connection owner;
  QString dsn;
  QString role;
  const QString password = QStringLiteral("p;w}d{x");
};

TEST_F(VeridaneLoginOdbc, LogsInOnTheServer) {
  ASSERT_EQ(login(), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->gMainConn->engine(), db::Engine::Odbc);
  EXPECT_EQ(state->gUnitCode, "650000 新疆维吾尔自治区");
  EXPECT_TRUE(state->gTableList.contains("采矿申请登记"));
}

TEST_F(VeridaneLoginOdbc, AnOlderStructureOnTheServerIsRefused) {
  // The server's shared schema keeps a 数据库参数 visible, so the older structure is a lower version.
  ASSERT_TRUE(owner.execute("update 数据库参数 set 版本号='CK1.0'").ok);
  EXPECT_EQ(login(), forms::LoginOutcome::Refused);
  EXPECT_TRUE(messages.texts().contains("当前操作数据库对象为老版本，请进行数据库升级！"))
      << messages.texts().join('\n').toStdString();
  EXPECT_FALSE(state->gMainConn->isOpen());
}

// The tool's session goes on after its server restarts: the first read afterwards goes through, a
// write while the server is down fails saying so in Chinese, and the same write succeeds once the
// server is back. It stops the shared test server, so ctest runs it alone.
class VeridaneServerRestartTest : public VeridaneLoginOdbc {
 protected:
  void SetUp() override {
    if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    VeridaneLoginOdbc::SetUp();
  }
};

TEST_F(VeridaneServerRestartTest, TheSessionWorksOnOnceTheServerIsBack) {
  ASSERT_EQ(login(), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  db::Connection& session = *state->gMainConn;
  ASSERT_TRUE(restartTestServer());
  VeridaneLogin service(*state, nullptr);
  state->gUnitCode.clear();
  EXPECT_EQ(service.Get_SysParm(), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->gUnitCode, "650000 新疆维吾尔自治区");

  const QString update = QStringLiteral("update 参数表 set 发证机关='650100 乌鲁木齐市'");
  {
    ServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    const db::DbResult refused = session.execute(update);
    EXPECT_TRUE(refused.connectionLost);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("与数据库服务器的连接已中断")))
        << refused.message.toStdString();
    ASSERT_TRUE(outage.start());
  }
  EXPECT_TRUE(session.execute(update));
  EXPECT_EQ(readValue(owner.scalar(QStringLiteral("select 发证机关 from 参数表"))).toString(), "650100 乌鲁木齐市");
}

}  // namespace
