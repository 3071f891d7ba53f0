// Sending a registered right to the province's server through the remote registration window: the
// rows written for each kind of last registration, the refusals, and a failed write that leaves the
// server as it was. The server is a second database file, and the test server's province database.
#include "veltrane/serverlink/RegToServer.h"
#include "veltrane/serverlink/RemoteRegistration.h"

#include "common/core/db/SchemaSql.h"
#include "support/Reads.h"
#include "tests/support/ScriptedMessages.h"
#include "veltrane/session/RemoteLink.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>

using namespace serverlink;

namespace {

// kNo is the licence that gets sent. kFormer is the number that a registration row names as its
// 原许可证号, which ties the sent right to the row the server already holds.
const QString kNo = "C110000201001";
const QString kFormer = "C110000200901";

// A licence row that passes every local check, of the given 项目类型.
db::Record licenceRow(db::Connection& local, int projectType) {
  // The columns come from the local table itself, so the row has one value per column in the
  // table's own order, as the later insertRow and the field lookups by name need.
  const QStringList columns = local.columns("采矿申请登记");
  std::vector<QVariant> values(size_t(columns.size()));
  // These values agree with one another: 采深上限 500 lies above 采深下限 100, and 受理日期 2020-01-02 comes
  // before 签发时间 2020-03-04. LocalChecksAsATable breaks one of them at a time, so a new value here
  // must keep the whole row acceptable.
  const QVariantHash given{{"申请序号", 7},
                           {"项目类型", projectType},
                           {"许可证号", kNo},
                           {"矿山名称", "青山铁矿"},
                           {"申请人", "青山公司"},
                           {"地址", "某路1号"},
                           {"邮编", "100000"},
                           {"开采主矿种", "10101"},
                           {"经济类型", "110"},
                           {"法定代表人", "张三"},
                           {"设计规模", 5},
                           {"采深上限", 500},
                           {"采深下限", 100},
                           {"矿区面积", 1.5},
                           {"采矿权使用费", 1500},
                           {"签发", "李四"},
                           {"审查人", "王五"},
                           {"受理日期", QDate(2020, 1, 2)},
                           {"签发时间", QDate(2020, 3, 4)},
                           {"区域坐标", "1,4,1,116.1,40.1,2,116.2,40.1,3,116.2,40.2,4,116.1,40.2,0,0,,1,"}};
  // A column that given does not name gets an invalid QVariant here, so it is left without a
  // value.
  for (int i = 0; i < columns.size(); ++i) values[size_t(i)] = given.value(columns[i]);
  return db::Record(std::make_shared<db::Fields>(columns), values);
}

// The function returns void because ASSERT_TRUE needs that. A failed insert ends this helper and
// marks the test failed, but the caller goes on. keys() and values() of an unchanged hash come in
// the same order, so names and values stay paired.
void insert(db::Connection& c, const QString& table, const QVariantHash& values) {
  ASSERT_TRUE(c.insertRow(table, values.keys(), values.values())) << table.toStdString();
}

int count(db::Connection& c, const QString& table, const QString& where = "1=1") {
  return readValue(c.scalar("select count(*) from " + table + " where " + where)).toInt();
}

// Each case starts from a fresh server register, its record of the numbers given included.
void clearServer(db::Connection& server) {
  // 序号分配 has to go as well: the written cases all expect 申请序号 6, so a number given out in an
  // earlier case must not carry over.
  for (const char* t : {"采矿申请登记", "采矿变更登记", "采矿延续登记", "采矿转让登记", "项目档案", "序号分配"})
    ASSERT_TRUE(server.execute(QStringLiteral("delete from %1").arg(QString::fromUtf8(t))));
}

// One send and what it must leave behind. The row counts include the one register row the server
// is seeded with, so registerRows 2 means the seeded row plus the sent one, and 1 after a refusal
// means the seeded row alone.
struct SendCase {
  const char* what;
  int projectType;
  const char* registrationTable;  // a local row of the licence in this table, or ""
  // When true, the seeded server row carries kNo instead of kFormer, so the number is already
  // taken.
  bool licenceOnServer;
  bool serverTableDiffers;  // the server's registration table has other columns
  bool written;
  // The full list of messages in order. An empty list means that the first message is left open
  // and just the second is compared.
  QStringList messages;
  int registerRows;  // server 采矿申请登记 rows afterwards
  // Rows in the server's copy of registrationTable; not compared when that name is empty or the
  // server's table differs.
  int registrationRows;
  int archiveRows;
};

void runSends(db::Connection& local, db::Connection& server, bool fileServer) {
  // In "change with its row" the local row names kFormer, so the server's row 5 leaves the
  // register, one row appears in 项目档案 and the licence arrives as 6: one register row, one
  // registration row, one archive row. Without the local row nothing names the former licence, so
  // row 5 stays and the register holds two. A transfer keeps row 5 too, although its registration
  // row is sent.
  const SendCase cases[] = {
      {"new right", 1010, "", false, false, true, {"写入服务器采矿权数据库完成！"}, 2, 0, 0},
      {"change with its row", 1020, "采矿变更登记", false, false, true, {"写入服务器采矿权数据库完成！"}, 1, 1, 1},
      {"change without its row", 1020, "", false, false, true, {"写入服务器采矿权数据库完成！"}, 2, 0, 0},
      {"transfer", 1060, "采矿转让登记", false, false, true, {"写入服务器采矿权数据库完成！"}, 2, 1, 0},
      {"pending case", 10, "", false, false, false, {"该项目未办理完成！", "写入服务器失败！"}, 1, 0, 0},
      {"licence already there",
       1010,
       "",
       true,
       false,
       false,
       {"在服务器采矿权数据库内许可证号《" + kNo + "》已经存在！\n\r", "写入服务器失败！"},
       1,
       0,
       0},
      {"server table differs", 1020, "采矿变更登记", false, true, false, {}, 1, 0, 0},
  };
  for (const SendCase& c : cases) {
    // This case drops a server table and later rebuilds it with SQLite statements, so it runs just
    // where the server is a database file.
    if (c.serverTableDiffers && !fileServer) continue;
    SCOPED_TRACE(c.what);
    clearServer(server);
    for (const char* t : {"采矿申请登记", "采矿变更登记", "采矿转让登记"})
      ASSERT_TRUE(local.execute(QStringLiteral("delete from %1").arg(QString::fromUtf8(t))));
    // The server holds the former licence's row (申请序号 5), or the licence itself.
    insert(server, "采矿申请登记",
           {{"申请序号", 5}, {"许可证号", c.licenceOnServer ? kNo : kFormer}, {"矿山名称", "旧矿"}});
    const db::Record row = licenceRow(local, c.projectType);
    ASSERT_TRUE(
        local.insertRow("采矿申请登记", row.fields().names(), QVariantList(row.values().begin(), row.values().end())));
    // The first character is tested, so "" means no registration row. The row has the same 申请序号 7
    // as the local application, and the server is expected to store both under its own number 6.
    if (*c.registrationTable)
      insert(local, c.registrationTable,
             {{"申请序号", 7}, {"项目类型", c.projectType}, {"许可证号", kNo}, {"原许可证号", kFormer}});
    if (c.serverTableDiffers) {
      // The replacement has two columns, so the local row with its 项目类型 and 原许可证号 does not fit and
      // the write fails. The counts of 1 and 0 then show that neither the register nor the archive
      // kept a part of it.
      ASSERT_TRUE(server.execute("drop table 采矿变更登记"));
      ASSERT_TRUE(server.execute("create table 采矿变更登记 (申请序号 integer, 许可证号 varchar(20))"));
    }

    session::RemoteLink link;
    ScriptedMessages::Guard guard;
    RegToServer window({&local, &link, {}, {}});
    // The caller owns the server connection, so the deleter does nothing; the default one would
    // delete an object that the shared_ptr does not own.
    link.gRemoteConn = std::shared_ptr<db::Connection>(&server, [](db::Connection*) {});
    link.gRemoteNotLinked = false;
    window.Text1()->setText(kNo);
    EXPECT_EQ(window.send(), c.written);
    if (!c.messages.isEmpty())
      EXPECT_EQ(guard.messages.texts(), c.messages);
    else
      EXPECT_EQ(guard.messages.texts().value(1), "写入服务器失败！");
    EXPECT_EQ(count(server, "采矿申请登记"), c.registerRows);
    EXPECT_EQ(count(server, "项目档案"), c.archiveRows);
    if (*c.registrationTable && !c.serverTableDiffers) {
      EXPECT_EQ(count(server, c.registrationTable), c.registrationRows);
    }
    if (c.written) {
      // Numbered after the server's highest 申请序号, the registration row under the same number.
      EXPECT_EQ(count(server, "采矿申请登记", "申请序号=6 and 许可证号='" + kNo + "'"), 1);
      if (*c.registrationTable) {
        EXPECT_EQ(count(server, c.registrationTable, "申请序号=6"), 1);
      }
    }
    if (c.serverTableDiffers) {
      // The table gets its schema definition back, because clearServer and any case added after
      // this one expect the full set of columns.
      ASSERT_TRUE(server.execute("drop table 采矿变更登记"));
      ASSERT_TRUE(server.execute(db::createTableSql(*db::schemaTable("采矿变更登记"), db::Dialect::SQLite)));
    }
  }
}

// EXPECT is used instead of ASSERT because the function returns a value. The file lies in dir, so
// the caller's QTemporaryDir must be declared before the connection in order to outlive it.
std::unique_ptr<db::Connection> schemaFile(const QTemporaryDir& dir, const QString& name) {
  auto c = std::make_unique<db::Connection>();
  EXPECT_TRUE(c->createFile(dir.filePath(name)));
  EXPECT_TRUE(db::createSchema(*c));
  return c;
}

}  // namespace

