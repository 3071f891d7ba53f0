// The login over an ODBC data source on the PostgreSQL test server: a role of its own (upper case,
// as the login passes user names) whose password holds ";" and "}", with the registration tables in
// a schema of that role. Skipped without the test server.
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/OdbcEscape.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TemplateBuilder.h"
#include "common/core/helpers/RudIni.h"
#include "veltrane/shell/LoginService.h"

#include <QCoreApplication>

using namespace veltrane;

namespace {

class LoginOdbc : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    dsn = qEnvironmentVariable("MRR_TEST_DSN");
    if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
    role = QStringLiteral("SHELL_%1").arg(QCoreApplication::applicationPid());
    const db::DbResult opened =
        admin.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    dropRole();
    ASSERT_TRUE(admin.execute(QStringLiteral("create role \"%1\" login password '%2'").arg(role, password)).ok);
    ASSERT_TRUE(admin.execute(QStringLiteral("create schema \"%1\" authorization \"%1\"").arg(role)).ok);
    // The role's own schema comes first in its search path, so its tables are the ones it uses.
    db::Connection owner;
    ASSERT_TRUE(owner.openOdbc(dsn, role, password).ok);
    ASSERT_TRUE(db::createSchema(owner).ok);
    ASSERT_TRUE(owner.insertRow("数据库参数", {"版本号"}, {db::currentSchemaVersion()}).ok);
    ASSERT_TRUE(owner
                    .insertRow("参数表", {"发证机关", "许可证到期提示", "受理超期提示", "交款提示", "使用费"},
                               {"650000 新疆维吾尔自治区", true, false, false, "800"})
                    .ok);
    state->gIsODBC = true;
    state->gDSN = dsn;
    state->gMapLibFile = mapPath();
  }
  void TearDown() override {
    state.reset();
    if (admin.isOpen()) dropRole();
    ShellFixture::TearDown();
  }
  void dropRole() {
    admin.execute(QStringLiteral("drop schema if exists \"%1\" cascade").arg(role));
    admin.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
  }
  forms::LoginOutcome connect(const QString& password) {
    freshState();
    state->gIsODBC = true;
    state->gDSN = dsn;
    state->gMapLibFile = mapPath();
    LoginService service(*state, nullptr);
    answerFirstUseWithMinistry(service);
    // A complete rud.ini was read: first use is not due.
    writeRudIniComplete();
    service.Readini(iniPath());
    return service.Connect_DB(role, password);
  }
  void writeRudIniComplete() { ASSERT_TRUE(config::writeRudIni(iniPath(), {true, dsn, mapPath()}).ok()); }

  db::Connection admin;
  QString dsn;
  QString role;
  const QString password = QStringLiteral("p;w}d{x");
};

TEST_F(LoginOdbc, LogsInWithTheUsersOwnTables) {
  ASSERT_EQ(connect(password), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->gMainConn->engine(), db::Engine::Odbc);
  EXPECT_EQ(state->gUnitCode, "650000 新疆维吾尔自治区");
  EXPECT_EQ(state->gUseFeeRate, "800");
  EXPECT_TRUE(state->gRemindExpiry);
  EXPECT_FALSE(state->gRemindOverdue);
  EXPECT_EQ(state->gDBCheckResult, 0);
  EXPECT_TRUE(state->gDBUpgraded);
  EXPECT_EQ(firstUses, 0);
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(LoginOdbc, APasswordCannotAddAttributesToTheConnection) {
  // Without escaping, "wrong;PWD=<right>" would log in with the right password.
  EXPECT_EQ(connect(QStringLiteral("wrong;PWD=") + password), forms::LoginOutcome::BadCredentials);
  EXPECT_EQ(connect(QStringLiteral("wrong")), forms::LoginOutcome::BadCredentials);
  EXPECT_FALSE(messages.texts().join('\n').contains(password));
}

}  // namespace

namespace {

TEST(OdbcEscape, PasswordsAndUserNames) {
  const std::pair<const char*, const char*> passwords[] = {{"", ""},          {"plain", "plain"}, {"a;b", "{a;b}"},
                                                           {"a}b", "{a}}b}"}, {"{x}", "{{x}}}"},  {" lead", "{ lead}"},
                                                           {"a=b", "a=b"}};
  for (const auto& [password, value] : passwords)
    EXPECT_EQ(db::odbcPasswordValue(password), QString(value)) << password;
  EXPECT_EQ(db::odbcUserValue("CLERK"), QString("CLERK"));
  EXPECT_FALSE(db::odbcUserValue("A;PWD=x"));
  EXPECT_FALSE(db::odbcUserValue("{A}"));
}

}  // namespace
