// The operation log VOR.LOG: creation, login and exit lines, day headers, and the readers and the
// cleaner on a three-day fixture.
#include "common/core/helpers/OperationLog.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file. Checks of
// encoding and line ends need these raw bytes, since linesOf gives decoded text without its line
// ends.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList linesOf(const QString& path) {
  return TextFile::readLines(path).lines;
}

// A fixed time keeps the expected stamps constant; the one-digit hour also shows the padding to
// 08:05.
const QDateTime kMarch1Morning(QDate(2005, 3, 1), QTime(8, 5));

TEST(OperationLog, FirstLoginCreatesTheFile) {
  QTemporaryDir dir;
  const files::OperationLog log(dir.filePath("VOR.LOG"));
  // The blanks around the name are trimmed and its lower case is kept: " admin " is logged as
  // admin.
  ASSERT_TRUE(log.LogLogin(" admin ", kMarch1Morning).ok());
  const QStringList expected{"----------《Quarvex-Tessary》系统日志文件----------", "创建时间:2005年03月01日", "",
                             "[2005/03/01]", "08:05：用户【admin】登录"};
  EXPECT_EQ(linesOf(log.path()), expected);
  // GBK with CR LF: the full-width colon is two GBK bytes (A3BA).
  const QByteArray bytes = bytesOf(log.path());
  // The literal is broken before admin because a hex escape takes in every hex digit after it: the
  // a would otherwise join \xBE.
  EXPECT_TRUE(
      bytes.endsWith("08:05\xA3\xBA"
                     "\xD3\xC3\xBB\xA7\xA1\xBE"
                     "admin\xA1\xBF\xB5\xC7\xC2\xBC\r\n"));
  // Five lines give five line ends, so the blank line and the last record are ended too.
  EXPECT_EQ(bytes.count("\r\n"), 5);
}

TEST(OperationLog, LoginsExitsAndDays) {
  QTemporaryDir dir;
  const files::OperationLog log(dir.filePath("VOR.LOG"));
  ASSERT_TRUE(log.LogLogin("ADMIN", kMarch1Morning).ok());
  ASSERT_TRUE(log.WriteLog("【金山铁矿】新立登记办理完成!", QDateTime(QDate(2005, 3, 1), QTime(14, 30))).ok());
  ASSERT_TRUE(log.LogLogin("LI", QDateTime(QDate(2005, 3, 1), QTime(15, 0))).ok());  // same day: no header
  ASSERT_TRUE(log.LogExit("LI", QDateTime(QDate(2005, 3, 2), QTime(0, 10))).ok());   // after midnight: no header
  ASSERT_TRUE(log.LogLogin("ADMIN", QDateTime(QDate(2005, 3, 2), QTime(9, 1))).ok());
  const QStringList lines = linesOf(log.path());
  // The first three lines (title, creation date, blank) are skipped. A login on a new day puts a
  // blank line and the day header before its record.
  EXPECT_EQ(lines.mid(3), (QStringList{"[2005/03/01]", "08:05：用户【ADMIN】登录",
                                       "14:30：【金山铁矿】新立登记办理完成!", "15:00：用户【LI】登录",
                                       "00:10：用户【LI】退出", "", "[2005/03/02]", "09:01：用户【ADMIN】登录"}));
  EXPECT_EQ(log.LogInfo(1), 5);  // header lines and day headers are not records
  EXPECT_EQ(log.LogInfo(2, QDate(2005, 3, 2)), 1);
  EXPECT_EQ(log.LogInfo(2, QDate(2005, 3, 3)), 0);
  EXPECT_EQ(log.LogInfo(7), 0);
}

TEST(OperationLog, ExitAndWriteLogNeverWriteHeaders) {
  QTemporaryDir dir;
  const files::OperationLog log(dir.filePath("VOR.LOG"));
  ASSERT_TRUE(log.LogExit("ADMIN", kMarch1Morning).ok());
  EXPECT_EQ(linesOf(log.path()), QStringList{"08:05：用户【ADMIN】退出"});
  EXPECT_EQ(log.LogInfo(2, kMarch1Morning.date()), 0);  // no day header at all
}

