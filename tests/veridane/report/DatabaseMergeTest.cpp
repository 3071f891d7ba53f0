/*
 * Merges source files into a target database and checks the rows, serial numbers, outcome lists,
 * messages and log that result. Sources are template copies filled by a callback, closed and
 * handed over by path, while the target is normally the fixture's own connection. The tests
 * prepare the target first, run the merge once and then read the target back with small lookup
 * helpers. Cases that depend on a database file skip themselves on other engines.
 */
#include "ReportFixture.h"

#include "veridane/report/DatabaseMerge.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/upgrade/RunDisplay.h"
#include "support/Reads.h"

using namespace veridane;

using namespace reporttest;

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");
const QString kPenalty = QStringLiteral("项目处罚");
// Given both as the target and as the own database's name, this makes the merge write through the
// connection passed along. A target that differs from it is opened as a file.
const QString kOwn = QStringLiteral("own");

class DatabaseMergeTest : public ReportFixture {
 protected:
  /// A source file from the template with the rows the callback adds.
  QString source(const QString& name, const std::function<void(db::Connection&)>& fill) {
    std::unique_ptr<db::Connection> file = templateCopy(name);
    fill(*file);
    // The merge receives only the path, so the rows must be in the file and this connection closed
    // before the path is returned.
    file->close();
    return dir.filePath(name);
  }
  // Merges into the fixture's connection and gathers the log lines. The log is not emptied first,
  // so a test that checks lines by position, such as the first, can call this only once.
  merge::MergeOutcome run(const QStringList& sources) {
    upgrade::SilentDisplay display;
    merge::DatabaseMerge merge(display, [this](const QString& line) { log << line; });
    const merge::MergeOutcome outcome = merge.Do_Merge(kOwn, sources, kOwn, conn.get(), templatePath());
    merge.closeConnections();
    return outcome;
  }
  // Adds a register row with just the three columns the merge tests look at. It is static so that
  // the source callbacks can call it without capturing the test. A null licence gives a row
  // without one.
  static void right(db::Connection& on, int serial, const QString& licence, const QString& name) {
    insert(on, kRegister, {"申请序号", "许可证号", "矿山名称"}, {serial, licence, name});
  }
  QString nameOf(const QString& licence) {
    return readValue(conn->scalar(QStringLiteral("select 矿山名称 from ") + schema::kRegisterTable +
                                      QStringLiteral(" where 许可证号=?"),
                                  {licence}))
        .toString();
  }
  // Table, key and condition go into the SQL text as they are, and only the parameters are bound,
  // so callers pass fixed names and a condition with placeholders. A null value reads as 0, which
  // no expected serial equals.
  int serialOf(const QString& table, const QString& key, const QString& where, const QVariantList& params) {
    return readValue(conn->scalar(QStringLiteral("select %1 from %2 where %3").arg(key, table, where), params)).toInt();
  }

  QStringList log;
};

