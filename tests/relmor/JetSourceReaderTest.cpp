// The Jet reader on genuine Jet 4 files made by the test writer: names, texts, numbers, dates,
// memos and Nulls arrive as written; tables of many rows and of many columns are read whole.
#include "RelmorFixture.h"
#include "common/core/db/FieldTypeClass.h"
#include "relmor/source/OpenSourceReader.h"
#include "resources/tools/jet/JetFileWriter.h"

#include <gtest/gtest.h>

using namespace relmor;

namespace {

using Type = JetFileWriter::Type;

// One column for each field type under test. Rows are written and read by position, so the order
// here ties together the `addRow` calls, the indexes 0 to 10 used in the checks and the list of
// type classes in `ValuesArriveAsWritten`; a column put in the middle shifts them all. A size is
// given for the Text columns alone.
const std::vector<JetFileWriter::Column> kColumns = {
    {"申请序号", Type::Long},   {"许可证号", Type::Text, 13}, {"申请人", Type::Text, 60}, {"项目类型", Type::Integer},
    {"设计规模", Type::Single}, {"矿区面积", Type::Double},   {"价款", Type::Currency},   {"有效期起", Type::DateTime},
    {"区域坐标", Type::Memo},   {"注销", Type::Boolean},      {"比例尺", Type::Byte}};

// Collects the rows in the order the reader hands them over. The callback answers true so that the
// walk goes on to the next row. A failed walk is reported as a test failure, yet the rows received
// until then are still returned, so callers check the number of rows before they index into them.
std::vector<QVariantList> rowsOf(upgrade::SourceReader& reader, const QString& table) {
  std::vector<QVariantList> rows;
  const db::DbResult walked = reader.forEachRow(table, [&](const db::Record& r) {
    rows.emplace_back(r.values().begin(), r.values().end());
    return true;
  });
  EXPECT_TRUE(walked) << walked.message.toStdString();
  return rows;
}

// The format must be recognised as Jet 4 before the file is opened, here with no password. As the
// function returns a value it cannot use ASSERT, which needs a void function; each caller
// therefore asserts the reader pointer itself before using it.
upgrade::OpenedReader openJet(const QString& path) {
  EXPECT_EQ(upgrade::detectSourceFormat(path), upgrade::SourceFormat::Jet4);
  upgrade::OpenedReader opened = openSourceReader(path, {});
  EXPECT_TRUE(opened.ok()) << opened.error().message.toStdString();
  return opened;
}

TEST(JetSourceReader, ValuesArriveAsWritten) {
  TempProgramFolder folder;
  const QString path = folder.filePath("old.mdb");
  // The text has 19 characters, so 90 repeats make 1710, or 3420 bytes at two bytes a character.
  const QString longMemo = QString("东经113度20分，北纬28度10分；").repeated(90);  // beyond a row: a page of its own
  // Fixed to UTC so that the comparison does not shift with the time zone of the machine running
  // the test.
  const QDateTime when(QDate(2003, 4, 5), QTime(6, 7, 8), Qt::UTC);
  {
    // The block ends the writer's life before the same path is opened for reading.
    JetFileWriter writer(path);
    ASSERT_TRUE(writer.beginTable("采矿申请登记", kColumns)) << writer.errorText().toStdString();
    // A value in every column. The Byte value 200 lies above 127, so reading it as a signed byte
    // would give -56 and fail the check.
    ASSERT_TRUE(writer.addRow(
        {1, "C4300002009", "湖南省某某矿业有限公司", 1010, 2.5, 0.1234, 12345.6789, when, "1,2;3,4", true, 200}));
    ASSERT_TRUE(writer.addRow({2, {}, {}, {}, {}, {}, {}, {}, {}, false, {}}));
    ASSERT_TRUE(writer.addRow({3, "C3", "", -7, -0.5, -1e10, -0.01, QDate(1900, 1, 1), longMemo, {}, 0}));
    // A table is begun straight after the last row of the one before; `finish` is called once,
    // after the last table.
    ASSERT_TRUE(writer.beginTable("行政区代码", {{"代码", Type::Text, 6}, {"名称", Type::Text, 50}}));
    ASSERT_TRUE(writer.addRow({"430000", "湖南省"}));
    ASSERT_TRUE(writer.finish()) << writer.errorText().toStdString();
  }
  const upgrade::OpenedReader opened = openJet(path);
  const std::unique_ptr<upgrade::SourceReader>& reader = *opened;
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->tables(), (QStringList{"采矿申请登记", "行政区代码"}));
  QStringList described;
  for (const upgrade::SourceColumn& c : reader->columns("采矿申请登记"))
    described << c.name + ":" + QString::number(db::FieldTypeClass(c.adoType));
  // Long, Integer, Single and Double share class 1, the date is 2 and the memo 3. Currency,
  // Boolean and Byte fall into class 0 together with text, which the type names alone would not
  // suggest.
  EXPECT_EQ(described, (QStringList{"申请序号:1", "许可证号:0", "申请人:0", "项目类型:1", "设计规模:1", "矿区面积:1",
                                    "价款:0", "有效期起:2", "区域坐标:3", "注销:0", "比例尺:0"}));
  EXPECT_EQ(reader->rowCount("采矿申请登记"), 3);

