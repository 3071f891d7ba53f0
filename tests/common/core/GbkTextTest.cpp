// GBK conversion, byte lengths and the GBK text files with their line ends and write failures.
#include "common/core/text/Gbk.h"
#include "common/core/text/TextFile.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the conversion between Unicode text and code page 936 bytes, and the text files that are
// stored in that encoding. Encoding is strict: a character without a GBK code makes it fail and is
// named, whereas decoding goes on and marks bad bytes with U+FFFD. Written files are compared as
// raw bytes, because reading them back through the same layer could hide a wrong encoding or line
// end. A file that cannot be opened gives a marker text here, so it is not mistaken for an empty
// one.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes bytes past the text file layer, so a test can set up line ends that writeLines does not
// produce. A failed assertion leaves only this helper; the calling test runs on.
void putBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(Gbk, EncodesAndDecodesCodePage936) {
  // Each pair is checked in both directions. The euro sign is a single byte, and the last byte of
  // the fifth case, 0x44, is also the ASCII letter D, so GBK bytes cannot be searched one at a
  // time.
  const struct {
    const char16_t* text;
    QByteArray bytes;
  } cases[] = {
      {u"abc", "abc"}, {u"采矿权", "\xb2\xc9\xbf\xf3\xc8\xa8"}, {u"：", "\xa3\xba"},
      {u"€", "\x80"},  {u"～·―", "\xa1\xab\xa1\xa4\xa8\x44"},   {u"", ""},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    // The fallback text equals no expected value, so a failed encoding shows as a mismatch.
    EXPECT_EQ(gbk::encode(text).value_or("<failed>"), c.bytes) << text.toStdString();
    EXPECT_EQ(gbk::decode(c.bytes), text) << text.toStdString();
  }
}

TEST(Gbk, EncodeNamesTheFirstCharacterItCannotHold) {
  // The index counts UTF-16 units, not GBK bytes: the wave dash is at 1 although the character
  // before it takes two bytes. The character is a whole code point, so the surrogate pair in the
  // first case is reported as 0x20000 and not as its first half.
  const struct {
    QString text;
    qsizetype index;
    char32_t character;
  } cases[] = {
      {QStringLiteral("ab𠀀c"), 2, 0x20000},                                   // outside the BMP
      {QStringLiteral("矿〜区"), 1, 0x301C},                                   // wave dash: not in GBK
      {QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"), 1, 0xD800},  // lone surrogate
      {QStringLiteral("z") + QChar(0xDC00), 1, 0xDC00},
  };
  for (const auto& c : cases) {
    gbk::Unencodable bad;
    EXPECT_FALSE(gbk::encode(c.text, &bad).has_value());
    EXPECT_EQ(bad.index, c.index);
    EXPECT_EQ(bad.character, c.character);
  }
  EXPECT_EQ(gbk::describeCharacter(0x20000), QStringLiteral("“𠀀”(U+20000)"));
  // A lone surrogate cannot be displayed, so its number stands without the quoted character.
  EXPECT_EQ(gbk::describeCharacter(0xD800), QStringLiteral("U+D800"));
}

TEST(Gbk, DecodeMarksBytesThatAreNotGbk) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the b
  // would become part of it.
  EXPECT_EQ(gbk::decode(QByteArray("a\xff"
                                   "b")),
            QStringLiteral("a\uFFFDb"));
  EXPECT_EQ(gbk::decode(QByteArray("a\xb2")), QStringLiteral("a\uFFFD"));  // lead byte at the end
  // The replacement mark has no GBK code, so text damaged on reading cannot be written back
  // unnoticed.
  EXPECT_FALSE(gbk::encode(gbk::decode(QByteArray("\xff"))).has_value());
}

TEST(Gbk, AnsiByteLenCountsGbkBytes) {
  // The first case is 2 + 2 + 1 = 5 bytes, and the ten full-width characters of the fourth give
  // 20.
  const struct {
    QString text;
    int bytes;
  } cases[] = {
      {QStringLiteral("采矿a"), 5},     {QStringLiteral(""), 0},
      {QStringLiteral("C:\\a.mdb"), 8}, {QStringLiteral("矿区面积（平方公里）"), 20},
      {QStringLiteral("€1"), 2},        {QStringLiteral("a𠀀b"), 3},  // a character GBK cannot hold counts as one "?"
      {QStringLiteral("〜〜"), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(gbk::ansiByteLen(c.text), c.bytes) << c.text.toStdString();
  EXPECT_EQ(gbk::ansiByteLen(QString(40000, QChar(u'矿'))), 80000);  // beyond 16 bits
}

TEST(TextFile, ReadsCrLfCrAndLfLineEnds) {
  const TextFile::ReadResult read =
      TextFile::readLines(TempProgramFolder::fixturesFolder() + "/text/mixed-line-ends.txt");
  ASSERT_TRUE(read.result.ok()) << read.result.message.toStdString();
  EXPECT_EQ(read.lines, QStringList({"[采矿权]", "ISODBC=NO", "DSN=C:\\数据\\采矿权.mdb", "", "GDSN=图库.gpkg"}));
}

TEST(TextFile, LineEndsAtTheEndStartNoFurtherLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.txt");
  // A line end closes a line rather than separating two, so a lone \n is one empty line. In
  // a\r\r\nb the first \r stands alone and \r\n counts as one end, which gives a, an empty line
  // and b.
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"", {}}, {"a\r\nb\r\n", {"a", "b"}}, {"a\r\n\r\n", {"a", ""}}, {"a\r\r\nb", {"a", "", "b"}}, {"\n", {""}},
  };
  for (const auto& c : cases) {
    putBytes(path, c.bytes);
    const TextFile::ReadResult read = TextFile::readLines(path);
    EXPECT_TRUE(read.result.ok());
    EXPECT_EQ(read.lines, c.lines) << c.bytes.toStdString();
  }
}

