// The data layer on both engines: the same SQL text must behave the same on a database file and on
// the PostgreSQL data source.
#include "common/core/db/Connection.h"
#include "common/core/db/PreparedStatement.h"
#include "common/core/db/RowCursor.h"
#include "common/core/db/RowValues.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/SqlQuote.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class ConnectionTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mDir.isValid());
    mDb = openTestDatabase(GetParam(), mDir);
    if (!mDb.skipReason.isEmpty()) GTEST_SKIP() << mDb.skipReason.toStdString();
    mTable = uniqueTableName(QStringLiteral("测试表"));
    TableDef def{mTable,
                 {{QStringLiteral("编号"), ColumnType::Long},
                  {QStringLiteral("名称"), ColumnType::Text, 50},
                  {QStringLiteral("日期"), ColumnType::Date},
                  {QStringLiteral("面积"), ColumnType::Double}},
                 {QStringLiteral("编号")}};
    ASSERT_TRUE(conn().execute(createTableSql(def, conn().isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL)));
  }
  void TearDown() override {
    if (mDb.connection && mDb.connection->isOpen() && !mTable.isEmpty()) conn().execute("drop table " + mTable);
  }
  Connection& conn() { return *mDb.connection; }
  DbResult insert(int id, const QVariant& name, const QVariant& date = {}, const QVariant& area = {}) {
    return conn().execute(QStringLiteral("insert into %1 (编号, 名称, 日期, 面积) values (?,?,?,?)").arg(mTable),
                          {id, name, date, area});
  }

  QTemporaryDir mDir;
  TestDatabase mDb;
  QString mTable;
};

TEST_P(ConnectionTest, ChineseNamesRoundTripByNameAndPosition) {
  ASSERT_TRUE(insert(1, QStringLiteral("黄金矿"), QDate(2020, 5, 1), 1.25));
  const auto rs = conn().query(QStringLiteral("select * from %1").arg(mTable));
  ASSERT_TRUE(rs) << rs.error().message.toStdString();
  ASSERT_EQ(rs.rowCount(), 1);
  const Record& row = rs.at(0);
  EXPECT_EQ(row.text(QStringLiteral("名称")), QStringLiteral("黄金矿"));
  EXPECT_EQ(row.value(1).toString(), QStringLiteral("黄金矿"));
  EXPECT_EQ(row.date(QStringLiteral("日期")), QDate(2020, 5, 1));
  EXPECT_EQ(row.text(QStringLiteral("日期")), QStringLiteral("2020/05/01"));
  EXPECT_DOUBLE_EQ(row.number(QStringLiteral("面积")), 1.25);
  EXPECT_EQ(conn().columns(mTable), (QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("日期"),
                                                 QStringLiteral("面积")}));
  EXPECT_TRUE(conn().tableExists(mTable));
}

TEST_P(ConnectionTest, DatesCompareChronologically) {
  ASSERT_TRUE(insert(1, "a", QDate(2019, 12, 31)));
  ASSERT_TRUE(insert(2, "b", QDate(2020, 1, 5)));
  ASSERT_TRUE(insert(3, "c", QDate(2020, 10, 1)));
  // A literal as the screens write it, and the DateValue of an unpadded text.
  const QString literal = dateLiteral(QDate(2020, 1, 5), conn().isFileDatabase());
  const Recordset a =
      readRows(conn().query(QStringLiteral("select 编号 from %1 where 日期 >= %2 order by 日期").arg(mTable, literal)));
  ASSERT_EQ(a.rowCount(), 2);
  EXPECT_EQ(a.at(0).value(0).toInt(), 2);
  EXPECT_EQ(a.at(1).value(0).toInt(), 3);
  const Recordset b =
      readRows(conn().query(QStringLiteral("select 编号 from %1 where 日期 < DateValue('2020/1/5')").arg(mTable)));
  ASSERT_EQ(b.rowCount(), 1);
  EXPECT_EQ(b.at(0).value(0).toInt(), 1);
  const Recordset c =
      readRows(conn().query(QStringLiteral("select 编号 from %1 where 日期 > ?").arg(mTable), {QDate(2020, 6, 1)}));
  ASSERT_EQ(c.rowCount(), 1);
  EXPECT_EQ(c.at(0).value(0).toInt(), 3);
}

