// Submission files written from the register: the coordinate part, continued values, numbered
// files, GBK bytes, nothing half-written, and writer→reader round trips through the readers of the
// new-registration and change screens.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/Schema.h"
#include "common/core/text/Gbk.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/FieldTable.h"
#include "support/Reads.h"
#include "veltrane/query/SubmitWriter.h"
#include "veltrane/registration/caselogic/SubmitReader.h"
#include "veltrane/registration/extent/ExtensionSubmit.h"
#include "veltrane/registration/update/ChangeSubmit.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace query;

namespace {

/// A block of n points numbered from first, with its four block values.
QString block(int n, const QString& values) {
  // The numbering starts again at 1 in each block, as block(4, ...) begins
  // "4,1,101,201,2,102,202,". The X and Y values also start over, so the points of two blocks
  // differ only through the count and the closing values.
  QString out = QString::number(n) + u',';
  for (int i = 1; i <= n; ++i) out += QStringLiteral("%1,%2,%3,").arg(i).arg(100 + i).arg(200 + i);
  // The loop leaves a comma after the last point, so values follows directly and has to bring its
  // own trailing comma.
  return out + values;
}

// Each block adds one line a point and a closing 标高 line, so blocks of 4 and 3 points make 5 + 4 =
// 9 lines. Two heading lines stand before them, which puts line XYn at index n + 1 of the list.
TEST(SubmitWriterTest, CoordinatePartNumbersEveryLineAcrossBlocks) {
  const auto part = coordinatePart("2," + block(4, "850,600,1号,1,") + block(3, "900,,,2,"));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->size(), 2 + 9);
  EXPECT_EQ(part->at(0), "矿区范围拐点坐标总数应小于1000个");
  EXPECT_EQ(part->at(1), "矿区范围拐点坐标与标高的总行数=  9");
  EXPECT_EQ(part->at(2), "XY001=1,101,201");
  // The closing line of the first block takes the number after its fourth point, and the second
  // block goes on with XY006 although its point number is 1 again.
  EXPECT_EQ(part->at(6), "XY005=标高,850,600,1号,1");
  EXPECT_EQ(part->at(7), "XY006=1,101,201");
  EXPECT_EQ(part->at(10), "XY009=标高,900,,,2");

  // The heading's "fewer than 1000" is fixed text and no limit: 1200 points and one closing line
  // give 1201 lines. The line number is padded to three digits and grows to four when it has to.
  // Four empty block values still write their four commas.
  const auto large = coordinatePart("1," + block(1200, ",,,,"));
  ASSERT_TRUE(large);
  EXPECT_EQ(large->at(1), "矿区范围拐点坐标与标高的总行数=  1201");
  EXPECT_EQ(large->last(), "XY1201=标高,,,,");

  // A blank coordinate text is no error. It gives the two heading lines with a zero count, and
  // that zero has one space before it where a real count has two.
  EXPECT_EQ(coordinatePart("  "),
            (QStringList{"矿区范围拐点坐标总数应小于1000个", "矿区范围拐点坐标与标高的总行数= 0"}));
  // The block announces four points but the text stops inside the second, so there is no result at
  // all instead of a shortened list.
  EXPECT_FALSE(coordinatePart("1,4,1,101,201,2,102,"));  // ends before its counts are met
}

TEST(SubmitWriterTest, ContinuedValuesAndNumberedFiles) {
  // The marker goes behind every line break, the last one included, so a text that ends in a break
  // ends in a bare ***.
  EXPECT_EQ(Mask_LineFeeds("a\r\nb\r\nc"), "a\r\n***b\r\n***c");
  EXPECT_EQ(Mask_LineFeeds("a\r\n"), "a\r\n***");
  EXPECT_EQ(Mask_LineFeeds(""), "");
  const struct {
    QString path;
    int k;
    QString numbered;
  } cases[] = {{"/tmp/out.txt", 2, "/tmp/out2.txt"},
               {"/tmp/out.a.txt", 1, "/tmp/out1.a.txt"},
               {"/tmp/a.b/out", 3, "/tmp/a.b/out3"}};
  // The number goes before the first dot of the file name, so out.a.txt becomes out1.a.txt. A dot
  // in a folder name does not count, and a name without a dot gets the number at its end.
  for (const auto& c : cases) EXPECT_EQ(numberedPath(c.path, c.k), c.numbered);
}

TEST(SubmitWriterTest, KeysTheReadersTakeAreWrittenInTheReadersColumns) {
  // The loop uses reader without a null check, so a block listed here must have one.
  for (const SubmitBlock* b : {&newRegistrationBlock(), &changeBlock(), &extensionBlock()}) {
    for (const SubmitLine& line : b->lines) {
      const forms::FieldSpec* spec = line.key.isEmpty() ? nullptr : b->reader->bySubmitKey(line.key);
      if (spec) {
        // If the two sides named different columns for one key, a value would come back from its
        // file in another column. Keys the reader does not know are passed over.
        EXPECT_EQ(spec->column, line.column) << line.key.toStdString();
      }
    }
  }
}

