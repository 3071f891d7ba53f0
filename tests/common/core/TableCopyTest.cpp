// Table copies between database files (inside SQLite) and between a file and the PostgreSQL data
// source (row by row): every row arrives exactly, Null, dates and Chinese text included.
#include "common/core/db/SchemaSql.h"
#include "common/core/db/TableCopy.h"
#include "support/Reads.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

using namespace db;

namespace {

// The last list makes 编号 the key. The tests rely on it: a row whose number the target already has
// is refused, which is how they bring about a failed copy.
TableDef tableNamed(const QString& name) {
  return TableDef{name,
                  {{QStringLiteral("编号"), ColumnType::Long},
                   {QStringLiteral("名称"), ColumnType::Text, 50},
                   {QStringLiteral("日期"), ColumnType::Date},
                   {QStringLiteral("面积"), ColumnType::Double}},
                  {QStringLiteral("编号")}};
}

// The dialect follows the connection, so one definition serves both engines and a test need not
// know which side it is creating.
DbResult createTable(Connection& c, const QString& name) {
  return c.execute(createTableSql(tableNamed(name), c.isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL));
}

// The numbers run from 1 without a gap, so a row's place in the list, its 编号 and the row number a
// hook gets agree. Row 2 is Null in all but its key, while row 3 holds an empty text and a zero,
// so a copy that mixes up Null with either is noticed. Keep this when adding rows; several tests
// also name rows 2, 3 and 4 directly.
const QList<QVariantList>& sampleRows() {
  static const QList<QVariantList> rows = {
      {1, QStringLiteral("湖南省郴州市黄金矿"), QDate(2020, 5, 1), 1.25},
      {2, QVariant(), QVariant(), QVariant()},
      {3, QString(""), QDate(1999, 12, 31), 0.0},
      {4, QStringLiteral("钨矿（露天）"), QDate(2024, 2, 29), 123456.789},
  };
  return rows;
}

// A failed ASSERT in here leaves only this helper; the calling test goes on.
void expectSameRows(Connection& c, const QString& table) {
  // Ordered by the key because the rows are compared by position, and SQL promises no order
  // without it.
  const Recordset rs =
      readRows(c.query(QStringLiteral("select 编号, 名称, 日期, 面积 from %1 order by 编号").arg(table)));
  ASSERT_EQ(rs.rowCount(), sampleRows().size());
  for (int i = 0; i < rs.rowCount(); ++i) {
    const Record& row = rs.at(i);
    const QVariantList& want = sampleRows()[i];
    EXPECT_EQ(row.value(0).toInt(), want[0].toInt());
    // Null is compared apart from the text: the Null of row 2 and the empty text of row 3 both
    // read as an empty string.
    EXPECT_EQ(row.isNull(QStringLiteral("名称")), want[1].isNull()) << i;
    EXPECT_EQ(row.text(QStringLiteral("名称")), want[1].toString()) << i;
    EXPECT_EQ(row.date(QStringLiteral("日期")), want[2].toDate()) << i;
    EXPECT_EQ(row.isNull(QStringLiteral("面积")), want[3].isNull()) << i;
    EXPECT_DOUBLE_EQ(row.number(QStringLiteral("面积")), want[3].toDouble()) << i;
  }
}

struct CopyCase {
  TestEngine source;
  TestEngine target;
  // The target is then the source's own connection; the second database is opened but takes no
  // part in the copy.
  bool sameFile;
  bool targetInTransaction;
  // What a plain copy of a whole table must report; the select test derives its own expectation
  // from it.
  TableCopy::Method method;
};

class TableCopyTest : public ::testing::TestWithParam<CopyCase> {
 protected:
  // The skip reasons come before the first use of a connection, as a database that could not be
  // opened may have none. Only the source table gets rows: the tests count on an empty target.
  void SetUp() override {
    const CopyCase& c = GetParam();
    mSource = openTestDatabase(c.source, mSourceDir);
    mTarget = openTestDatabase(c.target, mTargetDir);
    if (!mSource.skipReason.isEmpty()) GTEST_SKIP() << mSource.skipReason.toStdString();
    if (!mTarget.skipReason.isEmpty()) GTEST_SKIP() << mTarget.skipReason.toStdString();
    // Names of their own for each test, since a server's database outlives the test, unlike the
    // files in the temporary folders.
    mFrom = uniqueTableName(QStringLiteral("源表"));
    mTo = uniqueTableName(QStringLiteral("目标表"));
    ASSERT_TRUE(createTable(source(), mFrom));
    ASSERT_TRUE(createTable(target(), mTo));
    for (const QVariantList& row : sampleRows())
      ASSERT_TRUE(source().insertRow(mFrom, {"编号", "名称", "日期", "面积"}, row));
  }
  // GoogleTest calls this after a skipped or failed SetUp too, when a connection may be missing or
  // a name still empty; hence the three conditions. The result of the drop is not looked at, as
  // the table may never have been created.
  void TearDown() override {
    for (auto [db, table] : {std::pair{mSource.connection.get(), mFrom}, std::pair{mTarget.connection.get(), mTo}})
      if (db && db->isOpen() && !table.isEmpty()) db->execute("drop table " + table);
  }
  Connection& source() { return *mSource.connection; }
  Connection& target() { return GetParam().sameFile ? source() : *mTarget.connection; }