TEST_P(ConnectionTest, TransactionRollsBackUnlessCommitted) {
  {
    Transaction tx(conn());
    ASSERT_TRUE(tx.started());
    ASSERT_TRUE(insert(1, "kept only if committed"));
  }
  EXPECT_EQ(readValue(conn().scalar(QStringLiteral("select count(*) from %1").arg(mTable))).toInt(), 0);
  {
    Transaction tx(conn());
    ASSERT_TRUE(insert(2, "committed"));
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(readValue(conn().scalar(QStringLiteral("select count(*) from %1").arg(mTable))).toInt(), 1);
}

TEST_P(ConnectionTest, QuotesRoundTripAndInjectionMatchesNothing) {
  const QString tricky = QStringLiteral("O'Brien's ''矿'' ;--");
  ASSERT_TRUE(insert(1, tricky));
  ASSERT_TRUE(conn().execute(QStringLiteral("insert into %1 (编号, 名称) values (2, %2)").arg(mTable, quote(tricky))));
  const Recordset rs = readRows(conn().query(QStringLiteral("select 名称 from %1 order by 编号").arg(mTable)));
  ASSERT_EQ(rs.rowCount(), 2);
  EXPECT_EQ(rs.at(0).text("名称"), tricky);
  EXPECT_EQ(rs.at(1).text("名称"), tricky);

  const QString attack = QStringLiteral("x' or '1'='1");
  EXPECT_EQ(readRows(conn().query(QStringLiteral("select * from %1 where 名称 = ?").arg(mTable), {attack})).rowCount(),
            0);
  EXPECT_EQ(
      readRows(conn().query(QStringLiteral("select * from %1 where 名称 = %2").arg(mTable, quote(attack)))).rowCount(),
      0);
}

TEST_P(ConnectionTest, JetFunctionsGiveTheSameResultsOnBothEngines) {
  ASSERT_TRUE(insert(1, QStringLiteral("1100002010001"), QDate(2020, 1, 2)));
  ASSERT_TRUE(insert(2, QVariant()));
  struct Case {
    const char* expression;
    QString expected;
  } cases[] = {
      {"left(名称, 6)", "110000"}, {"right(名称, 4)", "0001"},
      {"mid(名称, 7, 2)", "20"},   {"mid(名称, 12)", "01"},
      {"len(名称)", "13"},         {"val('12.5 km')", "12.5"},
      {"val('abc')", "0"},         {"iif(编号 = 1, 'one', 'other')", "one"},
  };
  for (const Case& c : cases) {
    const auto read =
        conn().scalar(QStringLiteral("select %1 from %2 where 编号 = 1").arg(QString::fromUtf8(c.expression), mTable));
    ASSERT_TRUE(read) << c.expression << ": " << read.error().message.toStdString();
    const QVariant& v = *read;
    const QString got = v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString();
    EXPECT_EQ(got, c.expected) << c.expression;
  }
  EXPECT_EQ(readRows(conn().query(QStringLiteral("select 编号 from %1 where isnull(名称)").arg(mTable))).rowCount(), 1);
  EXPECT_EQ(
      readRows(conn().query(QStringLiteral("select 编号 from %1 where 日期 = DateValue('2020年1月2日')").arg(mTable)))
          .rowCount(),
      1);
}

TEST_P(ConnectionTest, DeleteStarFromAndFailuresCarryTheDriverMessage) {
  ASSERT_TRUE(insert(1, "a"));
  ASSERT_TRUE(insert(2, "b"));
  DbResult r = conn().execute(QStringLiteral("delete * from %1 where 编号 = 1").arg(mTable));
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(readValue(conn().scalar(QStringLiteral("select count(*) from %1").arg(mTable))).toInt(), 1);

  r = insert(2, "duplicate key");
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.message.isEmpty());
}