const QString kSubmitWriterRegister = QStringLiteral("采矿申请登记");
const QString kChange = QStringLiteral("采矿变更登记");
const QString kExtension = QStringLiteral("采矿延续登记");
// The leading 1 is the number of blocks.
const QString kSubmitWriterCoords = "1," + block(4, "850,600,1号,1,");

class SubmitRoundTripTest : public testworld::RegisterTest {
 protected:
  /// A row of the table with a two-line text in every memo column and text column the block continues.
  QVariantMap filledRow(const QString& table, const SubmitBlock& b) {
    QVariantMap values{{"申请序号", 7},        {"项目类型", 1010}, {"区域坐标", kSubmitWriterCoords},
                       {"矿山名称", "金山矿"}, {"申请人", "张三"}, {"经济类型", 110},
                       {"开采主矿种", 10100},  {"投资额", 12.5},   {"受理日期", QDate(2004, 3, 5)},
                       {"采深上限", 0},        {"采深下限", 300}};
    const db::TableDef* def = db::schemaTable(table);
    // The loop header has no increment because erase already gives the next entry. Without this
    // pruning the insert would name columns the table does not have.
    for (auto it = values.begin(); it != values.end();)  // the common values the table has
      it = def->column(it.key()) ? std::next(it) : values.erase(it);
    for (const SubmitLine& line : b.lines) {
      const db::ColumnDef* column = def->column(line.column);
      if (!column || values.contains(line.column)) continue;
      // Two-line texts go where a line break has to survive the file. Each text is made from its
      // column's name, so a value that lands in the wrong column shows up in the comparison.
      if (column->type == db::ColumnType::Memo || line.form == ValueForm::Continued ||
          (b.reader && b.reader->bySubmitKey(line.key) &&
           b.reader->bySubmitKey(line.key)->submitForm == forms::SubmitForm::MultiLine))
        values[line.column] = line.column + "一\r\n" + line.column + "二";
    }
    return values;
  }
  /// Stores the row as 申请序号 7 of the table, writes its file and reads it back through the reader:
  /// the row the reader added (an empty record after a failure).
  db::Record readBack(const QString& table, const QVariantMap& values,
                      const std::function<forms::SubmitOutcome(const QString& path)>& reader) {
    data.insert(table, values);
    const QString path = dir.filePath("block.txt");
    // A single serial keeps the path as given, with no number added, which is why the reader can
    // be handed the same path.
    if (!WriteSubmission(data.conn(), table, false, {7}, path).ok()) {
      ADD_FAILURE() << "not written";
      return {};
    }
    const forms::SubmitOutcome read = reader(path);
    EXPECT_EQ(read.status, forms::SubmitStatus::Added);
    // The reader adds a new row beside the original, so the lookup goes by the serial it reports
    // and not by 7. The expectation above does not stop the run after a failed read, so an empty
    // result has to be handled below.
    const db::Recordset rows =
        readRows(data.conn().query("select * from " + table + " where 申请序号=?", {read.serial}));
    EXPECT_EQ(rows.rowCount(), 1);
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
  QTemporaryDir dir;
};

TEST_P(SubmitRoundTripTest, NewRegistrationComesBackThroughItsReader) {
  const QVariantMap values = filledRow(kSubmitWriterRegister, newRegistrationBlock());
  data.insert(kSubmitWriterRegister, values);
  const QString path = dir.filePath("out.txt");
  const SubmissionOutcome outcome = WriteSubmission(data.conn(), kSubmitWriterRegister, true, {7}, path);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.written, QStringList{path});

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The comparison is on raw bytes, which pins the GBK encoding and the CRLF line ends as well as
  // the text.
  EXPECT_TRUE(
      bytes.startsWith(*gbk::encode(QStringLiteral("[登记项目]\r\n***Veltrane项目内容***\r\n采矿权人=张三\r\n"))));
  EXPECT_TRUE(bytes.contains(*gbk::encode(QStringLiteral("矿石品位=矿石品位一\r\n***矿石品位二\r\n"))));

  registration::SubmitContext context;
  context.useFeeRate = "100";
  const forms::SubmitOutcome read = registration::Readfile(data.conn(), path, context);
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  const db::Recordset rows = readRows(data.conn().query("select * from 采矿申请登记 where 申请序号=?", {read.serial}));
  ASSERT_EQ(rows.rowCount(), 1);
  for (const forms::FieldSpec& field : newRegistrationBlock().reader->rows()) {
    if (field.submitKey.isEmpty() || !values.contains(field.column)) continue;
    // Only texts are compared here; the numbers and the date of the row are left out.
    if (values.value(field.column).typeId() == QMetaType::QString) {
      EXPECT_EQ(rows.at(0).text(field.column), values.value(field.column).toString()) << field.column.toStdString();
    }
  }
  // The coordinates travel as numbered XY lines, so the reader has to put the single text together
  // again, block count and trailing comma included.
  EXPECT_EQ(rows.at(0).text("区域坐标"), kSubmitWriterCoords);
}

