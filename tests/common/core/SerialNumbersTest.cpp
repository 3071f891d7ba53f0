// Serial numbers of case rows: the highest serial, and taking a new one and writing the row in one
// transaction without duplicates when another clerk saves at the same time. Runs on SQLite and on
// the PostgreSQL data source.
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/helpers/SerialNumbers.h"
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <QSemaphore>
#include <QThread>
#include <thread>

using namespace db;

namespace {

class SerialNumbersTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mDir.isValid());
    mDb = openTestDatabase(GetParam(), mDir);
    if (!mDb.skipReason.isEmpty()) GTEST_SKIP() << mDb.skipReason.toStdString();
    mTable = uniqueTableName(schema::kRegisterTable);
    const TableDef def{mTable,
                       {{QStringLiteral("申请序号"), ColumnType::Long, 0, true, true},
                        {QStringLiteral("矿区名称"), ColumnType::Text, 60}},
                       {QStringLiteral("申请序号")}};
    ASSERT_TRUE(conn().execute(createTableSql(def, conn().isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL)));
  }
  void TearDown() override {
    if (mDb.connection && mDb.connection->isOpen() && !mTable.isEmpty()) conn().execute("drop table " + mTable);
  }
  Connection& conn() { return *mDb.connection; }
  QStringList names() {
    QStringList out;
    for (const Record& r :
         readRows(conn().query(QStringLiteral("select 申请序号, 矿区名称 from %1 order by 申请序号").arg(mTable))))
      out << r.text("申请序号") + ":" + r.text("矿区名称");
    return out;
  }
  // A second clerk's connection to the same database.
  std::unique_ptr<Connection> secondClerk() { return openSecondConnection(GetParam(), mDir); }

  QTemporaryDir mDir;
  TestDatabase mDb;
  QString mTable;
};

TEST_P(SerialNumbersTest, NumbersFollowTheHighestSerial) {
  const db::SerialResult empty = db::GetMaxSerial(conn(), mTable);
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.serial, 0);
  EXPECT_EQ(db::insertRowWithNewSerial(conn(), mTable, {"矿区名称"}, {"甲矿"}).serial, 1);
  ASSERT_TRUE(conn().execute(QStringLiteral("insert into %1 (申请序号, 矿区名称) values (41, '乙矿')").arg(mTable)));
  EXPECT_EQ(db::GetMaxSerial(conn(), mTable).serial, 41);
  const db::SerialResult next = db::insertRowWithNewSerial(conn(), mTable, {"矿区名称"}, {"丙矿"});
  ASSERT_TRUE(next.ok) << next.error.message.toStdString();
  EXPECT_EQ(next.serial, 42);
  EXPECT_EQ(names(), (QStringList{"1:甲矿", "41:乙矿", "42:丙矿"}));
}

TEST_P(SerialNumbersTest, FailedNumberingIsReportedNotZero) {
  ScriptedMessages::Guard guard;
  const db::SerialResult r = db::GetMaxSerial(conn(), mTable + "_missing");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(guard.messages.shown.isEmpty());  // the caller shows serialFailureText
  EXPECT_FALSE(r.error.message.isEmpty());
  EXPECT_TRUE(db::serialFailureText(r.error).startsWith("存记录时发现有非法数据。代码: "));

  const db::SerialResult insert = db::insertRowWithNewSerial(conn(), mTable + "_missing", {"矿区名称"}, {"甲矿"});
  EXPECT_FALSE(insert.ok);
  EXPECT_FALSE(insert.error.message.isEmpty());
}

TEST_P(SerialNumbersTest, FailedWriteLeavesNothing) {
  int calls = 0;
  const db::SerialResult r = db::insertWithNewSerial(conn(), mTable, [&](Connection& c, qint32 serial) {
    ++calls;
    const DbResult first = c.insertRow(mTable, {"申请序号", "矿区名称"}, {serial, "甲矿"});
    if (!first) return first;
    return c.execute("insert into no_such_table values (1)");  // the second statement of the action fails
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(calls, 1);  // not a lost race: no retry
  EXPECT_TRUE(names().isEmpty());
}

TEST_P(SerialNumbersTest, AnotherClerkSavingAtTheSameMomentIsWaitedFor) {
  ASSERT_TRUE(db::insertRowWithNewSerial(conn(), mTable, {"矿区名称"}, {"甲矿"}).ok);
  // Writers of the table are serialised (a database file's write lock, a table lock on the server):
  // while the other clerk's write is open, ours waits (it does not fail) and then takes the number
  // after theirs.
  QSemaphore written;
  const TestEngine engine = GetParam();
  const QString table = mTable;
  std::thread clerk([&] {
    const std::unique_ptr<Connection> c = openSecondConnection(engine, mDir);
    c->beginTransaction();
    c->insertRow(table, {"申请序号", "矿区名称"}, {2, "乙矿"});
    written.release();
    QThread::msleep(300);  // still holding the lock while the other clerk starts to save
    c->commit();
    c->close();
  });
  written.acquire();
  int calls = 0;
  const db::SerialResult r = db::insertWithNewSerial(conn(), mTable, [&](Connection& c, qint32 serial) {
    ++calls;
    return c.insertRow(mTable, {"申请序号", "矿区名称"}, {serial, "丙矿"});
  });
  clerk.join();
  ASSERT_TRUE(r.ok) << r.error.message.toStdString();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.serial, 3);
  EXPECT_EQ(names(), (QStringList{"1:甲矿", "2:乙矿", "3:丙矿"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SerialNumbersTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