// A read that fails gives its failure with the driver's text, never rows or a value that look like
// no data: a statement the engine refuses, a table another clerk holds locked beyond this clerk's
// wait, a connection that is not open.
TEST_P(ConnectionTest, AReadThatFailsIsAFailureNeverNoRows) {
  ASSERT_TRUE(insert(1, "a"));
  std::unique_ptr<Connection> other = openSecondConnection(GetParam(), mDir);
  ASSERT_TRUE(other && other->isOpen());
  const bool file = conn().isFileDatabase();
  // The other clerk's lock: the whole file, or the table on the server; this clerk waits 0.1 s.
  const auto hold = [&] {
    if (file) return other->execute(QStringLiteral("begin exclusive"));
    if (DbResult r = other->beginTransaction(); !r) return r;
    return other->execute(QStringLiteral("lock table %1 in access exclusive mode").arg(mTable));
  };
  const auto release = [&] { return file ? other->execute(QStringLiteral("rollback")) : other->rollback(); };
  ASSERT_TRUE(
      conn().execute(file ? QStringLiteral("pragma busy_timeout=100") : QStringLiteral("set lock_timeout = 100")));
  Connection neverOpened;
  const QString select = QStringLiteral("select 名称 from %1").arg(mTable);
  struct Case {
    const char* what;
    Connection& reader;
    QString sql;
    bool locked;
  } cases[] = {
      {"refused statement", conn(), QStringLiteral("select nosuchcolumn from %1").arg(mTable), false},
      {"locked table", conn(), select, true},
      {"closed connection", neverOpened, select, false},
  };
  for (const Case& c : cases) {
    if (c.locked) {
      ASSERT_TRUE(hold());
    }
    const QueryResult rows = c.reader.query(c.sql);
    const ScalarResult value = c.reader.scalar(c.sql);
    int visited = 0;
    const DbResult scanned = c.reader.forEachRow(c.sql, [&](const Record&) { return ++visited > 0; });
    if (c.locked) {
      ASSERT_TRUE(release());
    }
    EXPECT_FALSE(rows) << c.what;
    EXPECT_FALSE(rows.error().message.isEmpty()) << c.what;
    EXPECT_EQ(rows.rowCount(), 0) << c.what;
    EXPECT_FALSE(value) << c.what;
    EXPECT_FALSE(value->isValid()) << c.what;
    EXPECT_FALSE(value.error().message.isEmpty()) << c.what;
    EXPECT_FALSE(scanned) << c.what;
    EXPECT_EQ(visited, 0) << c.what;
  }
  // Once the lock is gone the same reads find the row.
  EXPECT_EQ(readValue(conn().scalar(select)).toString(), "a");
  EXPECT_EQ(readRows(conn().query(select)).rowCount(), 1);
}

TEST_P(ConnectionTest, TableExistsIsCaseSensitiveAndHidesInternalTables) {
  EXPECT_FALSE(conn().tableExists(QStringLiteral("NoSuchTable")));
  EXPECT_TRUE(conn().columns(QStringLiteral("NoSuchTable")).isEmpty());
  for (const QString& t : conn().tables()) {
    EXPECT_FALSE(t.startsWith(QStringLiteral("sqlite_")));
    EXPECT_FALSE(t.startsWith(QStringLiteral("_")));
  }
}