  const std::vector<QVariantList> rows = rowsOf(*reader, "采矿申请登记");
  ASSERT_EQ(rows.size(), 3u);
  const QVariantList& full = rows[0];
  EXPECT_EQ(full[0].toLongLong(), 1);
  EXPECT_EQ(full[1].toString(), "C4300002009");
  EXPECT_EQ(full[2].toString(), "湖南省某某矿业有限公司");
  EXPECT_EQ(full[3].toLongLong(), 1010);
  EXPECT_DOUBLE_EQ(full[4].toDouble(), 2.5);
  EXPECT_NEAR(full[5].toDouble(), 0.1234, 1e-12);
  // Four decimals are the most a Currency holds: it is stored as a whole number of
  // ten-thousandths, here 123456789.
  EXPECT_NEAR(full[6].toDouble(), 12345.6789, 1e-9);
  EXPECT_EQ(full[7].toDateTime(), when);
  EXPECT_EQ(full[8].toString(), "1,2;3,4");
  EXPECT_TRUE(full[9].toBool());
  EXPECT_EQ(full[10].toLongLong(), 200);

  // Columns 1 to 8 were written without a value. The serial at 0 and the Boolean at 9 were given
  // one.
  for (int i = 1; i < 9; ++i) EXPECT_TRUE(rows[1][i].isNull()) << i;
  EXPECT_FALSE(rows[1][9].toBool());

  const QVariantList& edge = rows[2];
  EXPECT_TRUE(edge[2].isNull());  // the reader cannot tell an empty text from Null
  EXPECT_EQ(edge[3].toLongLong(), -7);
  EXPECT_DOUBLE_EQ(edge[4].toDouble(), -0.5);
  EXPECT_DOUBLE_EQ(edge[5].toDouble(), -1e10);
  EXPECT_NEAR(edge[6].toDouble(), -0.01, 1e-12);
  // Written as a date without a time, it comes back as midnight of that day.
  EXPECT_EQ(edge[7].toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
  EXPECT_EQ(edge[8].toString(), longMemo);
  EXPECT_EQ(edge[10].toLongLong(), 0);

  EXPECT_EQ(rowsOf(*reader, "行政区代码"), (std::vector<QVariantList>{{"430000", "湖南省"}}));
}

// Jet keeps a date as a number of days from 1899-12-30, with the time of day as the fraction.
// Before that day the fraction still counts forward from midnight: 1899-12-29 06:00 is -1.25, not
// -0.75, so plain addition of the number would give the wrong day. The epoch itself is 0 and must
// arrive as a date, not as Null.
TEST(JetSourceReader, DatesBeforeAndAfterTheJetEpochArriveAsWritten) {
  // Old registers hold dates of years 100 to 1000 by mistake: the copy must see them to report them.
  const QDateTime dates[] = {
      QDateTime(QDate(1000, 5, 6), QTime(0, 0), Qt::UTC),   QDateTime(QDate(1001, 1, 1), QTime(12, 30, 0), Qt::UTC),
      QDateTime(QDate(150, 2, 3), QTime(0, 0), Qt::UTC),    QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC),
      QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC)};
  TempProgramFolder folder;
  const QString path = folder.filePath("dates.mdb");
  {
    JetFileWriter writer(path);
    ASSERT_TRUE(writer.beginTable("日期", {{"日期", Type::DateTime}}));
    for (const QDateTime& d : dates) ASSERT_TRUE(writer.addRow({d}));
    ASSERT_TRUE(writer.finish());
  }
  const upgrade::OpenedReader opened = openJet(path);
  const std::unique_ptr<upgrade::SourceReader>& reader = *opened;
  ASSERT_TRUE(reader);
  const std::vector<QVariantList> rows = rowsOf(*reader, "日期");
  ASSERT_EQ(rows.size(), std::size(dates));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0].toDateTime(), dates[i]) << i;
}

