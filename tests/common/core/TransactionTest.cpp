// Transactions of the data layer on both engines: nested transactions join the outer one (a
// savepoint each), writers on a database file wait for each other instead of failing, and a
// server's serialization failure is told apart and tried again.
#include "common/core/db/ConflictRetry.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/helpers/SerialNumbers.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

using namespace db;

namespace {

// Runs each test once per engine against a real database. SetUp opens the main connection and
// creates a two-column table under a unique name, the tests write through that connection and
// through further ones to the same database, and TearDown drops the table. Nested Transaction
// objects share the state of one connection, and a block that ends without commit undoes its own
// work. The concurrency tests need separate connections, because a conflict arises only between
// two of them.
class TransactionTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mDir.isValid());
    mDb = openTestDatabase(GetParam(), mDir);
    if (!mDb.skipReason.isEmpty()) GTEST_SKIP() << mDb.skipReason.toStdString();
    mTable = uniqueTableName(QStringLiteral("事务表"));
    const TableDef def{mTable,
                       {{QStringLiteral("编号"), ColumnType::Long}, {QStringLiteral("数量"), ColumnType::Long}},
                       {QStringLiteral("编号")}};
    ASSERT_TRUE(conn().execute(createTableSql(def, conn().isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL)));
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed assertion in SetUp, when there may be no
    // connection or no table name yet. The pointer is tested first so that a null one is not
    // dereferenced.
    if (mDb.connection && mDb.connection->isOpen() && !mTable.isEmpty()) conn().execute("drop table " + mTable);
  }
  Connection& conn() { return *mDb.connection; }
  DbResult insert(Connection& c, int id, int amount = 0) {
    return c.execute(QStringLiteral("insert into %1 (编号, 数量) values (?, ?)").arg(mTable), {id, amount});
  }
  QList<int> ids() {
    QList<int> out;
    for (const Record& r : readRows(conn().query(QStringLiteral("select 编号 from %1 order by 编号").arg(mTable))))
      out << int(r.number("编号"));
    return out;
  }
  std::unique_ptr<Connection> openAnother() { return openSecondConnection(GetParam(), mDir); }

  // Declared before mDb and therefore destroyed after it, so the directory is removed only once
  // mDb is gone.
  QTemporaryDir mDir;
  TestDatabase mDb;
  QString mTable;
};

TEST_P(TransactionTest, AnInnerTransactionJoinsTheOuterAndRollsBackOnlyItsOwnStatements) {
  {
    Transaction outer(conn());
    ASSERT_TRUE(outer.started());
    ASSERT_TRUE(insert(conn(), 1));
    {
      Transaction inner(conn());
      ASSERT_TRUE(inner.started()) << inner.startResult().message.toStdString();
      EXPECT_EQ(conn().transactionDepth(), 2);
      ASSERT_TRUE(insert(conn(), 2));
    }  // rolled back: only row 2 goes
    {
      Transaction inner(conn());
      ASSERT_TRUE(insert(conn(), 3));
      ASSERT_TRUE(inner.commit());
    }
    EXPECT_EQ(ids(), (QList<int>{1, 3}));  // seen inside the outer transaction
    ASSERT_TRUE(outer.commit());
  }
  EXPECT_FALSE(conn().inTransaction());
  EXPECT_EQ(ids(), (QList<int>{1, 3}));

  {
    Transaction outer(conn());
    // Locals are destroyed in reverse order, so inner, already committed, ends before outer rolls
    // back, and row 4 goes with the outer one.
    Transaction inner(conn());
    ASSERT_TRUE(insert(conn(), 4));
    ASSERT_TRUE(inner.commit());
  }  // the outer one rolls back what the inner one committed
  EXPECT_EQ(ids(), (QList<int>{1, 3}));
}