// forEachRow hands the rows over one at a time, with the same values query() reads, stops when
// asked to, and reports a failing query; a query run from inside the callback works as well.
TEST_P(ConnectionTest, ForEachRowStreamsStopsAndNests) {
  for (int id = 1; id <= 5; ++id)
    ASSERT_TRUE(insert(id, id == 3 ? QVariant() : QVariant(QStringLiteral("矿%1").arg(id)), QDate(2021, 1, id)));
  const QString select = QStringLiteral("select 编号, 名称, 日期 from %1 where 编号 >= ? order by 编号").arg(mTable);
  const Recordset all = readRows(conn().query(select, {2}));
  QList<int> seen;
  const DbResult r = conn().forEachRow(select, {2}, [&](const Record& row) {
    const Record& expected = all.at(int(seen.size()));
    EXPECT_EQ(row.value(QStringLiteral("编号")).toInt(), expected.value(0).toInt());
    EXPECT_EQ(row.isNull(QStringLiteral("名称")), row.value(0).toInt() == 3);
    EXPECT_EQ(row.text(QStringLiteral("名称")), expected.text(QStringLiteral("名称")));
    EXPECT_EQ(row.date(QStringLiteral("日期")), QDate(2021, 1, row.value(0).toInt()));
    // The same text again while the outer scan runs.
    EXPECT_EQ(readRows(conn().query(select, {row.value(0).toInt()})).rowCount(), 6 - row.value(0).toInt());
    seen << row.value(0).toInt();
    return seen.size() < 3;
  });
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(seen, (QList<int>{2, 3, 4}));
  EXPECT_EQ(all.rowCount(), 4);
  int calls = 0;
  EXPECT_FALSE(conn().forEachRow(QStringLiteral("select nosuchcolumn from %1").arg(mTable), [&](const Record&) {
    ++calls;
    return true;
  }));
  EXPECT_EQ(calls, 0);
  // The table can still be written and dropped after an early stop: nothing is left open.
  EXPECT_TRUE(insert(6, "f"));
}

// A statement compiled once runs again with new values; a row it cannot write leaves nothing behind
// and the next run works as before.
TEST_P(ConnectionTest, PreparedStatementRunsAgainWithNewValues) {
  PreparedStatement insertRow(conn(),
                              QStringLiteral("insert into %1 (编号, 名称, 日期, 面积) values (?,?,?,?)").arg(mTable));
  ASSERT_TRUE(insertRow.prepared()) << insertRow.prepared().message.toStdString();
  ASSERT_TRUE(insertRow.run({1, QStringLiteral("黄金矿"), QDate(2020, 5, 1), 1.25}));
  EXPECT_FALSE(insertRow.run({1, QStringLiteral("重复"), QVariant(), QVariant()}));
  const DbResult second = insertRow.run({2, QVariant(), QVariant(), QVariant()});
  ASSERT_TRUE(second) << second.message.toStdString();
  EXPECT_EQ(second.rowsAffected, 1);
  const Recordset rs =
      readRows(conn().query(QStringLiteral("select 编号, 名称, 日期 from %1 order by 编号").arg(mTable)));
  ASSERT_EQ(rs.rowCount(), 2);
  EXPECT_EQ(rs.at(0).text(QStringLiteral("名称")), QStringLiteral("黄金矿"));
  EXPECT_EQ(rs.at(0).date(QStringLiteral("日期")), QDate(2020, 5, 1));
  EXPECT_TRUE(rs.at(1).isNull(QStringLiteral("名称")));
  // A data source may learn of the unknown table only when the statement runs.
  PreparedStatement unknownTable(conn(), QStringLiteral("insert into 没有这个表 values (?)"));
  EXPECT_FALSE(unknownTable.prepared() && unknownTable.run({1}));
}

