// Serial numbers of case rows: the highest serial, and taking a new one and writing the row in one
// transaction without duplicates when another clerk saves at the same time. Runs on SQLite and on
// the PostgreSQL data source. Then the register's numbering as clerks meet it, also on the office as
// a clerk: a number once given is never given again, after its row was archived or withdrawn, and in
// a register whose record of given numbers is missing or empty; a numbering never wraps.
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/helpers/SerialNumbers.h"
#include "support/Reads.h"
#include "support/RegisterTest.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabases.h"
#include "tests/support/TestConstants.h"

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

class CaseNumberingTest : public testworld::RegisterDataTest {
 protected:
  qint32 newCase(const QString& table) {
    const db::SerialResult r = db::insertRowWithNewSerial(data.conn(), table, {schema::kProjectType}, {10});
    EXPECT_TRUE(r.ok) << r.error.message.toStdString();
    return r.serial;
  }
  qint32 highestGiven(const QString& table) {
    const db::SerialResult r = db::GetMaxSerial(data.conn(), table);
    EXPECT_TRUE(r.ok) << r.error.message.toStdString();
    return r.serial;
  }
  int recorded(const QString& table, qint32 highest) {
    return data.count(schema::kSerialTable, QStringLiteral("表名=? and 最大序号=?"), {table, highest});
  }
};

TEST_P(CaseNumberingTest, ANumberOnceGivenIsNeverGivenAgain) {
  // What becomes of the case last numbered before the next one is.
  struct Case {
    const char* what;
    QString table;
    QStringList statements;  // bound to the case's 申请序号
  };
  const Case cases[] = {
      {"archived (a revocation)",
       schema::kRegisterTable,
       {"insert into 项目档案 select * from 采矿申请登记 where 申请序号=?",
        "delete from 采矿申请登记 where 申请序号=?"}},
      {"withdrawn", schema::kRegisterTable, {"delete from 采矿申请登记 where 申请序号=?"}},
      {"withdrawn change", schema::kChangeTable, {"delete from 采矿变更登记 where 申请序号=?"}},
      {"kept", schema::kChangeTable, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qint32 last = newCase(c.table);
    for (const QString& statement : c.statements) ASSERT_TRUE(data.conn().execute(statement, {last}));
    EXPECT_EQ(highestGiven(c.table), last);
    EXPECT_EQ(newCase(c.table), last + 1);
    EXPECT_EQ(recorded(c.table, last + 1), 1);
  }
  // The archive is numbered with the register (an import adds archived rows).
  EXPECT_EQ(highestGiven(schema::kArchiveTable), highestGiven(schema::kRegisterTable));
}

TEST_P(CaseNumberingTest, ARegisterWithoutARecordStartsAboveItsArchive) {
  // Rows written before the register kept its record: the highest number is an archived right's.
  data.addRight(schema::kArchiveTable, 7, testworld::kRightLicence, 1010, QStringLiteral("甲矿"));
  data.addRight(schema::kRegisterTable, 3, testworld::kOtherRightLicence, 1010, QStringLiteral("乙矿"));
  EXPECT_EQ(newCase(schema::kRegisterTable), 8);
  EXPECT_EQ(recorded(schema::kRegisterTable, 8), 1);
  // A database file made before the record existed: numbered above its archive, and given the record.
  if (!data.conn().isFileDatabase()) return;
  ASSERT_TRUE(data.conn().execute(QStringLiteral("drop table ") + schema::kSerialTable));
  data.addRight(schema::kArchiveTable, 20, QStringLiteral("1100000510003"), 1010, QStringLiteral("丙矿"));
  EXPECT_EQ(newCase(schema::kRegisterTable), 21);
  EXPECT_EQ(recorded(schema::kRegisterTable, 21), 1);
}

TEST_P(CaseNumberingTest, NumbersRecordedMeanwhileRefuseTheSameAndLowerOnes) {
  // Another writer that recorded a number at or above the first of ours has given ours meanwhile.
  ASSERT_TRUE(db::recordSerialsGiven(data.conn(), schema::kRegisterTable, 10, 12));
  const struct {
    qint32 first, last;
    bool ok;
  } cases[] = {{11, 11, false}, {12, 14, false}, {13, 13, true}, {20, 25, true}, {22, 22, false}};
  for (const auto& c : cases)
    EXPECT_EQ(db::recordSerialsGiven(data.conn(), schema::kArchiveTable, c.first, c.last).ok, c.ok) << c.first;
  EXPECT_EQ(highestGiven(schema::kRegisterTable), 25);
}

// The numbering ends at the largest 32-bit serial: a new case is refused, never given a wrapped number.
TEST_P(CaseNumberingTest, ANumberingAtTheLargestSerialRefusesANewCase) {
  data.addRight(schema::kRegisterTable, 2147483647, testworld::kRightLicence, 1010, QStringLiteral("甲矿"));
  const int before = data.count(schema::kRegisterTable);
  const db::SerialResult r =
      db::insertRowWithNewSerial(data.conn(), schema::kRegisterTable, {schema::kProjectType}, {10});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.message,
            QStringLiteral("数据表【采矿申请登记】的申请序号已用到最大值2147483647，不能再增加新的记录！"));
  EXPECT_EQ(data.count(schema::kRegisterTable), before);
  EXPECT_FALSE(db::serialsLeft(schema::kRegisterTable, 2147483000, 648));
  EXPECT_TRUE(db::serialsLeft(schema::kRegisterTable, 2147483000, 647));
}

INSTANTIATE_TEST_SUITE_P(Engines, CaseNumberingTest, officeEngines(), engineParamName);

}  // namespace
