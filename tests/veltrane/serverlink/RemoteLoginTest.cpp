// The server dialog's logins: a database file or the test server's second database, the table
// listing, and the link left after each outcome.
#include "veltrane/serverlink/RemoteLogin.h"

#include "common/core/db/DbPassword.h"
#include "common/core/db/SchemaSql.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDatabases.h"
#include "veltrane/session/RemoteLink.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace serverlink;

namespace {

// A database file holding the given tables of the mining schema (and, by name, plain others).
QString makeFile(const QTemporaryDir& dir, const QString& name, const QStringList& tables,
                 const QString& password = {}) {
  // The returned path is good only while the caller's dir lives, since QTemporaryDir removes its
  // folder when destroyed.
  const QString path = dir.filePath(name);
  db::Connection file;
  EXPECT_TRUE(file.createFile(path));
  for (const QString& table : tables) {
    // A name the schema knows gets its full definition; for any other the pointer is null and a
    // single column is enough, as just the name matters.
    if (const db::TableDef* def = db::schemaTable(table))
      EXPECT_TRUE(file.execute(db::createTableSql(*def, db::Dialect::SQLite)));
    else
      EXPECT_TRUE(file.execute(QStringLiteral("create table \"%1\" (a integer)").arg(table)));
  }
  if (!password.isEmpty()) {
    EXPECT_TRUE(db::setFilePassword(file, password));
  }
  return path;
}

}  // namespace

TEST(RemoteLoginTest, ListsMainTablesFirstThenKnownTablesThenViews) {
  QTemporaryDir dir;
  const QString path = makeFile(dir, "a.mdb", {"国家规划区域", "采矿申请登记", "其它表"});
  db::Connection file;
  ASSERT_TRUE(file.openFile(path));
  ASSERT_TRUE(file.execute("create view 视图一 as select 1 as a"));
  // The main table moves ahead although it was created second. 其它表, unknown to the schema, is left
  // out, while a view is listed under whatever name it has.
  EXPECT_EQ(listRemoteTables(file), (QStringList{"采矿申请登记", "国家规划区域", "视图一"}));
  session::RemoteLink link;
  link.gRemoteTableList = {"采矿申请登记", "国家规划区域", "视图一"};
  // Each name is followed by a comma, the last one too.
  EXPECT_EQ(link.tableListText(), "采矿申请登记,国家规划区域,视图一,");
}

