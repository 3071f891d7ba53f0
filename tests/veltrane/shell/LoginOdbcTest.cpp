// The login over an ODBC data source on the PostgreSQL test server (OdbcLoginFixture): the user's own
// tables, a password that cannot add attributes to the connection, and a map library kept in a schema
// of the server database. Skipped without the test server.
#include "tests/veltrane/shell/OdbcLoginFixture.h"

#include "common/core/db/OdbcEscape.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>

namespace {

using LoginOdbc = OdbcLoginFixture;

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

// A role without a right on a table the work needs is stopped before the login reads anything, the
// table named, instead of going on to fail at its first read ("Error # ... LogON.Get_SysParm").
TEST_F(LoginOdbc, ARoleWithoutARightOnATableIsStoppedWithTheTableNamed) {
  const struct {
    const char* right;
    QString said;
  } cases[] = {
      {"select on 参数表", QStringLiteral("用户【%1】没有读取数据表【参数表】的权限，不能登录！").arg(role)},
      {"delete on 采矿申请登记",
       QStringLiteral("用户【%1】没有修改数据表【采矿申请登记】的权限，不能登录！").arg(role)},
      {"update on 参数表", QStringLiteral("用户【%1】没有修改数据表【参数表】的权限，不能登录！").arg(role)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    const QString right =
        QString::fromUtf8(c.right).replace(QStringLiteral(" on "), QStringLiteral(" on \"%1\".").arg(role));
    ASSERT_TRUE(admin.execute(QStringLiteral("revoke %1 from \"%2\"").arg(right, role)).ok);
    messages.shown.clear();
    EXPECT_EQ(connect(password), forms::LoginOutcome::Refused);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().first().section(QStringLiteral("\r\n"), 0, 0), c.said)
        << messages.texts().join('\n').toStdString();
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(state->gMainConn->isOpen());
    ASSERT_TRUE(admin.execute(QStringLiteral("grant %1 to \"%2\"").arg(right, role)).ok);
  }
  messages.shown.clear();
  EXPECT_EQ(connect(password), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
}

// A server library in a database without PostGIS cannot be used: the login says so.
TEST_F(LoginOdbc, ADatabaseWithoutPostgisIsNamedForAServerLibrary) {
  db::Connection province;
  ASSERT_TRUE(province
                  .openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"),
                            qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"), qEnvironmentVariable("MRR_TEST_PROVINCE_DB"))
                  .ok);
  const QString said =
      mapengine::MapLibrary::accessProblem(mapengine::ServerLocation::at(QStringLiteral("public"), province), role);
  EXPECT_TRUE(said.contains(QStringLiteral("PostGIS"))) << said.toStdString();
  EXPECT_EQ(mapengine::MapLibrary::accessProblem(mapengine::ServerLocation::at(QStringLiteral("public"), admin), role),
            QString());
}

// A library in a schema of the test's own, made by the role (the test server has PostGIS).
class LoginServerLibrary : public OdbcLoginFixture {
 protected:
  void SetUp() override {
    OdbcLoginFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    schema = QStringLiteral("maplib_%1").arg(QCoreApplication::applicationPid());
    mapLibrary = QStringLiteral("odbc:") + schema;
    dropSchema();
  }
  void TearDown() override {
    state.reset();
    if (admin.isOpen()) dropSchema();
    OdbcLoginFixture::TearDown();
  }
  void dropSchema() {
    admin.execute(QStringLiteral("drop schema if exists %1 cascade").arg(db::quoteName(schema)));
    changeDatabaseRights(admin,
                         QStringLiteral("revoke create on database %1 from %2").arg(database(), db::quoteName(role)));
  }
  QString database() { return db::quoteName(admin.scalar(QStringLiteral("select current_database()"))->toString()); }
  QString schema;
};

TEST_F(LoginServerLibrary, ALibraryThatIsNotThereIsNamedByItsSchema) {
  EXPECT_EQ(connect(password), forms::LoginOutcome::Refused);
  EXPECT_EQ(messages.texts(),
            QStringList{"服务器图库" + schema + "打开失败! \r\n请确认服务器图库已创立！并正确设置服务器图库名称。"});
  EXPECT_FALSE(state->gMainConn->isOpen());
}

TEST_F(LoginServerLibrary, OpensThroughTheRegistersConnectionAndReadsItsAttributeTablesUnchanged) {
  ASSERT_TRUE(admin.execute(QStringLiteral("create extension if not exists postgis")).ok);
  ASSERT_TRUE(changeDatabaseRights(
                  admin, QStringLiteral("grant create on database %1 to %2").arg(database(), db::quoteName(role)))
                  .ok);
  {
    db::Connection owner;
    ASSERT_TRUE(owner.openOdbc(dsn, role, password).ok);
    const db::ReadResult<mapengine::MapError> made =
        mapengine::MapLibrary::createEmpty(mapengine::ServerLocation::at(schema, owner));
    ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    ASSERT_EQ(*made, mapengine::MapError::None);
  }
  ASSERT_EQ(connect(password), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->oSpaDB.path(), mapengine::ServerLocation::of(schema));
  EXPECT_TRUE(state->gMapDBPath.isEmpty());
  // The library's attribute table 采矿申请登记 and the register's table of that name: each connection
  // reads its own, the attribute database's without naming the schema.
  ASSERT_TRUE(state->gMapDB && state->gMapDB->isOpen());
  EXPECT_EQ(state->gMapDB->engine(), db::Engine::Odbc);
  const auto attributes = state->gMapDB->query(QStringLiteral("select * from 采矿申请登记"));
  ASSERT_TRUE(attributes.ok()) << attributes.error().message.toStdString();
  EXPECT_EQ(attributes.fields().count(), 2);
  EXPECT_GE(attributes.fields().indexOf("OID"), 0);
  EXPECT_GE(attributes.fields().indexOf("申请序号"), 0);
  // As the map window reads a figure's row: the program names the column OID unquoted.
  const auto byOid = state->gMapDB->query(QStringLiteral("select * from 采矿申请登记 where OID=?"), {1});
  EXPECT_TRUE(byOid.ok()) << byOid.error().message.toStdString();
  const auto registered = state->gMainConn->query(QStringLiteral("select * from 采矿申请登记"));
  ASSERT_TRUE(registered.ok());
  EXPECT_GT(registered.fields().names().size(), 2);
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