  // The folders are declared before the databases so that they are destroyed after them: the
  // connections close their files before the folders are removed.
  QTemporaryDir mSourceDir, mTargetDir;
  TestDatabase mSource, mTarget;
  QString mFrom, mTo;
};

// The same expectations hold for each pair of engines; only the method differs. The second copy
// runs into the keys of the first and has to leave the four rows as they are.
TEST_P(TableCopyTest, CopiesEveryRowExactly) {
  TableCopy copy(source(), target());
  std::optional<Transaction> tx;
  // Begun before the copy, because an open transaction of the target is what turns a copy between
  // two files into one row by row.
  if (GetParam().targetInTransaction) tx.emplace(target());
  const DbResult r = copy.copy(mFrom, mTo);
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(r.rowsAffected, sampleRows().size());
  EXPECT_EQ(copy.lastMethod(), GetParam().method);
  // The copy wrote inside the caller's transaction and left it open, so the caller still has to
  // commit before the rows are compared.
  if (tx) {
    ASSERT_TRUE(tx->commit());
  }
  expectSameRows(target(), mTo);
  // The attached file is let go: the source stays usable and a second copy runs the same way.
  EXPECT_FALSE(copy.copy(mFrom, mTo));  // the keys exist now
  EXPECT_EQ(readValue(target().scalar(QStringLiteral("select count(*) from %1").arg(mTo))).toInt(),
            sampleRows().size());
}

// A name goes into the SQL as text and can't be bound, so one that holds more than a name has to
// be refused. The target table must still be there and empty, which shows that no part of the
// joined-on statement ran.
TEST_P(TableCopyTest, RefusesUnknownAndUnsafeNames) {
  TableCopy copy(source(), target());
  EXPECT_FALSE(copy.copy(QStringLiteral("没有这个表"), mTo));
  EXPECT_FALSE(copy.copy(mFrom + QStringLiteral("; drop table ") + mTo, mTo));
  EXPECT_TRUE(target().tableExists(mTo));
  EXPECT_EQ(readValue(target().scalar(QStringLiteral("select count(*) from %1").arg(mTo))).toInt(), 0);
}

TEST_P(TableCopyTest, HookChangesOrLeavesOutRowsAndRefusedRowsAreDroppedOnlyWhenAsked) {
  ASSERT_TRUE(target().insertRow(mTo, {"编号", "名称"}, {3, "已有"}));  // source row 3 is refused
  // The order matters: the pass that stops keeps nothing, so the second finds the target as it
  // was. The other way round, row 1 would already be there and be refused first.
  for (const bool goOn : {false, true}) {
    TableCopy copy(source(), target());
    QList<qint64> seen, refused;
    // The row comes filled with the target's columns and the source's values; the hook changes it
    // in place, and false leaves it out.
    copy.setRowHook([&](qint64 number, const Record& row, TableCopy::Row& out) {
      seen << number;
      EXPECT_EQ(row.value(QStringLiteral("编号")).toLongLong(), number);  // the source's rows in order
      out.values[out.columns.indexOf(QStringLiteral("名称"))] = QStringLiteral("第%1行").arg(number);
      return number != 2;
    });
    // Called with the row's number in the source: row 3 is reported as 3 although row 2 was left
    // out before it. True drops the row and goes on, false ends the copy.
    copy.setRefusedRow([&](qint64 number, const DbResult&) {
      refused << number;
      return goOn;
    });
    const DbResult r = copy.copy(mFrom, mTo);
    EXPECT_EQ(refused, QList<qint64>{3});
    // Stopped at row 3, the copy never offers row 4 to the hook.
    EXPECT_EQ(seen, goOn ? (QList<qint64>{1, 2, 3, 4}) : (QList<qint64>{1, 2, 3}));
    // A hook has to see each row, so even two files, or one, are copied row by row.
    EXPECT_EQ(copy.lastMethod(), TableCopy::Method::RowByRow);
    if (!goOn) {
      EXPECT_FALSE(r);  // all or nothing: row 1 is not kept
      EXPECT_EQ(readValue(target().scalar(QStringLiteral("select count(*) from %1").arg(mTo))).toInt(), 1);
      continue;
    }
    ASSERT_TRUE(r) << r.message.toStdString();
    // Rows 1 and 4: row 2 was left out by the hook and row 3 refused by the target.
    EXPECT_EQ(r.rowsAffected, 2);
    const Recordset rs = readRows(target().query(QStringLiteral("select 编号, 名称 from %1 order by 编号").arg(mTo)));
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.at(0).text(QStringLiteral("名称")), QStringLiteral("第1行"));
    EXPECT_EQ(rs.at(1).text(QStringLiteral("名称")), QStringLiteral("已有"));
    EXPECT_EQ(rs.at(2).text(QStringLiteral("名称")), QStringLiteral("第4行"));
  }
}

