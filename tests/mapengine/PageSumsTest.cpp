// The sums of a copy's pages: a file laid out for them keeps a sum on every page it writes, and a read
// of a page changed behind SQLite's back (a byte flipped anywhere on it, its sum included, zeros, a
// page of another place, a write of a program that opened the file without the sums) fails as damage
// and names the page; a file of SQLite's default layout passes through as it stands.
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/PageSums.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>

namespace mapengine {
namespace {

SqlitePtr openThroughSums(const QString& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, PageSums::vfs()), SQLITE_OK);
  return SqlitePtr(raw);
}

int runSql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Every row of the table read; SQLite's result of the read.
int readEveryRow(sqlite3* db) {
  SqliteStatementPtr all = prepareSqlite(db, "SELECT count(*), sum(length(b)) FROM t");
  const int rc = all ? sqlite3_step(all.get()) : SQLITE_ERROR;
  return rc == SQLITE_ROW ? rc : sqlite3_extended_errcode(db);
}

class PageSumsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    path = QDir(folder.path()).filePath(QStringLiteral("sums.copy"));
    SqlitePtr db = openThroughSums(path);
    ASSERT_TRUE(PageSums::prepare(db.get()));
    EXPECT_EQ(PageSums::layoutOf(db.get()), PageSums::Layout::Summed);
    ASSERT_EQ(runSql(db.get(), "CREATE TABLE t (a INTEGER PRIMARY KEY, b BLOB)"), SQLITE_OK);
    ASSERT_EQ(runSql(db.get(),
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                     "INSERT INTO t SELECT i, randomblob(300) FROM n"),
              SQLITE_OK);
    SqliteStatementPtr size = prepareSqlite(db.get(), "PRAGMA page_size");
    ASSERT_EQ(sqlite3_step(size.get()), SQLITE_ROW);
    pageSize = sqlite3_column_int(size.get(), 0);
    size.reset();
    SqliteStatementPtr count = prepareSqlite(db.get(), "PRAGMA page_count");
    ASSERT_EQ(sqlite3_step(count.get()), SQLITE_ROW);
    pages = sqlite3_column_int(count.get(), 0);
    ASSERT_GE(pages, 20);
  }
  QByteArray page(int number) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.seek(qint64(number - 1) * pageSize));
    return file.read(pageSize);
  }
  void putPage(int number, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(number - 1) * pageSize));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QTemporaryDir folder;
  QString path;
  int pageSize = 0;
  int pages = 0;
};

TEST_F(PageSumsTest, APageChangedBehindSQLitesBackFailsItsReadAndIsNamed) {
  const int victim = pages / 2;
  const struct Change {
    const char* name;
    std::function<void()> make;
  } changes[] = {
      {"a byte flipped at the page's start",
       [&] {
         QByteArray bytes = page(victim);
         bytes[0] = char(bytes[0] ^ 0x01);
         putPage(victim, bytes);
       }},
      {"a byte flipped before the sum",
       [&] {
         QByteArray bytes = page(victim);
         bytes[pageSize - PageSums::kReservedBytes - 1] ^= 0x40;
         putPage(victim, bytes);
       }},
      {"a byte of the sum flipped",
       [&] {
         QByteArray bytes = page(victim);
         bytes[pageSize - 1] ^= 0x10;
         putPage(victim, bytes);
       }},
      {"the page zeroed", [&] { putPage(victim, QByteArray(pageSize, '\0')); }},
      {"another page written in its place", [&] { putPage(victim, page(victim + 1)); }},
      {"a write of a program without the sums (last: it changes other pages too)",
       [&] {
         sqlite3* raw = nullptr;
         ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
         const SqlitePtr plain(raw);
         ASSERT_EQ(runSql(plain.get(), "UPDATE t SET b = zeroblob(300) WHERE a % 50 = 7"), SQLITE_OK);
       }},
  };
  const QByteArray whole = page(victim);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    putPage(victim, whole);
    {
      const SqlitePtr db = openThroughSums(path, SQLITE_OPEN_READONLY);
      ASSERT_EQ(readEveryRow(db.get()), SQLITE_ROW);
    }
    change.make();
    const SqlitePtr db = openThroughSums(path, SQLITE_OPEN_READWRITE);
    EXPECT_EQ(PageSums::layoutOf(db.get()), PageSums::Layout::Summed);
    EXPECT_EQ(readEveryRow(db.get()), SQLITE_IOERR_DATA);
    if (&change == std::end(changes) - 1)
      EXPECT_GT(PageSums::failedPage(db.get()), 0);  // page 1 (its change counter) or a page of the rows
    else
      EXPECT_EQ(PageSums::failedPage(db.get()), victim);
  }
}

// Any single byte of a page changed changes its sum, and so does its number.
TEST(PageSums, EveryByteAndThePagesNumberCount) {
  QByteArray bytes(4096 - PageSums::kReservedBytes, '\0');
  QRandomGenerator random(7);
  for (char& byte : bytes) byte = char(random.bounded(256));
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const quint64 sum = PageSums::sumOf(data, int(bytes.size()), 5);
  EXPECT_NE(PageSums::sumOf(data, int(bytes.size()), 6), sum);
  for (qsizetype at = 0; at < bytes.size(); ++at) {
    for (const char bit : {char(0x01), char(0x80)}) {
      bytes[at] = char(bytes[at] ^ bit);
      EXPECT_NE(PageSums::sumOf(data, int(bytes.size()), 5), sum) << at;
      bytes[at] = char(bytes[at] ^ bit);
    }
  }
  const QByteArray zeros(bytes.size(), '\0');
  EXPECT_NE(PageSums::sumOf(reinterpret_cast<const unsigned char*>(zeros.constData()), int(zeros.size()), 5), 0u);
}

// A file of SQLite's default layout (an earlier version's copy) opens through the layer as it stands:
// read and written without sums, and said to be such.
TEST(PageSums, AFileWithoutTheSumsPassesAsItStands) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("plain.copy"));
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    const SqlitePtr plain(raw);
    ASSERT_EQ(runSql(plain.get(), "CREATE TABLE t (a INTEGER PRIMARY KEY, b BLOB); INSERT INTO t VALUES (1, x'01')"),
              SQLITE_OK);
  }
  const SqlitePtr db = openThroughSums(path, SQLITE_OPEN_READWRITE);
  EXPECT_EQ(PageSums::layoutOf(db.get()), PageSums::Layout::Unsummed);
  EXPECT_FALSE(PageSums::prepare(db.get()));  // no empty file
  EXPECT_EQ(runSql(db.get(), "INSERT INTO t VALUES (2, randomblob(5000))"), SQLITE_OK);
  EXPECT_EQ(readEveryRow(db.get()), SQLITE_ROW);
  EXPECT_EQ(runSql(db.get(), "PRAGMA integrity_check"), SQLITE_OK);
  EXPECT_EQ(PageSums::failedPage(db.get()), 0);
}

}  // namespace
}  // namespace mapengine