TEST(JetSourceReader, LargeTablesAreReadWhole) {
  // 3000 rows fill many data pages; 150 columns need a table definition over several pages.
  TempProgramFolder folder;
  const QString path = folder.filePath("wide.mdb");
  std::vector<JetFileWriter::Column> wide;
  // The types repeat in threes by column number: Long, Text, Double. The row below is built with
  // the same rule, so column 148 (remainder 1) holds the text 值148 and column 149 (remainder 2)
  // the number 149.5.
  for (int i = 0; i < 150; ++i)
    wide.push_back({QString("字段%1").arg(i), i % 3 == 0 ? Type::Long : i % 3 == 1 ? Type::Text : Type::Double, 20});
  {
    JetFileWriter writer(path);
    ASSERT_TRUE(writer.beginTable("许多行", {{"序号", Type::Long}, {"名称", Type::Text, 40}}));
    for (int i = 1; i <= 3000; ++i) ASSERT_TRUE(writer.addRow({i, QString("第%1行矿山").arg(i)}));
    ASSERT_TRUE(writer.beginTable("许多列", wide));
    QVariantList row;
    for (int i = 0; i < 150; ++i)
      row << (i % 3 == 0 ? QVariant(i) : i % 3 == 1 ? QVariant(QString("值%1").arg(i)) : QVariant(i + 0.5));
    ASSERT_TRUE(writer.addRow(row));
    ASSERT_TRUE(writer.finish()) << writer.errorText().toStdString();
  }
  const upgrade::OpenedReader opened = openJet(path);
  const std::unique_ptr<upgrade::SourceReader>& reader = *opened;
  ASSERT_TRUE(reader);
  const std::vector<QVariantList> many = rowsOf(*reader, "许多行");
  ASSERT_EQ(many.size(), 3000u);
  EXPECT_EQ(reader->rowCount("许多行"), 3000);
  // Row i was written with the number i + 1. A plain comparison with `FAIL` stops at the first
  // wrong row, where an EXPECT for each row could print thousands of messages.
  for (size_t i = 0; i < many.size(); ++i)
    if (many[i][0].toLongLong() != qint64(i + 1) || many[i][1].toString() != QString("第%1行矿山").arg(i + 1))
      FAIL() << "row " << i;

  ASSERT_EQ(reader->columns("许多列").size(), 150u);
  EXPECT_EQ(reader->columns("许多列")[149].name, "字段149");
  const std::vector<QVariantList> one = rowsOf(*reader, "许多列");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][148].toString(), "值148");
  EXPECT_DOUBLE_EQ(one[0][149].toDouble(), 149.5);
}

TEST(JetSourceReader, WriterRefusesWhatAColumnCannotHold) {
  TempProgramFolder folder;
  struct Case {
    QVariantList row;
    bool stored;
  };
  // In turn: three characters for a Text of 2, a number above the 32767 an Integer can hold, a
  // text that is no date, and two values for three columns. The last row sits exactly on the
  // limits, with two characters and -32768, and has to be accepted.
  const Case cases[] = {{{"长文本", 1, {}}, false},
                        {{"ab", 40000, {}}, false},
                        {{"ab", 1, "not a date"}, false},
                        {{"ab", 1}, false},
                        {{"ab", -32768, QDate(2001, 1, 1)}, true}};
  for (const Case& c : cases) {
    // A new writer for each case keeps the error text of one refused row out of the next. No
    // `finish` is needed, as `addRow` itself gives the refusal.
    JetFileWriter one(folder.filePath("one.mdb"));
    ASSERT_TRUE(one.beginTable("t", {{"短", Type::Text, 2}, {"小", Type::Integer}, {"日", Type::DateTime}}));
    EXPECT_EQ(one.addRow(c.row), c.stored) << c.row.value(0).toString().toStdString();
    EXPECT_EQ(one.errorText().isEmpty(), c.stored);
  }
}

}  // namespace