TEST(RemoteSendTest, SendsToAServerFile) {
  QTemporaryDir dir;
  auto local = schemaFile(dir, "local.mdb");
  auto server = schemaFile(dir, "server.mdb");
  runSends(*local, *server, true);
}

TEST(RemoteSendTest, SendsToTheProvinceDatabaseOnTheServer) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  const QString province = qEnvironmentVariable("MRR_TEST_PROVINCE_DB");
  // The test is skipped unless both the data source and the province database are named; user and
  // password may be empty. Note that runSends deletes the rows of the server's register tables.
  if (dsn.isEmpty() || province.isEmpty()) GTEST_SKIP() << "no test server";
  QTemporaryDir dir;
  auto local = schemaFile(dir, "local.mdb");
  db::Connection server;
  ASSERT_TRUE(server.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"),
                              qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"), province));
  runSends(*local, server, false);
}

TEST(RemoteSendTest, NotLinkedAfterTheChecksPass) {
  QTemporaryDir dir;
  auto local = schemaFile(dir, "local.mdb");
  const db::Record row = licenceRow(*local, 1010);
  ASSERT_TRUE(
      local->insertRow("采矿申请登记", row.fields().names(), QVariantList(row.values().begin(), row.values().end())));
  // The link is left as constructed, with no connection set. The local row passes its checks, so
  // the first message is about the link and not about a field.
  session::RemoteLink link;
  ScriptedMessages::Guard guard;
  RegToServer window({local.get(), &link, {}, {}});
  window.Text1()->setText(kNo);
  EXPECT_FALSE(window.send());
  EXPECT_EQ(guard.messages.texts(), (QStringList{"未进行远程服务器的连接！", "写入服务器失败！"}));
}

