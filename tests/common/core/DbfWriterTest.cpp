// The dBASE III table writer: header and descriptors byte for byte, rows read back by GDAL, memo
// texts, names and texts cut at character boundaries, and failures that leave no file behind.
#include "common/core/files/DbfWriter.h"

#include "support/GisFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using dbf::DbfWriter;
using dbf::FieldDescriptor;

int le16(const QByteArray& b, int at) {
  return qFromLittleEndian<quint16>(b.constData() + at);
}
// Read as unsigned and then narrowed, so it suits values up to 2147483647.
int le32(const QByteArray& b, int at) {
  return int(qFromLittleEndian<quint32>(b.constData() + at));
}

// Each entry is name, type, length and decimals. The lengths add up to 5 + 100 + 50 + 15 + 100 + 8
// + 8 = 286, from which the header test derives its numbers.
std::vector<FieldDescriptor> exampleFields() {
  return {{"ID", 'N', 5, 0},         {"矿山名称", 'C', 100, 0}, {"项目类型", 'C', 50, 0}, {"采矿面积", 'N', 15, 6},
          {"矿体标识", 'C', 100, 0}, {"矿体上限", 'N', 8, 2},   {"矿体下限", 'N', 8, 2}};
}

TEST(DbfWriter, HeaderAndDescriptorsFollowTheFieldList) {
  const QByteArray bytes = dbf::headerBytes(exampleFields(), QDate(2005, 3, 9));
  ASSERT_EQ(bytes.size(), 32 * 7 + 33);
  EXPECT_EQ(quint8(bytes[0]), 0x03);
  EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x69\x03\x09", 3));  // 105 years after 1900
  EXPECT_EQ(le32(bytes, 4), 0);
  // Header length: 32 fixed bytes, seven descriptors of 32 and the closing 0x0D make 257.
  EXPECT_EQ(le16(bytes, 8), 257);
  // Record length: 286 bytes of fields plus the deletion flag in front.
  EXPECT_EQ(le16(bytes, 10), 287);
  EXPECT_EQ(bytes.mid(12, 20), QByteArray(20, '\0'));
  // Offsets start at 1 because byte 0 of a record is the deletion flag; each next one adds the
  // length before it, so 1 + 5 = 6 and 6 + 100 = 106.
  const int offsets[] = {1, 6, 106, 156, 171, 271, 279};
  for (int i = 0; i < 7; ++i) {
    const QByteArray d = bytes.mid(32 + 32 * i, 32);
    EXPECT_EQ(le32(d, 12), offsets[i]) << i;
    EXPECT_EQ(d.mid(18), QByteArray(14, '\0')) << i;
  }
  // Byte 64 starts the second descriptor. The name takes 8 of its 11 bytes, zeros fill the rest,
  // and the type letter follows at byte 11.
  EXPECT_EQ(bytes.mid(64, 12), QByteArray("\xBF\xF3\xC9\xBD\xC3\xFB\xB3\xC6\0\0\0C", 12));  // 矿山名称 in GBK
  EXPECT_EQ(quint8(bytes.back()), 0x0D);
}

TEST(DbfWriter, TheHeaderYearCountsFrom1900) {
  // The year has a single byte, so 2155 (1900 + 255) is the last one it can hold. Years outside
  // the range are clamped and do not wrap: 1899 gives 0 and 2200 gives 255.
  const struct {
    int year;
    int stored;
  } cases[] = {{1900, 0}, {1926, 26}, {1999, 99}, {2000, 100}, {2026, 126}, {2155, 255}, {1899, 0}, {2200, 255}};
  for (const auto& c : cases)
    EXPECT_EQ(quint8(dbf::headerBytes(exampleFields(), QDate(c.year, 6, 1))[1]), c.stored) << c.year;
}

TEST(DbfWriter, NamesAreCutToElevenBytesAtACharacterBoundary) {
  struct Case {
    QString name;
    QByteArray stored;
  };
  // A name of 11 bytes fills the field and leaves no closing zero. In the last case the eleventh
  // byte would be half of 矿, so it stays zero.
  const Case cases[] = {
      {"ABCDEFGHIJKL", QByteArray("ABCDEFGHIJK")},                                     // 12 ASCII bytes
      {"A矿山名称采矿", QByteArray("A\xBF\xF3\xC9\xBD\xC3\xFB\xB3\xC6\xB2\xC9")},      // 11 bytes exactly
      {"矿山名称采矿", QByteArray("\xBF\xF3\xC9\xBD\xC3\xFB\xB3\xC6\xB2\xC9\0", 11)},  // 12 bytes: 10 kept
  };
  for (const Case& c : cases) {
    const QByteArray bytes = dbf::headerBytes({{c.name, 'C', 10, 0}}, QDate(2026, 1, 1));
    EXPECT_EQ(bytes.mid(32, 11), c.stored) << c.name.toStdString();
  }
}