// Serials go on from the highest in the target, one by one in source order. With 120 present, A
// (1) becomes 121 and B (2) becomes 122. C has 9 in the second file and still becomes 123, so the
// source's number is not added as an offset.
TEST_P(DatabaseMergeTest, RowsReplaceTheirSameDataAndAreNumberedOnFromTheTarget) {
  right(*conn, 120, QStringLiteral("A"), QStringLiteral("旧名"));
  // Its own licence X appears in no source. It has to go because its former licence B is the
  // licence of the incoming transfer, and its serial 3 still counts, so the new row gets 4.
  insert(*conn, schema::kTransferTable, {"申请序号", "许可证号", "原许可证号"},
         {3, QStringLiteral("X"), QStringLiteral("B")});
  // The source holds a penalty with the same licence and reason, so this row is replaced instead
  // of doubled: one row remains, numbered 8 after this 7.
  insert(*conn, kPenalty, {"序号", "许可证号", "处罚原因"}, {7, QStringLiteral("A"), QStringLiteral("超层")});
  const QString first = source(QStringLiteral("a.mdb"), [](db::Connection& s) {
    right(s, 1, QStringLiteral("A"), QStringLiteral("新名"));
    right(s, 2, QStringLiteral("B"), QStringLiteral("乙矿"));
    right(s, 3, QString(), QStringLiteral("无证"));  // left out
    insert(s, schema::kTransferTable, {"申请序号", "许可证号", "原许可证号"},
           {1, QStringLiteral("B"), QStringLiteral("Z")});
    insert(s, kPenalty, {"序号", "许可证号", "处罚原因"}, {1, QStringLiteral("A"), QStringLiteral("超层")});
    // The 2 in 申请序号 is B's serial in the source. B's register row is renumbered to 122, but this
    // column is expected to stay 2.
    insert(s, schema::kDocumentTable, {"序号", "申请序号", "许可证号", "正文"},
           {1, 2, QStringLiteral("B"), QStringLiteral("批复")});
    insert(s, schema::kDocumentTable, {"序号", "申请序号", "许可证号"},
           {2, 2, QStringLiteral("B")});  // no 正文: left out
  });
  const QString second = source(QStringLiteral("b.mdb"),
                                [](db::Connection& s) { right(s, 9, QStringLiteral("C"), QStringLiteral("丙矿")); });

  const merge::MergeOutcome outcome = run({first, second});
  EXPECT_EQ(outcome.merged, (QStringList{first, second}));
  EXPECT_EQ(messages.messages.texts(), QStringList{QStringLiteral("汇总完毕！")});
  // The old A goes out; the new A, B and C come in, and the row without a licence does not.
  EXPECT_EQ(count(*conn, kRegister), 3);
  EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("新名"));
  EXPECT_EQ(serialOf(kRegister, "申请序号", "许可证号=?", {"A"}), 121);
  EXPECT_EQ(serialOf(kRegister, "申请序号", "许可证号=?", {"B"}), 122);
  // The second source starts after the rows the first added.
  EXPECT_EQ(serialOf(kRegister, "申请序号", "许可证号=?", {"C"}), 123);
  // A transfer replaces the rows whose former licence is its licence.
  EXPECT_EQ(count(*conn, schema::kTransferTable), 1);
  EXPECT_EQ(serialOf(schema::kTransferTable, "申请序号", "许可证号=?", {"B"}), 4);
  EXPECT_EQ(count(*conn, kPenalty), 1);
  EXPECT_EQ(serialOf(kPenalty, "序号", "许可证号=?", {"A"}), 8);
  // Other serial columns keep the source's values.
  EXPECT_EQ(serialOf(schema::kDocumentTable, "申请序号", "序号=?", {1}), 2);
  EXPECT_EQ(count(*conn, schema::kDocumentTable), 1);
  EXPECT_EQ(log.first(), QStringLiteral("导入数据库：") + first);
  // The count is of rows written, not rows read: the first source has three register rows, and the
  // one without a licence is not counted.
  EXPECT_EQ(log.mid(1, 2), (QStringList{QStringLiteral("导入【采矿申请登记】表..."), QStringLiteral("共导入数据2条")}));
}

// The bad source fails only at its penalties, when its register rows have already been handled.
// Finding the old name of A and no C afterwards therefore shows that the whole source was undone,
// not just the table that failed.
TEST_P(DatabaseMergeTest, AFailedSourceLeavesTheTargetUnchangedAndTheNextSourceMerges) {
  right(*conn, 5, QStringLiteral("A"), QStringLiteral("旧名"));
  // Both penalties of the bad source have the reason 超层, so the second one breaks this index and
  // makes the merge of that file fail.
  ASSERT_TRUE(conn->execute(QStringLiteral("create unique index merge_reason on ") + schema::kPenaltyTable +
                            QStringLiteral(" (处罚原因)"))
                  .ok);
  const QString bad = source(QStringLiteral("bad.mdb"), [](db::Connection& s) {
    right(s, 1, QStringLiteral("A"), QStringLiteral("新名"));
    right(s, 2, QStringLiteral("C"), QStringLiteral("丙矿"));
    insert(s, kPenalty, {"序号", "许可证号", "处罚原因"}, {1, QStringLiteral("A"), QStringLiteral("超层")});
    insert(s, kPenalty, {"序号", "许可证号", "处罚原因"}, {2, QStringLiteral("C"), QStringLiteral("超层")});
  });
  // This file opens as a database but holds only an exploration table, so it is reported as
  // skipped and not as failed.
  const QString foreign = dir.filePath(QStringLiteral("foreign.mdb"));
  {
    db::Connection made;
    ASSERT_TRUE(made.createFile(foreign).ok);
    ASSERT_TRUE(made.execute(QStringLiteral("create table 勘查项目登记 (项目编号 text)")).ok);
  }
  const QString good = source(QStringLiteral("good.mdb"),
                              [](db::Connection& s) { right(s, 1, QStringLiteral("D"), QStringLiteral("丁矿")); });

  const merge::MergeOutcome outcome = run({bad, foreign, good});
  ASSERT_EQ(outcome.failed.size(), 1);
  EXPECT_TRUE(outcome.failed.at(0).startsWith(bad));
  EXPECT_EQ(outcome.skipped, QStringList{foreign});
  EXPECT_EQ(outcome.merged, QStringList{good});
  EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("旧名"));
  EXPECT_EQ(count(*conn, kRegister, QStringLiteral(" where 许可证号=?"), {QStringLiteral("C")}), 0);
  EXPECT_EQ(count(*conn, kPenalty), 0);
  // 5 + 1: the failed source used up no numbers, although its two rights would have taken 6 and 7.
  EXPECT_EQ(serialOf(kRegister, "申请序号", "许可证号=?", {"D"}), 6);
  const QStringList texts = messages.messages.texts();
  ASSERT_FALSE(texts.isEmpty());
  // After a failure the closing message is no longer the plain completion text; it names the
  // failed file as well as the merged one.
  EXPECT_NE(texts.last(), QStringLiteral("汇总完毕！"));
  EXPECT_TRUE(texts.last().contains(bad));
  EXPECT_TRUE(texts.last().contains(good));
  EXPECT_TRUE(log.contains(QStringLiteral("数据库文件非采矿权数据库，未导入...")));
}