TEST(RemoteSendTest, LocalChecksAsATable) {
  QTemporaryDir dir;
  auto local = schemaFile(dir, "local.mdb");
  // A fixed clock makes the date limits exact: a 签发时间 of 2024-06-01 is still accepted and
  // 2024-06-02 is refused, whatever day the test runs.
  const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));
  // The cases sit on the edges of the rules. 采深下限 500 equals the upper depth and is refused, so
  // equal depths do not pass; 受理日期 2020-03-05 is one day after the row's 签发时间; 经济类型 340 passes
  // while 341 does not. An empty message means the row is accepted.
  const struct {
    const char* field;
    QVariant value;
    QString message;
  } cases[] = {
      {"矿山名称", "", "未填写[矿山名称]信息！"},
      {"开采主矿种", "01010", "[开采主矿种]代码填写错误！"},
      {"经济类型", "340", ""},
      {"经济类型", "341", "[经济类型]代码填写错误！"},
      {"采深下限", 500, "采深数据错误！采深上限应大于采深下限。"},
      {"许可证号", "C11", "[许可证号]填写错误！"},
      {"签发时间", QDate(2024, 6, 1), ""},  // today
      {"签发时间", QDate(2024, 6, 2), "[签发时间]填写错误！"},
      {"有效期起", QDate(1948, 12, 31), "[有效期起]填写错误！"},
      {"受理日期", QDate(2024, 6, 2), "[受理日期]填写错误！"},
      {"受理日期", QDate(1948, 1, 1), "[受理日期]填写错误！"},
      {"受理日期", QDate(2020, 3, 5), "签发日期小于受理日期！"},
      {"项目类型", 10, "该项目未办理完成！"},
      {"区域坐标", "", "无坐标！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The row is built anew for each case, so one wrong value stands alone and the message can
    // come from nothing else.
    db::Record row = licenceRow(*local, 1010);
    row.setValue(row.fields().indexOf(QString::fromUtf8(c.field)), c.value);
    EXPECT_EQ(Check_Rec(row, now), c.message);
  }
}