TEST(DbfWriter, RowsReadBackWithTheirValuesAndCount) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.dbf");
  // The last field has type 0 and length 0, yet each row still passes a value for it, so values
  // and fields keep matching by position.
  DbfWriter writer(path, {{"ID", 'N', 5, 0},
                          {"名称", 'C', 6, 0},
                          {"面积", 'N', 8, 2},
                          {"日期", 'D', 8, 0},
                          {"备注", 'M', 10, 0},
                          {"X", 0, 0, 0}});
  ASSERT_TRUE(writer.result().ok());
  ASSERT_TRUE(writer.appendRow({1, "矿山甲乙", 12.5, QDate(2026, 12, 14), "长的备注", "ignored"}).ok());
  ASSERT_TRUE(writer.appendRow({2, "采矿abc", QVariant(), QVariant(), QVariant(), QVariant()}).ok());
  ASSERT_TRUE(writer.finish().ok());

  const QByteArray bytes = test::fileBytes(path);
  // 0x83 marks a table with a memo file; the header test, which has no M field, expects 0x03.
  EXPECT_EQ(quint8(bytes[0]), 0x83);
  EXPECT_EQ(le32(bytes, 4), 2);
  EXPECT_EQ(quint8(bytes.back()), 0x1A);
  const QByteArray memo = test::fileBytes(dir.filePath("t.dbt"));
  // Blocks are 512 bytes: block 0 is the memo header and block 1 holds the one text. The null memo
  // of the second row takes no block.
  EXPECT_EQ(memo.size(), 1024);
  // The header names the next free block, which is 2 once block 1 is filled.
  EXPECT_EQ(le32(memo, 0), 2);                                                               // one memo block used
  EXPECT_EQ(memo.mid(512, 10), QByteArray("\xB3\xA4\xB5\xC4\xB1\xB8\xD7\xA2\x1A\x1A", 10));  // 长的备注

  const QString listing = test::ogrinfoAll(path);
  // The byte checks come first, so they still run where ogrinfo is absent.
  if (listing.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(listing.contains("Feature Count: 2")) << listing.toStdString();
  // 矿山甲乙 takes 8 bytes in GBK, so a C 6 field keeps three characters. 采矿abc takes 7 and loses only
  // the c.
  EXPECT_TRUE(listing.contains("名称 (String) = 矿山甲")) << listing.toStdString();  // cut to 6 bytes
  EXPECT_TRUE(listing.contains("名称 (String) = 采矿ab")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("面积 (Real) = 12.50")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("日期 (Date) = 2026/12/14")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("备注 (String) = 1\n")) << listing.toStdString();  // the memo's block number
}

TEST(DbfWriter, TheGbkMarkLetsAReaderTakeTheNamesAsGbkUntold) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.dbf");
  DbfWriter writer(path, {{"矿山名称", 'C', 20, 0}}, QDate(2026, 1, 1), dbf::kCodePageGbk);
  ASSERT_TRUE(writer.appendRow({"甲矿"}).ok());
  ASSERT_TRUE(writer.finish().ok());
  // Byte 29 holds the code page mark given to the constructor; headerBytes leaves it zero when no
  // mark is passed.
  EXPECT_EQ(quint8(test::fileBytes(path)[29]), 0x7A);
  const QString listing = test::ogrinfoAll(path, false);
  if (listing.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(listing.contains("矿山名称 (String) = 甲矿")) << listing.toStdString();
}

TEST(DbfWriter, WithoutMemoFieldNoMemoFileIsMadeAndAnOldOneStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(test::writeFileBytes(dir.filePath("t.dbt"), "old"));
  DbfWriter writer(dir.filePath("t.dbf"), {{"ID", 'N', 5, 0}});
  ASSERT_TRUE(writer.finish().ok());
  EXPECT_EQ(test::fileBytes(dir.filePath("t.dbt")), QByteArray("old"));
  // Fixed header, one descriptor, the 0x0D after it and the 0x1A end mark; there are no records.
  EXPECT_EQ(test::fileBytes(dir.filePath("t.dbf")).size(), 32 + 32 + 1 + 1);
}

TEST(DbfWriter, AFailedRowLeavesAnExistingTableAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.dbf");
  ASSERT_TRUE(test::writeFileBytes(path, "old"));
  // The sign and the point count towards the width: 100000.00 and -10000.00 both need 9
  // characters.
  for (const double tooWide : {100000.0, -10000.0}) {  // N 8.2 holds 99999.99 and -9999.99
    DbfWriter writer(path, {{"矿体上限", 'N', 8, 2}});
    // Two good rows go in first, so the failure strikes a writer that has already accepted data.
    EXPECT_TRUE(writer.appendRow({99999.99}).ok());
    EXPECT_TRUE(writer.appendRow({-9999.99}).ok());
    const DbfWriter::Result result = writer.appendRow({tooWide});
    EXPECT_EQ(result.status, DbfWriter::Status::TooWide);
    EXPECT_EQ(result.message, QStringLiteral("矿体上限"));
    // A failed row sticks to the writer: finish refuses too, and the good rows never replace the
    // old table.
    EXPECT_FALSE(writer.finish().ok());
    EXPECT_EQ(test::fileBytes(path), QByteArray("old"));
  }
  DbfWriter text(path, {{"名称", 'C', 10, 0}});
  // U+20000 lies outside GBK. It is reported as an error, not replaced by a substitute character.
  EXPECT_EQ(text.appendRow({QString::fromUcs4(U"\U00020000")}).status, DbfWriter::Status::Unencodable);
  EXPECT_EQ(test::fileBytes(path), QByteArray("old"));
}