TEST(OperationLog, TextThatGbkCannotHoldIsRefusedWhole) {
  QTemporaryDir dir;
  const files::OperationLog log(dir.filePath("VOR.LOG"));
  ASSERT_TRUE(log.LogLogin("ADMIN", kMarch1Morning).ok());
  const QByteArray before = bytesOf(log.path());
  // The four escaped bytes are the UTF-8 form of one character, U+20000, which GBK has no code
  // for.
  const TextFile::Result r = log.WriteLog(QString::fromUtf8("【\xF0\xA0\x80\x80矿】新立登记办理完成!"), kMarch1Morning);
  EXPECT_EQ(r.status, TextFile::Status::Unencodable);
  // Equal bytes show that not even the encodable part of the line or its time stamp was appended.
  EXPECT_EQ(bytesOf(log.path()), before);
}

// Each test gets its own copy of the fixture log, because deletions rewrite the file.
class ThreeDayLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(TempProgramFolder::fixturesFolder() + "/helpers/VOR_three_days.LOG", path()));
    // QFile::copy takes over the permissions of its source, so a read-only fixture would give a
    // log that cannot be rewritten.
    QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  QString path() const { return mDir.filePath("VOR.LOG"); }
  // mDir must stay declared before mLog: members are initialized in declaration order, and mLog
  // takes its path from mDir.
  QTemporaryDir mDir;
  files::OperationLog mLog{mDir.filePath("VOR.LOG")};
};

TEST_F(ThreeDayLog, Readers) {
  EXPECT_EQ(mLog.GetLogDays(), (QStringList{"2005/03/01", "2005/03/02", "2005/03/05"}));
  EXPECT_EQ(
      mLog.GetLogDay("2005/03/01"),
      (QStringList{"08:55：用户【ADMIN】登录", "09:30：【金山铁矿】新立登记办理完成!", "17:40：用户【ADMIN】退出"}));
  EXPECT_TRUE(mLog.GetLogDay("2005/03/02").isEmpty());  // a day header without records
  EXPECT_EQ(mLog.GetLogDay("2005/03/05").size(), 4);    // the line written after midnight stays under its day
  EXPECT_TRUE(mLog.GetLogDay("2005/03/04").isEmpty());
  EXPECT_EQ(mLog.LogInfo(1), 7);
  // Kind 2 is narrower than kind 1: it counts one of the four records under this day.
  EXPECT_EQ(mLog.LogInfo(2, QDate(2005, 3, 5)), 1);
}

TEST_F(ThreeDayLog, DeleteUpToADayKeepsTheRestUnderTheDateOfTheDeletion) {
  // The named day is deleted too, and the last argument becomes the new creation date.
  ASSERT_TRUE(mLog.DeleteLogUpTo("2005/03/01", nullptr, QDate(2005, 3, 6)));
  const QStringList lines = linesOf(path());
  EXPECT_EQ(lines.mid(0, 5), (QStringList{"----------《Quarvex-Tessary》系统日志文件----------",
                                          "创建时间:2005年03月06日", "", "[2005/03/02]", ""}));
  EXPECT_EQ(mLog.GetLogDays(), (QStringList{"2005/03/02", "2005/03/05"}));
  EXPECT_EQ(mLog.GetLogDay("2005/03/05").size(), 4);
  // Seven records less the three of 1 March leave four.
  EXPECT_EQ(mLog.LogInfo(1), 4);
  EXPECT_TRUE(bytesOf(path()).endsWith("\r\n"));

  ASSERT_TRUE(mLog.DeleteLogUpTo("2005/03/02", nullptr, QDate(2005, 3, 7)));
  EXPECT_EQ(mLog.GetLogDays(), QStringList{"2005/03/05"});
  EXPECT_EQ(linesOf(path()).at(1), "创建时间:2005年03月07日");
}

TEST_F(ThreeDayLog, DeleteOfTheLastOrAnUnknownDayChangesNothing) {
  const QByteArray before = bytesOf(path());
  EXPECT_FALSE(mLog.DeleteLogUpTo("2005/03/05"));
  // 4 March lies between logged days but has no header; the call is refused instead of deleting up
  // to the day before it.
  EXPECT_FALSE(mLog.DeleteLogUpTo("2005/03/04"));
  EXPECT_EQ(bytesOf(path()), before);
}

TEST(OperationLog, MissingFileReadsAsEmpty) {
  QTemporaryDir dir;
  const files::OperationLog log(dir.filePath("VOR.LOG"));
  EXPECT_TRUE(log.GetLogDays().isEmpty());
  EXPECT_EQ(log.LogInfo(1), 0);
  QString error;
  // Unlike the readers, which give empty results, a deletion reports the missing file as a failure
  // with a text.
  EXPECT_FALSE(log.DeleteLogUpTo("2005/03/01", &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
