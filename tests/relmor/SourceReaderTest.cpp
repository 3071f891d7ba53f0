// The source readers: the format by signature, the database-file reader's columns and values, the
// Jet reader's refusal of damaged files and its value conversion.
#include "RelmorFixture.h"
#include "common/core/db/FieldTypeClass.h"
#include "relmor/jetrows/RowStream.h"
#include "relmor/source/MdbSourceReader.h"
#include "relmor/source/OpenSourceReader.h"

#include <gtest/gtest.h>
#include <QFile>
#include <bit>
#include <cstring>

using namespace relmor;

namespace {

// The first page of a Jet file: signature, version byte at 0x14, then filler bytes.
QByteArray jetHeader(char version, int size, char filler) {
  // The length is passed because the literal contains zero bytes, at which a plain char pointer
  // would end. Four bytes, the 15 letters and spaces of the name and its closing zero make 20, so
  // the next byte is at 0x14.
  QByteArray bytes("\x00\x01\x00\x00Standard Jet DB\x00", 20);
  // Four more bytes bring the length to 24, so that index 0x14 exists when the version is written
  // to it.
  bytes.append(char(0)).append(char(0)).append(char(0)).append(char(0));
  bytes[0x14] = version;
  // size is the length of the whole result and must be at least 24; a size of 120 adds 96 filler
  // bytes.
  bytes.append(QByteArray(size - bytes.size(), filler));
  return bytes;
}

// A failed ASSERT leaves only this helper, not the test that called it, and it needs a function
// returning void.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(SourceReader, FormatIsTakenFromTheSignatureNotTheName) {
  TempProgramFolder folder;
  ASSERT_TRUE(makeDatabaseFile(folder.filePath("plain.txt"), {"create table t (a integer)"}));
  writeFile(folder.filePath("jet3.MDB"), jetHeader(0, 2048, 0));
  writeFile(folder.filePath("jet4.dat"), jetHeader(1, 4096, 0));
  writeFile(folder.filePath("accdb.MDB"), jetHeader(2, 4096, 0));
  writeFile(folder.filePath("empty.MDB"), {});
  // Has the name but not the four bytes before it, so the signature does not match.
  writeFile(folder.filePath("text.MDB"), "Standard Jet DB");
  struct Case {
    const char* file;
    upgrade::SourceFormat format;
  };
  const Case cases[] = {
      {"plain.txt", upgrade::SourceFormat::DatabaseFile}, {"jet3.MDB", upgrade::SourceFormat::Jet3},
      {"jet4.dat", upgrade::SourceFormat::Jet4},          {"accdb.MDB", upgrade::SourceFormat::Unknown},
      {"empty.MDB", upgrade::SourceFormat::Unknown},      {"text.MDB", upgrade::SourceFormat::Unknown},
      {"missing.MDB", upgrade::SourceFormat::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(upgrade::detectSourceFormat(folder.filePath(c.file)), c.format) << c.file;
}

// The first three files carry a correct signature and a known version, so the refusal has to come
// from what follows: pages of zeros, a file that ends inside its first page, and pages of 0xff.
TEST(SourceReader, DamagedOrEmptyJetFilesAreRefusedCleanly) {
  TempProgramFolder folder;
  writeFile(folder.filePath("zeros.MDB"), jetHeader(1, 3 * 4096, 0));
  writeFile(folder.filePath("short.MDB"), jetHeader(1, 120, 0));
  writeFile(folder.filePath("noise.MDB"), jetHeader(0, 4 * 2048, char(0xff)));
  writeFile(folder.filePath("empty.MDB"), {});
  for (const char* name : {"zeros.MDB", "short.MDB", "noise.MDB", "empty.MDB"}) {
    const upgrade::OpenedReader opened = openSourceReader(folder.filePath(name), {});
    // The result can still be dereferenced after a failure; it then holds a null reader.
    EXPECT_EQ(*opened, nullptr) << name;
    EXPECT_FALSE(opened.ok()) << name;
  }
}

// The expected pairs show the classes: 0 for short text and booleans, 1 for numbers, 2 for dates
// and 3 for long text.
TEST(SourceReader, DatabaseFileReaderGivesColumnsInOrderWithTheirClasses) {
  TempProgramFolder folder;
  const QString path = folder.filePath("old.MDB");
  ASSERT_TRUE(makeDatabaseFile(
      path, {"create table 采矿申请登记 (申请序号 INTEGER, 许可证号 varchar(13), 区域坐标 TEXT, 有效期起 date_text, "
             "矿区面积 double, 设计规模 float, 是否 boolean)",
             "create table 行政区代码 (代码 varchar(6))",
             "insert into 采矿申请登记 values (1, 'C1', '坐标', '2001/02/03', 1.5, 2.5, 1)"}));
  const upgrade::OpenedReader opened = openSourceReader(path, {});
  // A reference into opened, which keeps ownership of the reader and so must outlive its use.
  const std::unique_ptr<upgrade::SourceReader>& reader = *opened;
  ASSERT_TRUE(reader) << opened.error().message.toStdString();
  EXPECT_EQ(reader->tables(), (QStringList{"采矿申请登记", "行政区代码"}));
  QStringList described;
  for (const upgrade::SourceColumn& c : reader->columns("采矿申请登记"))
    described << c.name + ":" + QString::number(db::FieldTypeClass(c.adoType));
  EXPECT_EQ(described, (QStringList{"申请序号:1", "许可证号:0", "区域坐标:3", "有效期起:2", "矿区面积:1", "设计规模:1",
                                    "是否:0"}));
  EXPECT_TRUE(reader->columns("缺少的表").empty());
  EXPECT_EQ(reader->rowCount("采矿申请登记"), 1);
  // A missing table gives -1, which keeps it apart from a table with no rows.
  EXPECT_EQ(reader->rowCount("缺少的表"), -1);
  QVariant start;
  ASSERT_TRUE(reader->forEachRow("采矿申请登记", [&](const db::Record& r) {
    start = r.value("有效期起");
    return true;
  }));
  // The stored text comes back as a date and time at midnight UTC, so the result does not depend
  // on the time zone of the machine.
  EXPECT_EQ(start.toDateTime(), QDateTime(QDate(2001, 2, 3), QTime(0, 0), Qt::UTC));
}

TEST(SourceReader, JetValuesAndTypesAsAccessReportedThem) {
  struct TypeCase {
    int jetType;
    short typeClass;
  };
  using namespace jetrows;
  // ByteType and MoneyType belong to class 0 together with text, and not to class 1 with the other
  // numbers. A change that groups all numeric types would break this table.
  const TypeCase types[] = {{BooleanType, 0}, {ByteType, 0},   {IntegerType, 1},  {LongIntegerType, 1}, {MoneyType, 0},
                            {FloatType, 1},   {DoubleType, 1}, {DateTimeType, 2}, {BinaryType, 0},      {TextType, 0},
                            {OleType, 0},     {MemoType, 3},   {NumericType, 1},  {RepIdType, 0}};
  for (const TypeCase& c : types)
    EXPECT_EQ(db::FieldTypeClass(MdbSourceReader::adoTypeOfJet(c.jetType)), c.typeClass) << c.jetType;

  // Empty text becomes Null and not an empty string.
  EXPECT_TRUE(MdbSourceReader::valueOfText("", TextType).isNull());
  EXPECT_EQ(MdbSourceReader::valueOfText("采矿权人", TextType).toString(), "采矿权人");
  EXPECT_EQ(MdbSourceReader::valueOfText("42", LongIntegerType).toLongLong(), 42);
  EXPECT_DOUBLE_EQ(MdbSourceReader::valueOfText("12.3456", MoneyType).toDouble(), 12.3456);
  EXPECT_EQ(MdbSourceReader::valueOfText("0", BooleanType).toBool(), false);
  EXPECT_EQ(MdbSourceReader::valueOfText("2003/4/5 06:07:08", DateTimeType).toDateTime(),
            QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8), Qt::UTC));
  // A year of three digits and a month and day of one digit must all parse.
  EXPECT_EQ(MdbSourceReader::valueOfText("999/1/2 00:00:00", DateTimeType).toDateTime().date(), QDate(999, 1, 2));
}

