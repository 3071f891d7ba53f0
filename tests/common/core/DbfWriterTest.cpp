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
int le32(const QByteArray& b, int at) {
  return int(qFromLittleEndian<quint32>(b.constData() + at));
}

std::vector<FieldDescriptor> exampleFields() {
  return {{"ID", 'N', 5, 0},         {"矿山名称", 'C', 100, 0}, {"项目类型", 'C', 50, 0}, {"采矿面积", 'N', 15, 6},
          {"矿体标识", 'C', 100, 0}, {"矿体上限", 'N', 8, 2},   {"矿体下限", 'N', 8, 2}};
}

TEST(DbfWriter, HeaderAndDescriptorsFollowTheFieldList) {
  const QByteArray bytes = dbf::headerBytes(exampleFields(), QDate(2005, 3, 9));
  ASSERT_EQ(bytes.size(), 32 * 7 + 33);
  EXPECT_EQ(quint8(bytes[0]), 0x03);
  EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x05\x03\x09", 3));
  EXPECT_EQ(le32(bytes, 4), 0);
  EXPECT_EQ(le16(bytes, 8), 257);
  EXPECT_EQ(le16(bytes, 10), 287);
  EXPECT_EQ(bytes.mid(12, 20), QByteArray(20, '\0'));
  const int offsets[] = {1, 6, 106, 156, 171, 271, 279};
  for (int i = 0; i < 7; ++i) {
    const QByteArray d = bytes.mid(32 + 32 * i, 32);
    EXPECT_EQ(le32(d, 12), offsets[i]) << i;
    EXPECT_EQ(d.mid(18), QByteArray(14, '\0')) << i;
  }
  EXPECT_EQ(bytes.mid(64, 12), QByteArray("\xBF\xF3\xC9\xBD\xC3\xFB\xB3\xC6\0\0\0C", 12));  // 矿山名称 in GBK
  EXPECT_EQ(quint8(bytes.back()), 0x0D);
  EXPECT_EQ(int(dbf::headerBytes(exampleFields(), QDate(2000, 1, 1))[1]), 0);
}

TEST(DbfWriter, NamesAreCutToElevenBytesAtACharacterBoundary) {
  struct Case {
    QString name;
    QByteArray stored;
  };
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
  EXPECT_EQ(quint8(bytes[0]), 0x83);
  EXPECT_EQ(le32(bytes, 4), 2);
  EXPECT_EQ(quint8(bytes.back()), 0x1A);
  const QByteArray memo = test::fileBytes(dir.filePath("t.dbt"));
  EXPECT_EQ(memo.size(), 1024);
  EXPECT_EQ(le32(memo, 0), 2);                                                               // one memo block used
  EXPECT_EQ(memo.mid(512, 10), QByteArray("\xB3\xA4\xB5\xC4\xB1\xB8\xD7\xA2\x1A\x1A", 10));  // 长的备注

  const QString listing = test::ogrinfoAll(path);
  if (listing.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  EXPECT_TRUE(listing.contains("Feature Count: 2")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("名称 (String) = 矿山甲")) << listing.toStdString();  // cut to 6 bytes
  EXPECT_TRUE(listing.contains("名称 (String) = 采矿ab")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("面积 (Real) = 12.50")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("日期 (Date) = 2026/12/14")) << listing.toStdString();
  EXPECT_TRUE(listing.contains("备注 (String) = 1\n")) << listing.toStdString();  // the memo's block number
}

TEST(DbfWriter, WithoutMemoFieldNoMemoFileIsMadeAndAnOldOneStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(test::writeFileBytes(dir.filePath("t.dbt"), "old"));
  DbfWriter writer(dir.filePath("t.dbf"), {{"ID", 'N', 5, 0}});
  ASSERT_TRUE(writer.finish().ok());
  EXPECT_EQ(test::fileBytes(dir.filePath("t.dbt")), QByteArray("old"));
  EXPECT_EQ(test::fileBytes(dir.filePath("t.dbf")).size(), 32 + 32 + 1 + 1);
}

TEST(DbfWriter, AFailedRowLeavesAnExistingTableAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath("t.dbf");
  ASSERT_TRUE(test::writeFileBytes(path, "old"));
  for (const double tooWide : {100000.0, -10000.0}) {  // N 8.2 holds 99999.99 and -9999.99
    DbfWriter writer(path, {{"矿体上限", 'N', 8, 2}});
    EXPECT_TRUE(writer.appendRow({99999.99}).ok());
    EXPECT_TRUE(writer.appendRow({-9999.99}).ok());
    const DbfWriter::Result result = writer.appendRow({tooWide});
    EXPECT_EQ(result.status, DbfWriter::Status::TooWide);
    EXPECT_EQ(result.message, QStringLiteral("矿体上限"));
    EXPECT_FALSE(writer.finish().ok());
    EXPECT_EQ(test::fileBytes(path), QByteArray("old"));
  }
  DbfWriter text(path, {{"名称", 'C', 10, 0}});
  EXPECT_EQ(text.appendRow({QString::fromUcs4(U"\U00020000")}).status, DbfWriter::Status::Unencodable);
  EXPECT_EQ(test::fileBytes(path), QByteArray("old"));
}

TEST(DbfWriter, AFolderThatCannotBeWrittenFailsAtOpening) {
  DbfWriter writer(QStringLiteral("/nonexistent-folder/t.dbf"), {{"ID", 'N', 5, 0}});
  EXPECT_EQ(writer.result().status, DbfWriter::Status::OpenFailed);
  EXPECT_FALSE(writer.finish().ok());
}

}  // namespace