// The rows of a select with bound values: inside SQLite where a table copy attaches too, row by row
// otherwise; a select of which the target refuses a row leaves nothing behind.
TEST_P(TableCopyTest, CopiesTheRowsOfASelect) {
  std::optional<Transaction> tx;
  if (GetParam().targetInTransaction) tx.emplace(target());
  TableCopy copy(source(), target());
  // The columns stand in another order than in the target, so they have to be matched by name; by
  // position the text would land in 编号.
  const QString select = QStringLiteral("select 名称, 编号 from %1 where 编号 > ?").arg(mFrom);
  const DbResult r = copy.copySelect(select, {2}, mTo);
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(r.rowsAffected, 2);
  // Only the pair that attaches keeps its method. The same-file case, which copies a whole table
  // inside SQLite, takes a select row by row.
  EXPECT_EQ(copy.lastMethod(), GetParam().method == TableCopy::Method::AttachedFile ? TableCopy::Method::AttachedFile
                                                                                    : TableCopy::Method::RowByRow);
  if (tx) {
    ASSERT_TRUE(tx->commit());
  }
  // With 0 the select gives rows 1 to 4. Rows 1 and 2 would be new, but 3 is refused, so none may
  // stay; the count of 2 below proves it.
  EXPECT_FALSE(copy.copySelect(select, {0}, mTo));  // rows 3 and 4 exist now
  const Recordset rs =
      readRows(target().query(QStringLiteral("select 编号, 名称, 日期 from %1 order by 编号").arg(mTo)));
  ASSERT_EQ(rs.rowCount(), 2);
  EXPECT_EQ(rs.at(0).value(0).toInt(), 3);
  EXPECT_EQ(rs.at(1).text(QStringLiteral("名称")), QStringLiteral("钨矿（露天）"));
  EXPECT_TRUE(rs.at(1).isNull(QStringLiteral("日期")));  // not selected
}

using E = TestEngine;
using M = TableCopy::Method;
// Each line fixes which method a pair of sides must take. Between two files it is the transaction
// that decides, and with a server on either side the rows always go one by one.
INSTANTIATE_TEST_SUITE_P(Sides, TableCopyTest,
                         ::testing::Values(CopyCase{E::SQLite, E::SQLite, false, false, M::AttachedFile},
                                           CopyCase{E::SQLite, E::SQLite, true, false, M::SameFile},
                                           CopyCase{E::SQLite, E::SQLite, false, true, M::RowByRow},
                                           CopyCase{E::SQLite, E::PostgreSQL, false, false, M::RowByRow},
                                           CopyCase{E::PostgreSQL, E::SQLite, false, false, M::RowByRow}),
                         [](const auto& info) {
                           // GoogleTest wants a different name for each case; the endings tell the
                           // three SQLite to SQLite cases apart.
                           const CopyCase& c = info.param;
                           return (engineName(c.source) + "To" + engineName(c.target) + (c.sameFile ? "SameFile" : "") +
                                   (c.targetInTransaction ? "InTransaction" : ""))
                               .toStdString();
                         });

}  // namespace