// The values read from the reader's bytes are those of the text conversion, to the bit: the numbers
// read straight from the bytes and those that fall back to QString alike.
TEST(SourceReader, JetValuesFromBytesAreThoseOfTheText) {
  using namespace jetrows;
  // The texts sit at the edges of number parsing: signs, spaces around digits, unfinished numbers,
  // exponents that overflow or underflow, infinities and NaN, hexadecimal and a decimal comma.
  // 9223372036854775807 is the largest 64-bit integer and 9223372036854775808 is one too many,
  // while its negative still fits.
  const char* const texts[] = {"0",
                               "1",
                               "-1",
                               "42",
                               "+5",
                               " 7",
                               "7 ",
                               "1e5",
                               "-0",
                               "0.1",
                               "-0.0",
                               "12.3456",
                               "1e-5",
                               "2.5E+3",
                               ".5",
                               "5.",
                               "-",
                               "+",
                               "e",
                               "1e400",
                               "1e-400",
                               "inf",
                               "-inf",
                               "nan",
                               "NaN",
                               "0x10",
                               "1,5",
                               "3.141592653589793238",
                               "9223372036854775807",
                               "9223372036854775808",
                               "-9223372036854775808",
                               "99999999999999999999",
                               "采矿",
                               ""};
  const int types[] = {BooleanType, ByteType,   IntegerType, LongIntegerType, MoneyType,
                       FloatType,   DoubleType, NumericType, TextType,        MemoType};
  // Each text is tried with each type, so number types also meet words and the text types also
  // meet numbers.
  for (const char* text : texts)
    for (const int type : types) {
      const QVariant fromText = MdbSourceReader::valueOfText(QString::fromUtf8(text), type);
      // The length is in bytes, not characters: 采矿 counts as 6.
      const QVariant fromBytes = MdbSourceReader::valueOfUtf8(text, qsizetype(std::strlen(text)), type);
      EXPECT_EQ(fromBytes.typeId(), fromText.typeId()) << text << " " << type;
      EXPECT_EQ(fromBytes.isNull(), fromText.isNull()) << text << " " << type;
      // Doubles are compared by their bits, because == would call -0.0 and 0.0 equal and would
      // call a NaN different from itself.
      if (fromText.typeId() == QMetaType::Double)
        EXPECT_EQ(std::bit_cast<quint64>(fromBytes.toDouble()), std::bit_cast<quint64>(fromText.toDouble()))
            << text << " " << type;
      else
        EXPECT_EQ(fromBytes, fromText) << text << " " << type;
    }
}

}  // namespace
