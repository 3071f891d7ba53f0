/*
 * Builds a PostgreSQL role with a schema of its own and runs logins against it. SetUp creates both
 * over the administrator's connection, then fills the tables over a second connection opened as
 * the role, so that they land in the role's schema. Each connect starts from a fresh state and a
 * newly written ini file and hands the outcome back to the test. TearDown needs the
 * administrator's connection still open to remove schema and role.
 */
#include "tests/veltrane/shell/OdbcLoginFixture.h"

#include "common/core/db/Schema.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TemplateBuilder.h"
#include "common/core/helpers/RudIni.h"
#include "veltrane/shell/LoginService.h"

#include <QCoreApplication>

void OdbcLoginFixture::SetUp() {
  ShellFixture::SetUp();
  dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
  role = QStringLiteral("SHELL_%1").arg(QCoreApplication::applicationPid());
  const db::DbResult opened =
      admin.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  ASSERT_TRUE(opened.ok) << opened.message.toStdString();
  // Process ids come round again, so an earlier run may have left a role of this name.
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
  mapLibrary = mapPath();
  state->gIsODBC = true;
  state->gDSN = dsn;
  state->gMapLibFile = mapLibrary;
}

void OdbcLoginFixture::TearDown() {
  state.reset();
  // A skipped test never opened this connection.
  if (admin.isOpen()) dropRole();
  ShellFixture::TearDown();
}

// The schema goes first, because PostgreSQL won't drop a role that still owns objects.
void OdbcLoginFixture::dropRole() {
  admin.execute(QStringLiteral("drop schema if exists \"%1\" cascade").arg(role));
  admin.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
}

forms::LoginOutcome OdbcLoginFixture::connect(const QString& password) {
  freshState();
  state->gIsODBC = true;
  state->gDSN = dsn;
  state->gMapLibFile = mapLibrary;
  veltrane::LoginService service(*state, nullptr);
  answerFirstUseWithMinistry(service);
  // A complete rud.ini was read: first use is not due.
  writeRudIniComplete();
  // Must come before Connect_DB, which relies on the settings read here.
  service.Readini(iniPath());
  return service.Connect_DB(role, password);
}

QString OdbcLoginFixture::roleTable(const QString& table) const {
  return QStringLiteral("\"%1\".%2").arg(role, table);
}

void OdbcLoginFixture::writeRudIniComplete() {
  ASSERT_TRUE(config::writeRudIni(iniPath(), {true, dsn, mapLibrary}).ok());
}