TEST(TextFile, WritesGbkWithCrLfAndReadsItBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("rud.ini");
  const QStringList lines{"[采矿权]", "ISODBC=NO", "", "DSN=数据.mdb"};
  ASSERT_TRUE(TextFile::writeLines(path, lines).ok());
  // The last line gets its CR LF too, and the empty line shows as two of them in a row.
  EXPECT_EQ(fileBytes(path), QByteArray("[\xb2\xc9\xbf\xf3\xc8\xa8]\r\nISODBC=NO\r\n\r\nDSN=\xca\xfd\xbe\xdd.mdb\r\n"));
  EXPECT_EQ(TextFile::readLines(path).lines, lines);

  ASSERT_TRUE(TextFile::writeLines(path, {"x"}).ok());  // replaces the whole file
  EXPECT_EQ(fileBytes(path), QByteArray("x\r\n"));
}

TEST(TextFile, UnencodableCharacterFailsAndWritesNothing) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("VOR.LOG");
  putBytes(existing, "old\r\n");
  const QStringList lines{"10:30：用户【张三】登录", "【矿𠀀山】新立登记办理完成!"};

  // The first line could be encoded, yet it must not reach the file: a failure in one line leaves
  // the whole file as it was.
  const TextFile::Result write = TextFile::writeLines(existing, lines);
  EXPECT_EQ(write.status, TextFile::Status::Unencodable);
  // Lines are counted from 1, unlike the index in gbk::Unencodable.
  EXPECT_EQ(write.line, 2);
  EXPECT_EQ(write.character, char32_t(0x20000));
  EXPECT_TRUE(write.message.contains("第2行")) << write.message.toStdString();
  EXPECT_TRUE(write.message.contains("U+20000")) << write.message.toStdString();
  EXPECT_EQ(fileBytes(existing), QByteArray("old\r\n"));

  EXPECT_EQ(TextFile::appendLines(existing, lines).status, TextFile::Status::Unencodable);
  EXPECT_EQ(fileBytes(existing), QByteArray("old\r\n"));

  const QString fresh = dir.filePath("new.txt");
  EXPECT_FALSE(TextFile::writeLines(fresh, lines).ok());
  EXPECT_FALSE(QFile::exists(fresh));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"VOR.LOG"}));  // no temporary left
}

TEST(TextFile, AppendCreatesAndExtends) {
  QTemporaryDir dir;
  const QString path = dir.filePath("VOR.LOG");
  ASSERT_TRUE(TextFile::appendLines(path, {"----------系统日志文件----------"}).ok());
  // The file already ends with a line end, so the leading empty string becomes a blank line of its
  // own.
  ASSERT_TRUE(TextFile::appendLines(path, {"", "[2004/02/09]", "08:05：用户【ADMIN】登录"}).ok());
  EXPECT_EQ(TextFile::readLines(path).lines,
            QStringList({"----------系统日志文件----------", "", "[2004/02/09]", "08:05：用户【ADMIN】登录"}));
  EXPECT_TRUE(fileBytes(path).endsWith("\r\n"));
}

TEST(TextFile, OpenFailuresAreReported) {
  QTemporaryDir dir;
  const TextFile::ReadResult missing = TextFile::readLines(dir.filePath("none.txt"));
  EXPECT_EQ(missing.result.status, TextFile::Status::OpenFailed);
  EXPECT_TRUE(missing.result.message.contains("none.txt"));
  EXPECT_TRUE(missing.lines.isEmpty());
  // A folder exists but cannot be read as a file, so it fails like a missing one.
  EXPECT_EQ(TextFile::readLines(dir.path()).result.status, TextFile::Status::OpenFailed);
  EXPECT_EQ(TextFile::writeLines(dir.filePath("no/such/folder/a.txt"), {"a"}).status, TextFile::Status::OpenFailed);
  EXPECT_EQ(TextFile::appendLines(dir.filePath("no/such/folder/a.txt"), {"a"}).status, TextFile::Status::OpenFailed);
}

}  // namespace
