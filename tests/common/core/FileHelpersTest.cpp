// File and path helpers.
#include "common/core/helpers/FileHelpers.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the path splitting, existence, length and copy helpers. The path cases are pure text with
// both kinds of separator, while the others work on real files in a temporary folder that is
// removed when the test ends. A copy is judged by the bytes found in the target as well as by what
// the helper returns.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that cannot be opened reads as empty, so only a comparison with non-empty contents proves
// that it is there.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FileHelpers, PathParts) {
  EXPECT_EQ(files::StripFileName("C:\\a.mdb"), "C:\\");
  EXPECT_EQ(files::StripFileName("C:\\data\\a.mdb"), "C:\\data");
  EXPECT_EQ(files::StripFileName("/a.mdb"), "/");
  EXPECT_EQ(files::StripFileName("/srv/data/a.mdb"), "/srv/data");
  // A bare name gives the root here, while GetFileDir below gives empty text for it.
  EXPECT_EQ(files::StripFileName("a.mdb"), "/");
  EXPECT_EQ(files::StripPathName("C:\\data\\a.mdb"), "a.mdb");
  EXPECT_EQ(files::StripPathName("/srv/data/a.mdb"), "a.mdb");
  EXPECT_EQ(files::StripPathName("a.mdb"), "a.mdb");
  EXPECT_EQ(files::GetFileDir("C:\\a.mdb"), "C:");
  EXPECT_EQ(files::GetFileDir("a.mdb"), "");
  EXPECT_EQ(files::ChangeFileExt("C:\\data.old\\abc", "mdb"), "C:\\data.mdb");  // the last point of the whole text
  EXPECT_EQ(files::ChangeFileExt("abc.txt", "mdb"), "abc.mdb");
  EXPECT_EQ(files::ChangeFileExt("abc", "mdb"), "abc.mdb");
}

TEST(FileHelpers, ExistenceAndLength) {
  QTemporaryDir dir;
  const QString file = dir.filePath("数据.txt");
  writeFile(file, "12345");
  EXPECT_TRUE(files::FileExists(file));
  EXPECT_TRUE(files::FileExists(file + "/"));   // one trailing separator is removed
  EXPECT_FALSE(files::FileExists(dir.path()));  // a folder
  EXPECT_FALSE(files::FileExists(dir.filePath("missing.txt")));
  EXPECT_EQ(files::GetFileLength(file), 5);
  // Minus one marks a failure, since 0 is the length of an empty file.
  EXPECT_EQ(files::GetFileLength(dir.filePath("missing.txt")), -1);
  EXPECT_EQ(files::GetFileLength(dir.path()), -1);
}

TEST(FileHelpers, SafeFileCopy) {
  ScriptedMessages::Guard guard;
  QTemporaryDir dir;
  const QString source = dir.filePath("source.txt");
  const QString target = dir.filePath("zTempz.txt");
  writeFile(source, "new");
  writeFile(target, "old content");
  // The result is a refusal, so false means that the copy worked. Further down ui::passes shows
  // such a refusal as a message and turns it into a plain false.
  EXPECT_FALSE(files::SafeFileCopy(source, target));
  EXPECT_EQ(readFile(target), "new");
  EXPECT_FALSE(files::SafeFileCopy(target, target));  // onto itself: nothing lost
  EXPECT_EQ(readFile(target), "new");
  EXPECT_TRUE(guard.messages.shown.isEmpty());

  EXPECT_FALSE(ui::passes(nullptr, files::SafeFileCopy(dir.filePath("missing.txt"), target)));
  EXPECT_EQ(readFile(target), "new");  // the old target stays
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_EQ(guard.messages.shown[0].text, "磁盘读取出错！请检查文件是否存在。");
  EXPECT_EQ(guard.messages.shown[0].title, "读盘错误");

  EXPECT_FALSE(ui::passes(nullptr, files::SafeFileCopy(source, dir.filePath("no/such/folder/x.txt"))));
  // The guard goes on collecting, so this is the earlier message plus one.
  EXPECT_EQ(guard.messages.shown.size(), 2);
}

}  // namespace
