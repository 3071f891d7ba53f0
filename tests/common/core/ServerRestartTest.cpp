// A connection to the PostgreSQL test server while the server stops and starts again, as an office's
// server restarts under its clerks: each action that meets the outage fails once, saying so in
// Chinese, and the first action after it works on a connection reopened with the same login and the
// same session setup; a transaction cut by the loss keeps nothing and is never sent again; what was
// prepared on the old connection fails instead of reaching another one. These tests stop the shared
// server, so ctest runs them alone (suites named *ServerRestart*).
#include "common/core/db/Connection.h"
#include "common/core/db/PreparedStatement.h"
#include "common/core/db/RowCursor.h"
#include "support/Reads.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace db;

namespace {

class ServerRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    ASSERT_TRUE(open(admin));
    mSchema = QStringLiteral("restart_%1").arg(QCoreApplication::applicationPid());
    admin.execute(QStringLiteral("drop schema if exists %1 cascade").arg(mSchema));
    ASSERT_TRUE(admin.execute(QStringLiteral("create schema %1").arg(mSchema)));
    ASSERT_TRUE(admin.execute(QStringLiteral("create table %1.书目 (编号 integer primary key)").arg(mSchema)));
    ASSERT_TRUE(open(clerk));
    // The clerk works in the schema: a connection reopened without its session setup would look
    // for the table in public, where there is none.
    ASSERT_TRUE(clerk.setSessionSetup({QStringLiteral("set search_path to %1, public").arg(mSchema)}));
    clerk.setObserver([this](ConnectionEvent event, const QString& source, const QString& detail) {
      EXPECT_EQ(source, qEnvironmentVariable("MRR_TEST_DSN"));
      EXPECT_FALSE(detail.contains(qEnvironmentVariable("MRR_TEST_DSN_PASSWORD")));
      events << (event == ConnectionEvent::Lost ? QStringLiteral("lost") : QStringLiteral("reopened"));
    });
  }
  void TearDown() override {
    if (!mSchema.isEmpty()) admin.execute(QStringLiteral("drop schema if exists %1 cascade").arg(mSchema));
  }

  static DbResult open(Connection& c) {
    return c.openOdbc(qEnvironmentVariable("MRR_TEST_DSN"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                      qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  }
  DbResult insert(int id) { return clerk.execute(QStringLiteral("insert into 书目 (编号) values (?)"), {id}); }
  // The rows as stored, read on the administrator's own connection.
  QList<int> stored() {
    QList<int> ids;
    for (const Record& row :
         readRows(admin.query(QStringLiteral("select 编号 from %1.书目 order by 编号").arg(mSchema))))
      ids << int(row.number(0));
    return ids;
  }
  static void expectToldInChinese(const DbResult& failure) {
    EXPECT_FALSE(failure.ok);
    EXPECT_TRUE(failure.connectionLost) << failure.message.toStdString();
    EXPECT_TRUE(failure.message.startsWith(QStringLiteral("与数据库服务器的连接已中断")))
        << failure.message.toStdString();
  }

  Connection admin;
  Connection clerk;
  QStringList events;

 private:
  QString mSchema;
};

TEST_F(ServerRestartTest, EachActionDuringAnOutageFailsOnceInChineseAndTheFirstAfterItWorks) {
  ASSERT_TRUE(insert(1));
  {
    ServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    const DbResult write = insert(2);
    expectToldInChinese(write);
    EXPECT_TRUE(write.message.contains(QStringLiteral("详细信息"))) << write.message.toStdString();
    expectToldInChinese(clerk.query(QStringLiteral("select count(*) from 书目")).error());
    expectToldInChinese(clerk.beginTransaction());
    EXPECT_FALSE(clerk.inTransaction());
    EXPECT_TRUE(clerk.isOpen());
    EXPECT_EQ(events, QStringList{"lost"});  // told once, however many actions met the outage
    ASSERT_TRUE(outage.start());
  }
  const DbResult after = insert(3);
  EXPECT_TRUE(after) << after.message.toStdString();
  EXPECT_EQ(events, (QStringList{"lost", "reopened"}));
  EXPECT_FALSE(clerk.isLost());
  EXPECT_EQ(stored(), (QList<int>{1, 3}));  // in the schema: the session setup ran again
}

TEST_F(ServerRestartTest, ATransactionCutByARestartKeepsNothingAndIsNeverSentAgain) {
  {
    Transaction tx(clerk);
    ASSERT_TRUE(tx.started());
    ASSERT_TRUE(insert(1));
    ASSERT_TRUE(restartTestServer());
    expectToldInChinese(insert(2));
    // The rest of the transaction goes nowhere: not to the reopened connection either.
    expectToldInChinese(insert(3));
    expectToldInChinese(clerk.scalar(QStringLiteral("select count(*) from 书目")).error());
    expectToldInChinese(tx.commit());
    EXPECT_EQ(events, QStringList{"lost"});
  }
  EXPECT_EQ(stored(), QList<int>{});
  EXPECT_TRUE(insert(4));
  EXPECT_EQ(stored(), QList<int>{4});
  EXPECT_EQ(events, (QStringList{"lost", "reopened"}));
}

TEST_F(ServerRestartTest, WorkBegunAfterARestartGoesThroughWithoutAFailure) {
  // The connection sat idle through the restart: the read and the transaction's first statement meet
  // the loss before anything of them reached the server, and go again on the reopened connection.
  ASSERT_TRUE(restartTestServer());
  const ScalarResult count = clerk.scalar(QStringLiteral("select count(*) from 书目"));
  ASSERT_TRUE(count.ok()) << count.error().message.toStdString();
  EXPECT_EQ(count->toInt(), 0);
  ASSERT_TRUE(restartTestServer());
  {
    Transaction tx(clerk);
    ASSERT_TRUE(tx.started());
    const DbResult first = insert(5);
    ASSERT_TRUE(first) << first.message.toStdString();
    ASSERT_TRUE(insert(6));
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(stored(), (QList<int>{5, 6}));
  EXPECT_EQ(events, (QStringList{"lost", "reopened", "lost", "reopened"}));
}

TEST_F(ServerRestartTest, StatementsAndCursorsOfTheOldConnectionFailAsLost) {
  for (int id : {1, 2, 3}) ASSERT_TRUE(insert(id));
  PreparedStatement oldInsert(clerk, QStringLiteral("insert into 书目 (编号) values (?)"));
  ASSERT_TRUE(oldInsert.prepared());
  RowCursor cursor(clerk, QStringLiteral("select 编号 from 书目 order by 编号"));
  ValueRows rows;
  ASSERT_EQ(cursor.readValues(1, rows), 1);

  ASSERT_TRUE(restartTestServer());
  ASSERT_TRUE(clerk.scalar(QStringLiteral("select 1")).ok());  // reopens

  expectToldInChinese(oldInsert.run({7}));
  EXPECT_EQ(cursor.readValues(5, rows), 0);
  expectToldInChinese(cursor.result());
  PreparedStatement newInsert(clerk, QStringLiteral("insert into 书目 (编号) values (?)"));
  EXPECT_TRUE(newInsert.run({8}));
  EXPECT_EQ(stored(), (QList<int>{1, 2, 3, 8}));
}

}  // namespace