TEST(RemoteLoginTest, FileLoginsLeaveTheLinkOfTheirOutcome) {
  QTemporaryDir dir;
  const QString good = makeFile(dir, "good.mdb", {"采矿申请登记", "项目档案"}, "pw");
  const QString onlyOthers = makeFile(dir, "others.mdb", {"其它表"});
  const QString mining = makeFile(dir, "mining.mdb", {"采矿申请登记"});
  const struct {
    const char* what;
    QString path;
    QString password;
    // The kind decides which tables must be present: 采矿申请登记 and 项目档案 are enough for 0, while 1
    // also looks for 勘查项目登记 and stops at its absence.
    int kind;
    LoginOutcome outcome;
    QString message;
  } cases[] = {
      {"good", good, "pw", 0, LoginOutcome::Linked, {}},
      {"wrong password", good, "nope", 0, LoginOutcome::Failed,
       "数据库文件被其他用户独占打开，或数据库密码输入不正确！"},
      {"no file", dir.filePath("none.mdb"), {}, 0, LoginOutcome::FileNotFound, "数据库文件未找到！"},
      {"empty listing",
       onlyOthers,
       {},
       0,
       LoginOutcome::EmptyListing,
       "没有发现可查询的数据表或者数据视图！\r请检查您的权限！"},
      {"missing table", mining, {}, 1, LoginOutcome::MissingTable, "[勘查项目登记]表不存在！数据库内容不完整。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMessages::Guard guard;
    // A link to the good file is open before each attempt.
    session::RemoteLink link;
    RemoteLogin(link).loginFile({good, "pw", 0});
    ASSERT_TRUE(link.linked());
    // Kept to tell afterwards whether the link still holds the same connection and whether the
    // replaced one was closed.
    const auto previous = link.gRemoteConn;
    // A marker: finding it after a failed login shows that the status text was not touched.
    link.gRemoteStatusText = "之前";

    // The RemoteLogin object is a temporary, so whatever a login leaves behind has to be in link.
    EXPECT_EQ(RemoteLogin(link).loginFile({c.path, c.password, c.kind}), c.outcome);
    if (c.outcome == LoginOutcome::Linked) {
      EXPECT_TRUE(guard.messages.texts().isEmpty());
      // The good case opens the same file a second time and must still end with a new connection.
      EXPECT_NE(link.gRemoteConn, previous);
      EXPECT_FALSE(previous->isOpen());
      EXPECT_TRUE(link.gRemoteIsMdb);
      EXPECT_EQ(link.gRemoteStatusText, "【" + c.path + "】");
      EXPECT_EQ(link.gRemoteDBKind, "采矿");
      EXPECT_EQ(link.gRemoteTableList, (QStringList{"采矿申请登记", "项目档案"}));
    } else {
      EXPECT_EQ(guard.messages.texts(), QStringList{c.message});
      // The previous link stays whole and open; no table list tells a screen something changed.
      EXPECT_EQ(link.gRemoteConn, previous);
      EXPECT_TRUE(link.linked());
      EXPECT_EQ(link.gRemoteStatusText, "之前");
      // A successful login fills this list, so the failed attempt has cleared it while leaving
      // connection and status text alone.
      EXPECT_TRUE(link.gRemoteTableList.isEmpty());
    }
  }
}

TEST(RemoteLoginTest, AFailedFirstLoginLeavesNoLink) {
  ScriptedMessages::Guard guard;
  QTemporaryDir dir;
  session::RemoteLink link;
  // The file itself opens and only the table check for kind 2 fails, so the connection made for
  // that check must not remain in the link.
  EXPECT_EQ(RemoteLogin(link).loginFile({makeFile(dir, "m.mdb", {"采矿申请登记"}), {}, 2}), LoginOutcome::MissingTable);
  EXPECT_TRUE(link.gRemoteNotLinked);
  EXPECT_FALSE(link.gRemoteConn);
}

TEST(RemoteLoginTest, ServerLoginReachesTheProvinceDatabaseByName) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  const QString province = qEnvironmentVariable("MRR_TEST_PROVINCE_DB");
  // Without both the server and its second database the test is skipped, not failed. User and
  // password are not checked here; wrong ones show at the first login.
  if (dsn.isEmpty() || province.isEmpty()) GTEST_SKIP() << "no test server";
  const QString user = qEnvironmentVariable("MRR_TEST_DSN_USER");
  const QString password = qEnvironmentVariable("MRR_TEST_DSN_PASSWORD");
  ScriptedMessages::Guard guard;
  session::RemoteLink link;
  const ServerLoginInput good{"省局", dsn, province, user, password, 0};
  // An assertion, because the refusals below are compared with the link that this login leaves.
  ASSERT_EQ(RemoteLogin(link).loginServer(good), LoginOutcome::Linked)
      << guard.messages.texts().join("|").toStdString();
  EXPECT_FALSE(link.gRemoteIsMdb);
  EXPECT_EQ(link.gRemoteStatusText, "当前连接：【省局】--服务器名：" + dsn);
  EXPECT_EQ(link.gRemoteTableList.value(0), "采矿申请登记");
  const auto previous = link.gRemoteConn;

  // A wrong password, and a database name that tries to add an attribute: refused, link kept.
  for (ServerLoginInput bad : {ServerLoginInput{"省局", dsn, province, user, "wrong", 0},
                               ServerLoginInput{"省局", dsn, province + ";UID=x", user, password, 0}}) {
    // A semicolon ends a value in an ODBC connection string, so the text after it would be read as
    // a further attribute and not as part of the database name.
    EXPECT_EQ(RemoteLogin(link).loginServer(bad), LoginOutcome::Failed);
    EXPECT_EQ(link.gRemoteConn, previous);
    EXPECT_TRUE(link.linked());
  }
  // Index 0 is the message for the wrong password, the first of the two refusals; value() gives an
  // empty text if there is none, so the check fails without a crash.
  EXPECT_EQ(guard.messages.texts().value(0), "登录服务器失败...，请检查你的连接参数及访问授权！");
}