namespace {

// Tables that differ share the columns of the same name, in the target's order; the rest stay Null.
TEST(TableCopy, CopiesTheColumnsBothTablesHaveByName) {
  QTemporaryDir sourceDir, targetDir;
  TestDatabase source = openTestDatabase(TestEngine::SQLite, sourceDir);
  TestDatabase target = openTestDatabase(TestEngine::SQLite, targetDir);
  ASSERT_TRUE(source.connection && target.connection);
  ASSERT_TRUE(createTable(*source.connection, QStringLiteral("登记")));
  // Another order of columns, no 日期 or 面积, and a 备注 that the source lacks: matching by position
  // would fail here.
  ASSERT_TRUE(target.connection->execute(QStringLiteral("create table 登记 (名称 text, 编号 integer, 备注 text)")));
  for (const QVariantList& row : sampleRows())
    ASSERT_TRUE(source.connection->insertRow(QStringLiteral("登记"), {"编号", "名称", "日期", "面积"}, row));
  TableCopy copy(*source.connection, *target.connection);
  // Without a second name the target table has the source's name.
  const DbResult r = copy.copy(QStringLiteral("登记"));
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(copy.lastMethod(), TableCopy::Method::AttachedFile);
  const Recordset rs = readRows(target.connection->query(QStringLiteral("select * from 登记 order by 编号")));
  ASSERT_EQ(rs.rowCount(), sampleRows().size());
  EXPECT_EQ(rs.at(0).text(QStringLiteral("名称")), QStringLiteral("湖南省郴州市黄金矿"));
  EXPECT_EQ(rs.at(3).value(QStringLiteral("编号")).toInt(), 4);
  EXPECT_TRUE(rs.at(1).isNull(QStringLiteral("名称")));
  EXPECT_TRUE(rs.at(0).isNull(QStringLiteral("备注")));
}

// A copy only reads its source file: another connection's open write there does not hold it up.
TEST(TableCopy, CopiesOutOfAFileThatAnotherConnectionIsWriting) {
  QTemporaryDir sourceDir, targetDir;
  TestDatabase source = openTestDatabase(TestEngine::SQLite, sourceDir);
  TestDatabase target = openTestDatabase(TestEngine::SQLite, targetDir);
  ASSERT_TRUE(source.connection && target.connection);
  // Two pairs of tables, because the second copy would otherwise run into the keys 1 and 2 that
  // the first one wrote.
  for (const QString& table : {QStringLiteral("登记"), QStringLiteral("全部")}) {
    ASSERT_TRUE(createTable(*source.connection, table));
    ASSERT_TRUE(createTable(*target.connection, table));
  }
  for (const QVariantList& row : sampleRows())
    ASSERT_TRUE(source.connection->insertRow(QStringLiteral("登记"), {"编号", "名称", "日期", "面积"}, row));
  // A connection of its own on the same file; a write through the source connection would be
  // visible to the copy and would not test the locks.
  Connection writer;
  ASSERT_TRUE(writer.openFile(source.connection->source()));
  Transaction writing(writer);
  ASSERT_TRUE(writing.started());
  // Left uncommitted during both copies, so they must still read the old name of row 1.
  ASSERT_TRUE(writer.execute(QStringLiteral("update 登记 set 名称='改' where 编号=1")));

  TableCopy copy(*source.connection, *target.connection);
  const DbResult selected = copy.copySelect(QStringLiteral("select * from 登记 where 编号 <= ?"), {2}, "登记");
  ASSERT_TRUE(selected) << selected.message.toStdString();
  EXPECT_EQ(copy.lastMethod(), TableCopy::Method::AttachedFile);
  const DbResult whole = copy.copy(QStringLiteral("登记"), QStringLiteral("全部"));
  ASSERT_TRUE(whole) << whole.message.toStdString();
  EXPECT_EQ(copy.lastMethod(), TableCopy::Method::AttachedFile);
  EXPECT_TRUE(writing.commit());  // the copies hold no lock of the source any more
  EXPECT_EQ(readValue(target.connection->scalar(QStringLiteral("select count(*) from 登记"))).toInt(), 2);
  expectSameRows(*target.connection, QStringLiteral("全部"));  // the rows as they were before the write
}

}  // namespace