// Each call lacks one thing and yields one message, so the two texts also show which lack belongs
// to which call.
TEST_P(DatabaseMergeTest, NoTargetOrNoSourceEndsBeforeWritingAnything) {
  upgrade::SilentDisplay display;
  merge::DatabaseMerge merge(display, [](const QString&) {});
  EXPECT_FALSE(merge.Do_Merge({}, {QStringLiteral("x.mdb")}, kOwn, conn.get(), templatePath()).started);
  EXPECT_FALSE(merge.Do_Merge(kOwn, {}, kOwn, conn.get(), templatePath()).started);
  EXPECT_EQ(messages.messages.texts(),
            (QStringList{QStringLiteral("请指定汇总目标数据库文件！"), QStringLiteral("请指定导入数据库文件！")}));
}

TEST_P(DatabaseMergeTest, AFileTargetIsCheckedAndWritten) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the target is a file";
  templateCopy(QStringLiteral("target.mdb"))->close();
  const QString target = dir.filePath(QStringLiteral("target.mdb"));
  const QString from = source(QStringLiteral("s.mdb"),
                              [](db::Connection& s) { right(s, 1, QStringLiteral("A"), QStringLiteral("甲矿")); });
  upgrade::SilentDisplay display;
  merge::DatabaseMerge merge(display, [](const QString&) {});
  // The target path differs from the own name, so the rows go to the file. The connection is still
  // passed, and its empty register below shows that nothing was written there.
  EXPECT_EQ(merge.Do_Merge(target, {from}, kOwn, conn.get(), templatePath()).merged, QStringList{from});
  // Releases the merge's hold on the target before the test opens the same file to read it.
  merge.closeConnections();
  db::Connection written;
  ASSERT_TRUE(written.openFile(target).ok);
  EXPECT_EQ(count(written, kRegister), 1);
  EXPECT_EQ(count(*conn, kRegister), 0);
}

TEST_P(DatabaseMergeTest, AFullDiskIsNamedAsSuchAndTheTargetKeepsWhatItHad) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the disk of a database file";
  right(*conn, 5, QStringLiteral("A"), QStringLiteral("旧名"));
  const QString from = source(QStringLiteral("many.mdb"), [](db::Connection& s) {
    // Free space on existing pages can still take some rows, so there must be enough long ones to
    // need a new page.
    for (int i = 1; i <= 300; ++i)
      right(s, i, QStringLiteral("L%1").arg(i), QStringLiteral("第%1号很长很长的矿山名称").arg(i));
  });
  // The target's file may grow no further, as on a full disk.
  const QVariant pages = readValue(conn->scalar(QStringLiteral("pragma page_count")));
  // SQLite keeps this limit per connection, so it has to be set on the very connection the merge
  // writes through. With the limit at the present page count, an insert that needs another page
  // fails as on a full disk.
  ASSERT_TRUE(conn->execute(QStringLiteral("pragma max_page_count=%1").arg(pages.toInt())).ok);
  const merge::MergeOutcome outcome = run({from});
  const QString full = QStringLiteral("磁盘空间已满，无法写入汇总目标数据库。");
  EXPECT_EQ(outcome.failed, QStringList{from + QStringLiteral("：") + full});
  EXPECT_TRUE(log.contains(QStringLiteral("导入失败，本数据库的数据均未写入：") + full))
      << log.join('\n').toStdString();
  // Rows that still fitted before the limit was reached must be gone too, which leaves only the
  // right added at the start.
  EXPECT_EQ(count(*conn, kRegister), 1);
  EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("旧名"));
}

// The engine's name becomes the suffix of the test name, so it must be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseMergeTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