TEST(DbfWriter, AFolderThatCannotBeWrittenFailsAtOpening) {
  DbfWriter writer(QStringLiteral("/nonexistent-folder/t.dbf"), {{"ID", 'N', 5, 0}});
  EXPECT_EQ(writer.result().status, DbfWriter::Status::OpenFailed);
  EXPECT_FALSE(writer.finish().ok());
}

TEST(DbfWriter, AppendingKeepsTheHeaderAndRecordsAndAddsAfterThem) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.dbf");
  const std::vector<FieldDescriptor> fields{{"经济类型", 'C', 8, 0}, {"发证数合计", 'N', 6, 0}};
  {
    // The scope ends this writer before the table is opened again for appending.
    DbfWriter first(path, fields, QDate(2000, 1, 1), 0x7A);
    ASSERT_TRUE(first.appendRow({"国有", 3}).ok());
    ASSERT_TRUE(first.finish().ok());
  }
  const QByteArray before = test::fileBytes(path);
  EXPECT_EQ(quint8(before[29]), 0x7A);
  EXPECT_EQ(before.mid(1, 3), QByteArray("\x64\x01\x01", 3));
  std::unique_ptr<DbfWriter> append = DbfWriter::openForAppend(path, QDate(2026, 4, 15));
  ASSERT_TRUE(append->result().ok()) << append->result().message.toStdString();
  ASSERT_EQ(append->fields().size(), 2u);
  EXPECT_EQ(append->fields()[1].name, QStringLiteral("发证数合计"));
  EXPECT_EQ(append->recordCount(), 1u);
  ASSERT_TRUE(append->appendRow({"集体", 7}).ok());
  ASSERT_TRUE(append->finish().ok());
  const QByteArray after = test::fileBytes(path);
  EXPECT_EQ(le32(after, 4), 2);
  // Two descriptors of 32 bytes and the 0x0D make 65, so records begin at byte 97. Each is 1 + 8 +
  // 6 = 15 bytes long, which puts the second one at byte 112.
  EXPECT_EQ(after.mid(32, 65), before.mid(32, 65));                                           // descriptors unchanged
  EXPECT_EQ(after.mid(97, 15), before.mid(97, 15));                                           // the first record kept
  // The nine blanks are four that pad the 4-byte text to 8 and five that right-align the 7 in its
  // width of 6.
  EXPECT_EQ(after.mid(112, 15), QByteArray(" \xBC\xAF\xCC\xE5") + QByteArray(9, ' ') + "7");  // 集体 in GBK, the count
  EXPECT_EQ(quint8(after.back()), 0x1A);
  EXPECT_EQ(after.mid(1, 3), QByteArray("\x7E\x04\x0F", 3));  // dated as written: 2026-04-15
  EXPECT_EQ(quint8(after[29]), 0x7A);

  std::unique_ptr<DbfWriter> failing = DbfWriter::openForAppend(path);
  // 1234567 has seven digits and the field holds six.
  EXPECT_EQ(failing->appendRow({"x", 1234567}).status, DbfWriter::Status::TooWide);
  EXPECT_FALSE(failing->finish().ok());
  EXPECT_EQ(test::fileBytes(path), after);  // nothing half-written
}

TEST(DbfWriter, OnlyATableWithoutMemoFieldsOpensForAppending) {
  QTemporaryDir dir;
  const QString memo = dir.filePath("m.dbf");
  DbfWriter withMemo(memo, {{"备注", 'M', 10, 0}});
  ASSERT_TRUE(withMemo.finish().ok());
  ASSERT_TRUE(test::writeFileBytes(dir.filePath("x.dbf"), "not a table"));
  // openForAppend hands back a writer even when it fails, so the status can be read through the
  // pointer without a null test.
  for (const QString& path : {memo, dir.filePath("x.dbf"), dir.filePath("missing.dbf")})
    EXPECT_EQ(DbfWriter::openForAppend(path)->result().status, DbfWriter::Status::OpenFailed) << path.toStdString();
  EXPECT_EQ(test::fileBytes(dir.filePath("x.dbf")), QByteArray("not a table"));
}

}  // namespace