namespace {

// Rows from a source that is no connection: the hook decides each row's columns; an unsafe column
// name from the hook is refused before any SQL is made of it.
TEST(TableCopy, CopiesRowsOfAReaderThroughTheHook) {
  QTemporaryDir dir;
  TestDatabase target = openTestDatabase(TestEngine::SQLite, dir);
  ASSERT_TRUE(target.connection);
  ASSERT_TRUE(target.connection->execute(QStringLiteral("create table 登记 (编号 integer, 名称 text default '无')")));
  // 来源 is a field that the target lacks; it must be dropped before the hook sees the row.
  const auto fields = std::make_shared<const Fields>(QStringList{"编号", "名称", "来源"});
  // A reader hands over its rows until the visitor returns false. It starts from row 1 at each
  // call, so it can serve the second copy too.
  const auto read = [&](const std::function<bool(const Record&)>& visit) {
    for (int i = 1; i <= 3; ++i)
      if (!visit(Record(fields, {i, QStringLiteral("名%1").arg(i), QStringLiteral("外")}))) break;
    return DbResult::success();
  };
  // Only a target is given: the rows come from the reader, so there is no source connection.
  TableCopy copy(*target.connection);
  copy.setRowHook([](qint64 number, const Record&, TableCopy::Row& row) {
    EXPECT_EQ(row.columns, (QStringList{"编号", "名称"}));  // 来源 is no target column
    if (number == 2) {
      // Columns and values belong together by position, so both lists have to lose the same entry.
      row.columns.removeLast();  // the column takes its default
      row.values.removeLast();
    }
    return true;
  });
  const DbResult r = copy.copyFrom(read, QStringLiteral("登记"));
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(r.rowsAffected, 3);
  const Recordset rs = readRows(target.connection->query(QStringLiteral("select 名称 from 登记 order by 编号")));
  ASSERT_EQ(rs.rowCount(), 3);
  EXPECT_EQ(rs.at(0).text(QStringLiteral("名称")), QStringLiteral("名1"));
  // A column left out of the row takes the table's default; a Null value in its place would have
  // been stored as Null.
  EXPECT_EQ(rs.at(1).text(QStringLiteral("名称")), QStringLiteral("无"));

  // This replaces the first hook. It spoils the name from row 1 on, so the three rows counted
  // below are those of the first copy, and the table is still there.
  copy.setRowHook([](qint64, const Record&, TableCopy::Row& row) {
    row.columns[1] = QStringLiteral("名称) values (1); drop table 登记; --");
    return true;
  });
  EXPECT_FALSE(copy.copyFrom(read, QStringLiteral("登记")));
  EXPECT_EQ(readValue(target.connection->scalar(QStringLiteral("select count(*) from 登记"))).toInt(), 3);
  EXPECT_FALSE(copy.copyFrom(read, QStringLiteral("没有这个表")));
}

}  // namespace