// A cursor hands the rows of its query a batch at a time, in order, and says when none is left; a
// query that cannot run gives its failure and no rows.
TEST_P(ConnectionTest, RowCursorHandsRowsInBatches) {
  for (int id = 1; id <= 5; ++id) ASSERT_TRUE(insert(id, QStringLiteral("矿%1").arg(id)));
  RowCursor cursor(conn(), QStringLiteral("select 编号, 名称 from %1 where 编号 > ? order by 编号").arg(mTable), {0});
  ASSERT_TRUE(cursor.result()) << cursor.result().message.toStdString();
  ValueRows rows;
  EXPECT_EQ(cursor.readValues(2, rows), 2);
  EXPECT_FALSE(cursor.atEnd());
  EXPECT_EQ(cursor.readValues(2, rows), 2);
  EXPECT_EQ(cursor.readValues(2, rows), 1);
  EXPECT_TRUE(cursor.atEnd());
  EXPECT_EQ(cursor.readValues(2, rows), 0);
  QStringList names;
  for (int row = 0; row < rows.rows(); ++row) names << rows.value(row, 1).toString();
  EXPECT_EQ(names, (QStringList{"矿1", "矿2", "矿3", "矿4", "矿5"}));
  EXPECT_TRUE(cursor.result());

  RowCursor broken(conn(), QStringLiteral("select 没有这列 from %1").arg(mTable));
  EXPECT_FALSE(broken.result());
  EXPECT_TRUE(broken.atEnd());
  EXPECT_EQ(broken.readValues(10, rows), 0);
}

