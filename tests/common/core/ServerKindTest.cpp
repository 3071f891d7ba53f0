// The kind of server comes from the server itself (the product its driver reports), not from the
// name under which the data source's driver is registered: through a driver entry named otherwise,
// PostgreSQL still gets its table locks and locking reads. A database file is no server.
#include "common/core/db/OdbcCatalog.h"
#include "common/core/db/WriterLock.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

TEST(ServerKind, ComesFromTheServerWhateverTheDriversEntryIsCalled) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN_PLAIN_DRIVER");
  if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN_PLAIN_DRIVER not set (no test server)";
  const QString driver = odbcDriverOf(dsn);
  ASSERT_FALSE(driver.isEmpty());
  EXPECT_FALSE(driver.contains(QStringLiteral("postgres"), Qt::CaseInsensitive)) << driver.toStdString();
  EXPECT_FALSE(driver.contains(QStringLiteral("psql"), Qt::CaseInsensitive)) << driver.toStdString();

  Connection c;
  ASSERT_TRUE(
      c.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD")));
  EXPECT_EQ(c.serverProduct(), QStringLiteral("PostgreSQL"));
  EXPECT_TRUE(isPostgres(c));
  EXPECT_TRUE(writersSerialised(c));
  EXPECT_EQ(lockingReadSuffix(c), QStringLiteral(" for update"));

  const QString table = uniqueTableName(QStringLiteral("锁表"));
  ASSERT_TRUE(c.execute(QStringLiteral("create table %1 (编号 integer)").arg(table)));
  {
    Transaction tx(c);
    ASSERT_TRUE(tx.started());
    ASSERT_TRUE(lockAgainstWriters(c, table));
    EXPECT_EQ(readValue(c.scalar(QStringLiteral("select count(*) from pg_locks where relation = ?::regclass "
                                                "and mode = 'ShareRowExclusiveLock' and granted"),
                                 {table}))
                  .toInt(),
              1);
  }
  EXPECT_TRUE(c.execute(QStringLiteral("drop table %1").arg(table)));
}

TEST(ServerKind, ADatabaseFileIsNoServer) {
  QTemporaryDir dir;
  TestDatabase file = openTestDatabase(TestEngine::SQLite, dir);
  ASSERT_TRUE(file.skipReason.isEmpty()) << file.skipReason.toStdString();
  EXPECT_EQ(file.connection->serverProduct(), QString());
  EXPECT_FALSE(isPostgres(*file.connection));
  EXPECT_EQ(lockingReadSuffix(*file.connection), QString());
}

}  // namespace
