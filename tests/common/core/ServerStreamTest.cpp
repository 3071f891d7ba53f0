// A stream of a data source's server (PostgreSQL's own client library, binary rows): it reaches the
// database the connection reached, with its login, and hands the server's values over as they are;
// it stops early on its reader's word and stays usable after a failed statement or warm-up; a read it
// shares with the connection sees one state of the server, and the connection's session keeps its defaults;
// a data source whose configuration leads elsewhere, or to nothing, gives no stream. A restarted
// server ends the stream (it says so); a new one is opened afterwards.
#include "common/core/db/Connection.h"
#include "common/core/db/ServerStream.h"
#include "support/OfficeServer.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QtEndian>

using namespace db;

namespace {

DbResult openTestServer(Connection& c, const QString& database = {}) {
  return c.openOdbc(qEnvironmentVariable("MRR_TEST_DSN"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                    qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"), database);
}

/// The stream's rows of a query, each value as hex (null: "null"), values joined by "|".
QStringList streamed(ServerStream& stream, const QString& sql) {
  QStringList rows;
  const DbResult read = stream.forEachRow(sql, {}, [&](const ServerStream::Row& row) {
    QStringList values;
    for (int i = 0; i < row.columns(); ++i)
      values << (row.size(i) < 0 ? QStringLiteral("null")
                                 : QString::fromLatin1(QByteArray(row.data(i), row.size(i)).toHex()));
    rows << values.join(u'|');
    return true;
  });
  EXPECT_TRUE(read.ok) << read.message.toStdString();
  return rows;
}

class ServerStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("MRR_TEST_DSN").isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
    ASSERT_TRUE(openTestServer(connection));
  }
  /// A new table of the test server with one row (1).
  QString tableOfOneRow() {
    const QString table = uniqueTableName(QStringLiteral("流读"));
    EXPECT_TRUE(connection.execute(QStringLiteral("create table %1 (编号 bigint)").arg(table)));
    EXPECT_TRUE(connection.execute(QStringLiteral("insert into %1 values (1)").arg(table)));
    return table;
  }
  Connection connection;
};

TEST_F(ServerStreamTest, ReadsTheServersValuesAsTheyAre) {
  ServerStream stream;
  ASSERT_TRUE(stream.open(connection));
  const QStringList rows = streamed(
      stream,
      QStringLiteral("select cast(-2 as bigint), '\\x00ff0001'::bytea, convert_to('采矿权', 'UTF8'), null::bytea "
                     "union all select 9007199254740993, ''::bytea, null, '\\x41'::bytea"));
  EXPECT_EQ(rows,
            QStringList({QStringLiteral("fffffffffffffffe|00ff0001|") +
                             QString::fromLatin1(QStringLiteral("采矿权").toUtf8().toHex()) + QStringLiteral("|null"),
                         QStringLiteral("0020000000000001||null|41")}));
  qint64 big = 0;
  ASSERT_TRUE(stream.forEachRow(QStringLiteral("select cast($1 as bigint)"), {QStringLiteral("-9007199254740993")},
                                [&](const ServerStream::Row& row) {
                                  big = row.int64(0);
                                  return true;
                                }));
  EXPECT_EQ(big, -9007199254740993LL);
  EXPECT_EQ(streamed(stream, QStringLiteral("select 1 where false")), QStringList());
}

// The database asked for when the connection opened (another than the data source's) and the login.
TEST_F(ServerStreamTest, ReachesTheDatabaseAndUserOfTheConnection) {
  const QString other = qEnvironmentVariable("MRR_TEST_PROVINCE_DB");
  if (other.isEmpty()) GTEST_SKIP() << "MRR_TEST_PROVINCE_DB not set";
  Connection province;
  ASSERT_TRUE(openTestServer(province, other));
  ServerStream stream;
  ASSERT_TRUE(stream.open(province));
  EXPECT_EQ(streamed(stream, QStringLiteral("select current_database(), session_user")),
            QStringList(QString::fromLatin1(other.toUtf8().toHex()) + u'|' +
                        QString::fromLatin1(qEnvironmentVariable("MRR_TEST_DSN_USER").toUtf8().toHex())));
}

// A reader that stops takes no failure and the rest is not waited for; a failed statement gives the
// server's reason and the next one runs.
TEST_F(ServerStreamTest, StopsEarlyAndGoesOnAfterAFailure) {
  ServerStream stream;
  ASSERT_TRUE(stream.open(connection));
  int seen = 0;
  // Rows large enough that the server sends them before it sleeps on the later ones.
  EXPECT_TRUE(stream.forEachRow(QStringLiteral("select g, convert_to(repeat('x', 100000), 'UTF8'), pg_sleep(case when "
                                               "g > 20 then 30 else 0 end) from generate_series(1, 100) as g"),
                                {}, [&](const ServerStream::Row&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
  const DbResult refused = stream.forEachRow(QStringLiteral("select * from no_such_table_here"), {},
                                             [](const ServerStream::Row&) { return true; });
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.connectionLost);
  EXPECT_TRUE(refused.message.contains(QStringLiteral("no_such_table_here"))) << refused.message.toStdString();
  seen = 0;
  const DbResult midway = stream.forEachRow(QStringLiteral("select 1 / (3 - g) from generate_series(1, 5) as g"), {},
                                            [&](const ServerStream::Row&) { return ++seen > 0; });
  EXPECT_FALSE(midway.ok);
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(midway.message.contains(QStringLiteral("division by zero"))) << midway.message.toStdString();
  EXPECT_EQ(streamed(stream, QStringLiteral("select cast(7 as bigint)")),
            QStringList(QStringLiteral("0000000000000007")));
}

// Both read the state of the server as the shared read began; afterwards both see later commits, and
// the connection's transactions are as before (read committed, and they write).
TEST_F(ServerStreamTest, ASharedReadSeesOneStateOfTheServer) {
  const QString table = tableOfOneRow();
  Connection other;
  ASSERT_TRUE(openTestServer(other));
  ServerStream stream;
  ASSERT_TRUE(stream.open(connection));
  const QString count = QStringLiteral("select count(*) from %1").arg(table);
  ASSERT_TRUE(stream.beginSharedRead(connection));
  EXPECT_TRUE(connection.inTransaction());
  EXPECT_TRUE(stream.inTransaction());
  ASSERT_TRUE(other.execute(QStringLiteral("insert into %1 values (2)").arg(table)));
  EXPECT_EQ(streamed(stream, count), QStringList(QStringLiteral("0000000000000001")));
  EXPECT_EQ(readValue(connection.scalar(count)).toLongLong(), 1);
  EXPECT_TRUE(stream.endSharedRead(connection));
  EXPECT_FALSE(connection.inTransaction());
  EXPECT_FALSE(stream.inTransaction());
  EXPECT_EQ(streamed(stream, count), QStringList(QStringLiteral("0000000000000002")));
  EXPECT_EQ(readValue(connection.scalar(count)).toLongLong(), 2);
  EXPECT_EQ(readValue(connection.scalar(QStringLiteral("show default_transaction_isolation"))).toString(),
            QStringLiteral("read committed"));
  {
    Transaction write(connection);
    ASSERT_TRUE(write.started());
    EXPECT_TRUE(connection.execute(QStringLiteral("insert into %1 values (3)").arg(table)));
    EXPECT_TRUE(write.commit());
  }
  EXPECT_TRUE(connection.execute(QStringLiteral("drop table %1").arg(table)));
}

// A warm-up's rows, or its failure, never reach the stream's reads.
TEST_F(ServerStreamTest, AWarmUpLeavesTheReadsAsTheyAre) {
  for (const QString& warmUp : {QStringLiteral("select cast(5 as bigint) from generate_series(1, 3)"),
                                QStringLiteral("select 1 / 0"), QStringLiteral("select * from no_such_table_here")}) {
    ServerStream stream;
    ASSERT_TRUE(stream.open(connection, warmUp)) << warmUp.toStdString();
    EXPECT_EQ(streamed(stream, QStringLiteral("select cast(7 as bigint)")),
              QStringList(QStringLiteral("0000000000000007")))
        << warmUp.toStdString();
    EXPECT_TRUE(stream.execute(QStringLiteral("select 1"))) << warmUp.toStdString();
  }
}

// A data source whose configuration no longer leads to the connection's database (changed since the
// connection opened), or to no server, gives no stream, and says why; a database file gives none.
TEST_F(ServerStreamTest, NoStreamWhereTheDataSourceLeadsElsewhere) {
  const QString other = qEnvironmentVariable("MRR_TEST_PROVINCE_DB");
  if (other.isEmpty()) GTEST_SKIP() << "MRR_TEST_PROVINCE_DB not set";
  const QString port = qEnvironmentVariable("MRR_TEST_PORT");
  Connection streamed;
  {
    const OwnDataSource first(QStringLiteral("streamed"), port, QStringLiteral("mrrtest"));
    ASSERT_TRUE(streamed.openOdbc(QStringLiteral("streamed"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                                  qEnvironmentVariable("MRR_TEST_DSN_PASSWORD")));
  }
  ServerStream stream;
  {
    const OwnDataSource elsewhere(QStringLiteral("streamed"), port, other);
    const DbResult opened = stream.open(streamed);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.message, QStringLiteral("数据源streamed的配置指向另一服务器或数据库"));
    EXPECT_FALSE(stream.isOpen());
  }
  {
    const OwnDataSource nowhere(QStringLiteral("streamed"), QStringLiteral("1"), QStringLiteral("mrrtest"));
    const DbResult opened = stream.open(streamed);
    EXPECT_FALSE(opened.ok);
    EXPECT_FALSE(opened.connectionLost);
    EXPECT_FALSE(opened.message.isEmpty());
    EXPECT_FALSE(stream.isOpen());
  }

  QTemporaryDir dir;
  Connection file;
  ASSERT_TRUE(file.createFile(dir.filePath(QStringLiteral("register.db"))));
  EXPECT_FALSE(stream.open(file).ok);
}

// The server restarted: the stream's read says the connection was lost, and a stream opened anew reads.
TEST(StreamServerRestart, AStreamEndsWithTheServersSessions) {
  if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
  Connection connection;
  ASSERT_TRUE(openTestServer(connection));
  ServerStream stream;
  ASSERT_TRUE(stream.open(connection));
  ASSERT_TRUE(restartTestServer());
  const DbResult lost =
      stream.forEachRow(QStringLiteral("select 1"), {}, [](const ServerStream::Row&) { return true; });
  EXPECT_FALSE(lost.ok);
  EXPECT_TRUE(lost.connectionLost) << lost.message.toStdString();
  EXPECT_TRUE(stream.isLost());
  // The connection opens again at its next read (ServerStream::open's own), and a stream with it.
  ASSERT_TRUE(stream.open(connection));
  EXPECT_EQ(streamed(stream, QStringLiteral("select cast(1 as bigint)")),
            QStringList(QStringLiteral("0000000000000001")));
}

}  // namespace