// The compact values a cursor hands keep each value as a record of the same row gives it: its type,
// Null apart from an empty text, the text of every character and the number's every bit.
TEST_P(ConnectionTest, CursorValuesAreTheValuesOfARecord) {
  ASSERT_TRUE(insert(1, QStringLiteral("黄金矿 Ⅱ号"), QDate(2020, 5, 1), 0.1 + 0.2));
  ASSERT_TRUE(insert(2, QString(""), QVariant(), -1e300));
  ASSERT_TRUE(insert(3, QVariant(), QDateTime(QDate(1999, 12, 31), QTime(8, 30)), QVariant()));
  const QString select =
      QStringLiteral("select 编号, 名称, 日期, 面积, 编号 * 2 - 3, null from %1 order by 编号").arg(mTable);
  const Recordset records = readRows(conn().query(select));
  ASSERT_EQ(records.rowCount(), 3);
  RowCursor cursor(conn(), select);
  ValueRows rows;
  // Kept with rows of a data source's values between them, as a listing of two sources would.
  rows.append(std::vector<QVariant>{QDate(2001, 2, 3), 7});
  EXPECT_EQ(cursor.readValues(10, rows), 3);
  ASSERT_EQ(rows.rows(), 4);
  EXPECT_EQ(rows.value(0, 0), QVariant(QDate(2001, 2, 3)));
  EXPECT_EQ(rows.columns(0), 2);
  for (int r = 0; r < 3; ++r) {
    const Record& record = records.at(r);
    ASSERT_EQ(rows.columns(r + 1), record.count());
    for (int c = 0; c < record.count(); ++c) {
      const QVariant expected = record.value(c);
      const QVariant got = rows.value(r + 1, c);
      EXPECT_EQ(got.typeId(), expected.typeId()) << r << ',' << c;
      EXPECT_EQ(got.isNull(), expected.isNull()) << r << ',' << c;
      EXPECT_EQ(got, expected) << r << ',' << c;
    }
    EXPECT_FALSE(rows.value(r + 1, record.count()).isValid());
  }
  EXPECT_FALSE(rows.value(4, 0).isValid());
  if (!conn().isFileDatabase()) return;
  // Blobs, an empty one among them, as a database file gives them.
  const QString blobs = QStringLiteral("select x'00ff', x'', '', 7");
  const Record blobRecord = readRows(conn().query(blobs)).at(0);
  RowCursor blobCursor(conn(), blobs);
  ValueRows blobRows;
  ASSERT_EQ(blobCursor.readValues(1, blobRows), 1);
  for (int c = 0; c < blobRecord.count(); ++c) {
    EXPECT_EQ(blobRows.value(0, c).typeId(), blobRecord.value(c).typeId()) << c;
    EXPECT_EQ(blobRows.value(0, c).isNull(), blobRecord.value(c).isNull()) << c;
    EXPECT_EQ(blobRows.value(0, c), blobRecord.value(c)) << c;
  }
  // Rows across the store's blocks: a value larger than a block between small rows, each kept whole.
  const QString large = QStringLiteral(
      "select 1, printf('%.*c', 5000000, '矿') union all select 2, 'x' union all "
      "select 3, zeroblob(2097152) order by 1");
  const Recordset largeRecords = readRows(conn().query(large));
  RowCursor largeCursor(conn(), large);
  ASSERT_EQ(largeCursor.readValues(3, blobRows), 3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(blobRows.value(r + 1, 1), largeRecords.at(r).value(1)) << r;
}

// A row's values read without a record read as a record of the row gives them: texts of dates in
// every form (short or long, ASCII or not), dates, numbers, Null and an unknown column. A scan stops
// when told to, and a query that cannot run gives its failure and no row.
TEST_P(ConnectionTest, RowValuesReadAsARecordDoes) {
  const QVariant names[] = {QStringLiteral("2020/05/01"),
                            QStringLiteral(" 2020/05/01 "),
                            QStringLiteral("2020/5/1"),
                            QStringLiteral("2020-05-01"),
                            QStringLiteral("2020/05/01 12:30:00"),
                            QStringLiteral("2023/02/29"),
                            QStringLiteral("２０２０/05/01"),
                            QStringLiteral("2020年5月1日"),
                            QStringLiteral("2020/05/01") + QString(30, QLatin1Char(' ')),
                            QStringLiteral("12"),
                            QString(""),
                            QVariant()};
  int id = 0;
  for (const QVariant& name : names) {
    ++id;
    ASSERT_TRUE(
        insert(id, name, id % 3 ? QVariant(QDate(2020, 5, id)) : QVariant(), id % 2 ? QVariant(id * 1.5) : QVariant()));
  }
  const QString select = QStringLiteral("select 编号, 名称, 日期, 面积 from %1 order by 编号").arg(mTable);
  const Recordset records = readRows(conn().query(select));
  ASSERT_EQ(records.rowCount(), id);
  int row = 0;
  const DbResult all = conn().forEachRowValues(select, {}, [&](const RowValues& values) {
    const Record& record = records.at(row++);
    for (int c = -1; c <= record.count(); ++c) {
      EXPECT_EQ(values.text(c), record.text(c)) << row << ',' << c;
      EXPECT_EQ(values.date(c), record.date(c)) << row << ',' << c;
      EXPECT_EQ(values.integer(c), record.value(c).toLongLong()) << row << ',' << c;
    }
    return true;
  });
  ASSERT_TRUE(all) << all.message.toStdString();
  EXPECT_EQ(row, id);
  EXPECT_EQ(records.at(1).date(1), QDate(2020, 5, 1));  // the forms above are read as dates, not skipped

  int seen = 0;
  EXPECT_TRUE(conn().forEachRowValues(select, {}, [&](const RowValues&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(
      conn().forEachRowValues(QStringLiteral("select 没有这列 from %1").arg(mTable), {}, [&](const RowValues&) {
        ++seen;
        return true;
      }));
  EXPECT_EQ(seen, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace

namespace {

// Values handed to the ODBC driver never add attributes to its connection string.
TEST(OdbcConnectionTest, NameUserAndPasswordCannotAddAttributes) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
  const QString user = qEnvironmentVariable("MRR_TEST_DSN_USER");
  const QString password = qEnvironmentVariable("MRR_TEST_DSN_PASSWORD");
  db::Connection c;
  ASSERT_TRUE(c.openOdbc(dsn, user, password));
  EXPECT_FALSE(c.openOdbc(dsn, user, "wrong;PWD=" + password));
  EXPECT_FALSE(c.openOdbc(dsn, user + ";PWD=" + password, "wrong"));
  EXPECT_FALSE(c.openOdbc("nosuch;DSN=" + dsn, user, password));
  EXPECT_FALSE(c.isOpen());
}

}  // namespace