namespace {

// A mapped copy between two files: SQLite writes the ordinary rows by the mapping, the marked rows
// and a row the target refuses go through the hook in their place; the result is the one the hook
// alone gives. With the target in a transaction every row takes the hook.
TEST(TableCopy, MappedCopyHooksOnlyTheRowsThatNeedIt) {
  // Both passes use new files and the same rows, and nearly all expectations are shared; only the
  // method and the rows the hook sees differ.
  for (const bool insideSqlite : {true, false}) {
    QTemporaryDir sourceDir, targetDir;
    TestDatabase source = openTestDatabase(TestEngine::SQLite, sourceDir);
    TestDatabase target = openTestDatabase(TestEngine::SQLite, targetDir);
    ASSERT_TRUE(source.connection && target.connection);
    Connection& from = *source.connection;
    Connection& to = *target.connection;
    ASSERT_TRUE(from.execute(QStringLiteral("create table 登记 (编号 integer, 名称 text, 标记 integer)")));
    ASSERT_TRUE(to.execute(QStringLiteral("create table 登记 (编号 integer primary key, 名称 text, 说明 text)")));
    // Rows 2 and 6 are marked for the hook; the other five are left to the mapping.
    for (int i = 1; i <= 7; ++i)
      ASSERT_TRUE(from.insertRow(QStringLiteral("登记"), {"编号", "名称", "标记"},
                                 {i, QStringLiteral("矿%1").arg(i), i == 2 || i == 6 ? 1 : 0}));
    ASSERT_TRUE(
        to.insertRow(QStringLiteral("登记"), {"编号", "名称"}, {4, QStringLiteral("已有")}));  // row 4 is refused

    TableCopy copy(from, to);
    QList<qint64> hooked, refused, progress;
    // For an ordinary row the hook must give what the mapping gives, here the name with 号 added
    // and a Null 说明, because the second pass sends all rows through it. Changing one without the
    // other makes the two ways differ.
    copy.setRowHook([&](qint64 number, const Record& row, TableCopy::Row& out) {
      hooked << number;
      EXPECT_EQ(row.value(QStringLiteral("编号")).toLongLong(), number);  // the source's whole row, in order
      out.columns = QStringList{"编号", "名称", "说明"};
      out.values = {row.value(QStringLiteral("编号")), row.text(QStringLiteral("名称")) + QStringLiteral("号"),
                    row.value(QStringLiteral("标记")).toInt() ? QStringLiteral("逐行") : QString()};
      return true;
    });
    copy.setRefusedRow([&](qint64 number, const DbResult&) {
      refused << number;
      return true;
    });
    copy.setProgress([&](qint64 done) { progress << done; });
    // The target's columns, the SQL expression of the source for each, and the condition that
    // marks a row for the hook. 说明 is not mapped, so it stays Null in the rows SQLite writes.
    const TableCopy::Mapping mapping{{"编号", "名称"}, {"编号", "名称 || '号'"}, QStringLiteral("标记 = 1")};
    std::optional<Transaction> tx;
    // With this open the copy can't use the mapping inside SQLite and falls back to the hook for
    // each row.
    if (!insideSqlite) tx.emplace(to);
    const DbResult r = copy.copyMapped(QStringLiteral("登记"), QStringLiteral("登记"), mapping);
    ASSERT_TRUE(r) << r.message.toStdString();
    if (tx) {
      ASSERT_TRUE(tx->commit());
    }

    // Seven rows less row 4, which the target refuses by its key.
    EXPECT_EQ(r.rowsAffected, 6);
    EXPECT_EQ(refused, QList<qint64>{4});
    EXPECT_EQ(copy.lastMethod(), insideSqlite ? TableCopy::Method::Mapped : TableCopy::Method::RowByRow);
    // Rows 2 and 6 come by their mark. Row 4 is unmarked, but the target refused it in the mapped
    // write, so the hook gets it as well; it is refused again and reported once.
    EXPECT_EQ(hooked, insideSqlite ? (QList<qint64>{2, 4, 6}) : (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress counts the source rows dealt with, the refused one included, so it ends at 7 and
    // not at the 6 written. Asking through value() gives 0 rather than a crash if nothing was
    // reported.
    EXPECT_EQ(progress.value(progress.size() - 1), 7);
    const Recordset rs = readRows(to.query(QStringLiteral("select 编号, 名称, 说明 from 登记 order by 编号")));
    ASSERT_EQ(rs.rowCount(), 7);
    for (int i = 0; i < 7; ++i) {
      const Record& row = rs.at(i);
      const int id = i + 1;
      // Row 4 keeps the name it had before the copy: a refused row must not overwrite the one in
      // its place.
      EXPECT_EQ(row.text(QStringLiteral("名称")), id == 4 ? QStringLiteral("已有") : QStringLiteral("矿%1号").arg(id));
      EXPECT_EQ(row.text(QStringLiteral("说明")), id == 2 || id == 6 ? QStringLiteral("逐行") : QString()) << id;
    }
  }
}

}  // namespace