TEST_P(TransactionTest, EightWritersAtOnceAllSave) {
  // Each writer saves new rows as the screens do: the next serial and the row in one transaction.
  constexpr int kWriters = 8;
  constexpr int kSaves = 15;
  const QString table = uniqueTableName(schema::kRegisterTable);
  const TableDef def{table,
                     {{QStringLiteral("申请序号"), ColumnType::Long}, {QStringLiteral("数量"), ColumnType::Long}},
                     {QStringLiteral("申请序号")}};
  ASSERT_TRUE(conn().execute(createTableSql(def, conn().isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL)));
  // Atomic because all eight threads may count into it at once.
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // w is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference, which holds only because the threads are joined before these locals
    // go out of scope.
    writers.emplace_back([&, w] {
      std::unique_ptr<Connection> c = openAnother();  // a connection belongs to its thread
      for (int i = 0; i < kSaves; ++i)
        if (!db::insertRowWithNewSerial(*c, table, {QStringLiteral("数量")}, {w}).ok) ++failures;
      c->close();
    });
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(readValue(conn().scalar(QStringLiteral("select count(*) from %1").arg(table))).toInt(), kWriters * kSaves);
  // Count and maximum must both be 8 × 15 = 120: no save was lost, and the serials did not run
  // ahead of the rows.
  EXPECT_EQ(readValue(conn().scalar(QStringLiteral("select max(申请序号) from %1").arg(table))).toInt(),
            kWriters * kSaves);
  conn().execute("drop table " + table);
}

TEST_P(TransactionTest, AConflictIsToldApartAndTriedAgain) {
  ASSERT_TRUE(insert(conn(), 1, 10));
  std::unique_ptr<Connection> other = openAnother();
  if (conn().isFileDatabase()) {
    // On a file database only the sorting of errors is checked, with results built by hand. A lock
    // counts as a conflict; a broken unique constraint does not, since the same row would fail
    // again.
    EXPECT_TRUE(conn().isConflict(DbResult::failure("database is locked", 5)));
    EXPECT_TRUE(conn().isConflict(DbResult::failure("database table is locked", 6)));
    EXPECT_FALSE(conn().isConflict(DbResult::failure("UNIQUE constraint failed", 2067)));
    return;
  }
  // Two serialisable transactions update the same row: the second one to write cannot commit.
  const QString update = QStringLiteral("update %1 set 数量 = 数量 + 1 where 编号 = 1").arg(mTable);
  const QString serializable = QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
  ASSERT_TRUE(conn().beginTransaction());
  // PostgreSQL accepts the isolation level only before the first query of a transaction, so this
  // has to come before the select.
  ASSERT_TRUE(conn().execute(serializable));
  // This read fixes the snapshot of the transaction. Without it the update below would start from
  // the other connection's committed row and succeed.
  ASSERT_EQ(readValue(conn().scalar(QStringLiteral("select 数量 from %1 where 编号 = 1").arg(mTable))).toInt(), 10);
  ASSERT_TRUE(other->execute(update));  // another clerk commits first
  const DbResult lost = conn().execute(update);
  // The rollback comes before the checks, so a failed assertion does not leave the aborted
  // transaction open on the connection.
  conn().rollback();
  ASSERT_FALSE(lost.ok);
  EXPECT_TRUE(conn().isConflict(lost)) << lost.message.toStdString();

  int attempts = 0;
  const DbResult retried = retryOnConflict(conn(), [&] {
    // Each attempt builds its own transaction; a return without commit rolls it back, so the next
    // attempt starts with a fresh snapshot.
    Transaction tx(conn());
    conn().execute(serializable);
    if (const auto read = conn().scalar(QStringLiteral("select 数量 from %1 where 编号 = 1").arg(mTable)); !read)
      return read.error();
    // The other connection interferes in the first attempt only, after the read, so attempt 1
    // fails and attempt 2 commits.
    if (++attempts == 1) other->execute(update);
    const DbResult r = conn().execute(update);
    return r ? tx.commit() : r;
  });
  EXPECT_TRUE(retried.ok) << retried.message.toStdString();
  EXPECT_EQ(attempts, 2);
  // 10 + 1 from the other connection before the retry + 1 from it during attempt 1 + 1 from
  // attempt 2 = 13. The two failed updates add nothing.
  EXPECT_EQ(readValue(conn().scalar(QStringLiteral("select 数量 from %1 where 编号 = 1").arg(mTable))).toInt(), 13);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const ::testing::TestParamInfo<TestEngine>& info) {
                           return engineName(info.param).toStdString();
                         });

}  // namespace