TEST_P(SubmitRoundTripTest, ChangeComesBackWithItsMultiLineTextsInTheirOwnColumns) {
  QVariantMap values = filledRow(kChange, changeBlock());
  values["原许可证号"] = "1100000510002";
  // The second line goes into the file as a *** line. It must not be taken as a continuation of
  // some other column, which the 保有储量 check below would show.
  values["审查人意见"] = "同意\r\n另议";
  registration::ChangeSubmitContext context;
  context.useFeeRate = "100";
  const db::Record row = readBack(
      kChange, values, [&](const QString& path) { return registration::readChangeFile(data.conn(), path, context); });
  EXPECT_EQ(row.text("变更原因"), values.value("变更原因").toString());
  EXPECT_EQ(row.text("保有储量"), values.value("保有储量").toString());  // no approval line lands here
  // A depth of 0 is a value and must not come back empty.
  EXPECT_EQ(row.text("采深上限"), "0");
  EXPECT_EQ(row.text("采深下限"), "300");
  EXPECT_EQ(row.text("区域坐标"), kSubmitWriterCoords);
}

TEST_P(SubmitRoundTripTest, ExtensionComesBackWithItsTwoTextsAndNoApprovalLines) {
  QVariantMap values = filledRow(kExtension, extensionBlock());
  values["原许可证号"] = "1100000510002";
  values["审查人意见"] = "同意\r\n另议";
  // The reader passes over this key, so it has to pass over the continuation line that follows it
  // too.
  values["签发"] = "王五\r\n代签";
  const db::Record row = readBack(kExtension, values, [&](const QString& path) {
    return registration::readExtensionFile(data.conn(), path, QDate(2008, 6, 1), ui::askOver(nullptr));
  });
  EXPECT_EQ(row.text("延续理由"), values.value("延续理由").toString());
  EXPECT_EQ(row.text("保有储量"), values.value("保有储量").toString());  // no approval line lands here
  EXPECT_EQ(row.text("原许可证号"), "1100000510002");
  EXPECT_TRUE(row.isNull("签发"));  // a key the reader does not take
}

TEST_P(SubmitRoundTripTest, TransferBlockNamesEveryColumnButTheSerialAndContinuesEachValue) {
  data.insert("采矿转让登记", {{"申请序号", 7}, {"项目类型", 1060}, {"采矿权转让原因", "出售\r\n整体转让"}});
  const QString path = dir.filePath("transfer.txt");
  ASSERT_TRUE(WriteSubmission(data.conn(), "采矿转让登记", false, {7}, path).ok());
  const QStringList lines = TextFile::readLines(path).lines;
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.at(1), "***采矿转让登记项目内容***");
  EXPECT_EQ(lines.at(2), "项目类型=1060");
  const QStringList columns = data.conn().columns("采矿转让登记");
  // Without the column in the table, the check that no line names it would prove nothing.
  ASSERT_TRUE(columns.contains("区域坐标"));
  EXPECT_TRUE(lines.filter(QRegularExpression("^(申请序号|区域坐标)=")).isEmpty());
  const qsizetype reason = lines.indexOf("采矿权转让原因=出售");
  ASSERT_GE(reason, 0);
  // value() gives an empty string past the end, so a missing continuation fails the comparison and
  // does not break the run.
  EXPECT_EQ(lines.value(reason + 1), "***整体转让");
  EXPECT_TRUE(lines.contains("许可证号="));               // an empty value keeps its key
  // With 20 columns this would be 2 + 18 + 1 = 21 lines. Another two-line value in the row would
  // add one more.
  EXPECT_EQ(lines.size(), 2 + (columns.size() - 2) + 1);  // the headers, a line a column, one continuation
}

TEST_P(SubmitRoundTripTest, FailedRecordsLeaveNoFileAndAreNamed) {
  data.insert(kSubmitWriterRegister, {{"申请序号", 1}, {"项目类型", 1010}, {"区域坐标", kSubmitWriterCoords}});
  // The text promises four points and ends within the first, which makes the record malformed.
  // Serial 99 below has no row and counts as failed.
  data.insert(kSubmitWriterRegister, {{"申请序号", 2}, {"项目类型", 1010}, {"区域坐标", "1,4,1,101,"}});
  const QString path = dir.filePath("out.txt");
  const SubmissionOutcome outcome = WriteSubmission(data.conn(), kSubmitWriterRegister, true, {1, 2, 99}, path);
  // Several serials were asked for, so the one good file is numbered although it is the only one
  // written.
  EXPECT_EQ(outcome.written, QStringList{dir.filePath("out1.txt")});
  EXPECT_FALSE(QFile::exists(dir.filePath("out2.txt")));
  EXPECT_FALSE(QFile::exists(dir.filePath("out3.txt")));
  EXPECT_EQ(outcome.malformed, QList<qint32>{2});
  EXPECT_EQ(outcome.failed, QList<qint32>{99});
  // The failed serials come first and the malformed ones after them with their reason, whatever
  // their order in the request.
  EXPECT_EQ(submissionMessage(outcome), "写报盘出现错误!\n申请序号 99\n申请序号 2（区域坐标有误）");
}

INSTANTIATE_TEST_SUITE_P(Engines, SubmitRoundTripTest, bothEngines(), engineParamName);

}  // namespace
