// The delineation submission file: keys into their columns, the four multi-line texts, the area from
// the coordinates, today's acceptance date, and a taken name that stores nothing.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "support/Reads.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/PreAreaSubmit.h"

namespace {

// Writes a submission file from lines of text, reads it into the database and checks the pending
// row it becomes. read() puts the section and kind headers in front of the given body, so a test
// lists only the keys it cares about. The outcome carries the status and the new serial, and row()
// fetches that serial for the column checks.
class PreAreaSubmitTest : public testworld::RegisterTest {
 protected:
  forms::SubmitOutcome read(const QStringList& body) {
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns a
    // value. The padded headers also show that spaces around them do no harm.
    EXPECT_TRUE(
        TextFile::writeLines(path, QStringList{" [登记项目] ", " ***采矿划定矿区范围登记内容*** "} + body).ok());
    return registration::readPreAreaFile(data.conn(), path, QDate(2004, 3, 1), ui::askOver(nullptr));
  }
  db::Record row(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 划定矿区范围 where 申请序号=?", {serial}));
    EXPECT_EQ(rows.rowCount(), 1);
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
};

TEST_P(PreAreaSubmitTest, ADelineationFileBecomesAPendingDelineation) {
  // Serial 41 is taken beforehand, so the new case must get 42.
  data.insert(schema::kDelineationTable, {{"申请序号", 41}, {"矿区名称", "旧矿区"}});
  const forms::SubmitOutcome done = read({"***续在最前",
                                          " 申请人 = 华北=矿业 ",
                                          "矿山名称=金山矿区",
                                          "开采矿种=12345金矿",
                                          "规划规模=30",
                                          "地质储量=一百万吨",
                                          "***其中金五吨",
                                          "审查意见=同意",
                                          "***报批",
                                          "保留期限=2.6",
                                          "保留期限起=2004/03/15",
                                          "保留期限止=不是日期",
                                          "矿区面积=999",
                                          "签发时间=2005-3-1",
                                          "复核=李四",
                                          "审查人=王五",
                                          "矿区范围拐点坐标与标高的总行数= 5",
                                          "XY001=1,117.3000,39.5400",
                                          "XY002=2,117.3100,39.5400",
                                          "XY003=3,117.3100,39.5300",
                                          "XY004=4,117.3000,39.5300",
                                          "XY005=标高,850,600,1号矿体,1"});
  ASSERT_EQ(done.status, forms::SubmitStatus::Added) << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(done.serial, 42);
  const db::Record r = row(42);
  // The line is split at its first equals sign only, and the spaces around key and value are
  // dropped.
  EXPECT_EQ(db::FieldText(r, "申请人"), "华北=矿业");
  EXPECT_EQ(r.number("开采主矿种"), 12345);
  EXPECT_EQ(r.number("规划规模"), 30);
  // A *** line continues a multi-line text. This one stands before any key and lands in 规划生产能力,
  // whose text is still empty, hence the leading CR LF.
  EXPECT_EQ(db::FieldText(r, "规划生产能力"), "\r\n续在最前");
  // Here the *** line follows its own key and is appended after a CR LF; the one after 审查意见 goes
  // to that text in the same way.
  EXPECT_EQ(db::FieldText(r, "地质储量"), "一百万吨\r\n其中金五吨");
  EXPECT_EQ(db::FieldText(r, "审查意见"), "同意\r\n报批");
  EXPECT_EQ(db::FieldText(r, "保留期限"), "2.6");
  EXPECT_EQ(r.date("有效期起"), QDate(2004, 3, 15));
  // A date that cannot be read leaves its column Null without stopping the import.
  EXPECT_TRUE(r.isNull("有效期止"));
  EXPECT_EQ(r.date("签发时间"), QDate(2005, 3, 1));
  EXPECT_EQ(db::FieldText(r, "复核"), "李四");
  EXPECT_EQ(db::FieldText(r, "审查人"), "王五");
  // The file has no acceptance line; this is the day that read() passes in.
  EXPECT_EQ(r.date("受理日期"), QDate(2004, 3, 1));
  // The two bounds leave room for the calculation but exclude the 999 that the file states.
  EXPECT_GT(r.number("矿区面积"), 0.5);  // from the coordinates, not the file's line
  EXPECT_LT(r.number("矿区面积"), 3.0);
  EXPECT_GT(r.number("东经止"), r.number("东经起"));
  EXPECT_TRUE(r.isNull("许可证号"));
}

TEST_P(PreAreaSubmitTest, ATakenNameOrAnotherKindStoresNothing) {
  data.insert(schema::kDelineationTable, {{"申请序号", 3}, {"矿区名称", "金山矿区"}});
  // The padded name still counts as taken, and the message below quotes it without the spaces.
  EXPECT_EQ(read({"申请人=甲", "矿山名称= 金山矿区 ", "规划规模=1"}).status, forms::SubmitStatus::DuplicateName);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"矿区《金山矿区》在库内已存在！请修改[矿区名称]后再保存。"});
  const QString path = data.folder().filePath(QStringLiteral("other.txt"));
  ASSERT_TRUE(TextFile::writeLines(path, {"[登记项目]", "***采矿注销登记项目内容***"}).ok());
  EXPECT_EQ(registration::readPreAreaFile(data.conn(), path, QDate(2004, 3, 1), ui::askOver(nullptr)).status,
            forms::SubmitStatus::WrongKind);
  // The one row is the one inserted above, so neither the duplicate nor the foreign kind added
  // anything.
  EXPECT_EQ(data.count(schema::kDelineationTable), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, PreAreaSubmitTest, bothEngines(), engineParamName);

}  // namespace
