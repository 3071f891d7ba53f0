// The extension submission file: read whole into a new pending extension, its multi-line texts with
// their continuation lines (the last one at the end of the file included), the former licence cut to
// 13 characters, the keys it does not take, and the files it refuses.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "support/Reads.h"
#include "veltrane/registration/extent/ExtensionSubmit.h"

namespace {

// Writes small submission files to a temporary folder, imports them with readExtensionFile and
// reads the stored row back from 采矿延续登记. The reader's outcome gives the status and the new serial,
// and stored() uses that serial to fetch the row. Refused files are judged by their status, the
// message shown and a table that stays empty. Every test runs on both engines.
class ExtensionSubmitTest : public testworld::RegisterTest {
 protected:
  // Uses EXPECT because a gtest ASSERT can only stand in a function returning void. Each call
  // overwrites the same file, so a test can import several in turn.
  forms::SubmitOutcome read(const QStringList& lines) {
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    EXPECT_TRUE(TextFile::writeLines(path, lines).ok());  // GBK, CR LF
    return registration::readExtensionFile(data.conn(), path, kToday, ui::askOver(nullptr));
  }
  // Expects exactly one row for the serial. If there is none, an empty record is returned, so the
  // caller's comparisons fail instead of reading past the end.
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿延续登记 where 申请序号=?", {serial}));
    EXPECT_EQ(rows.rowCount(), 1);
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }

  // The import day, which the new row must carry as its 受理日期.
  const QDate kToday{2005, 6, 1};
};

TEST_P(ExtensionSubmitTest, AFileInTheWritersLayoutIsReadWhole) {
  // A finished extension already holds serial 7, so the imported one must become 8.
  data.insert("采矿延续登记", {{"申请序号", 7}, {"项目类型", 1030}});
  const forms::SubmitOutcome outcome = read({"[登记项目]",
                                             "  ***采矿延续登记项目内容***  ",
                                             "采矿权人=华北矿业公司",
                                             "电话号码=010-1234",
                                             "地址=北京",
                                             "邮政编码=100000",
                                             "矿山名称=金山金矿",
                                             "原采矿许可证证号=1100000510001(分立)",
                                             "原采矿权有效期起=2000/01/01",
                                             "原采矿权有效期止=2005/01/01",
                                             "延续理由=资源未采完",
                                             "***第二行",
                                             "***第三行",
                                             "法定代表人=张三",
                                             "填表人=李四",
                                             "许可证号=1100000530001",
                                             "有效期起=2005/06/05",
                                             "电话=999",
                                             "XY001=1,117.3,39.5",
                                             "保有地质储量=80万吨",
                                             "***其中铁矿50万吨"});
  ASSERT_EQ(outcome.status, forms::SubmitStatus::Added);
  EXPECT_EQ(outcome.serial, 8);
  const db::Record row = stored(8);
  EXPECT_EQ(db::FieldText(row, "申请人"), "华北矿业公司");
  // The file also has a line 电话=999. That is the column's name and not a key of the file, so the
  // value from 电话号码 stays.
  EXPECT_EQ(db::FieldText(row, "电话"), "010-1234");
  EXPECT_EQ(db::FieldText(row, "邮编"), "100000");
  // The note (分立) after the number is lost in the cut to 13 characters.
  EXPECT_EQ(db::FieldText(row, "原许可证号"), "1100000510001");
  EXPECT_EQ(row.date("原有效期起"), QDate(2000, 1, 1));
  EXPECT_EQ(row.date("原有效期止"), QDate(2005, 1, 1));
  EXPECT_EQ(db::FieldText(row, "延续理由"), "资源未采完\r\n第二行\r\n第三行");
  EXPECT_EQ(db::FieldText(row, "保有储量"), "80万吨\r\n其中铁矿50万吨");  // the file's last lines too
  EXPECT_EQ(db::FieldText(row, "法定代表人"), "张三");
  // The file gives a licence number and a validity start, but a pending application must not take
  // them from there.
  EXPECT_TRUE(row.isNull("许可证号"));
  EXPECT_TRUE(row.isNull("有效期起"));
  EXPECT_EQ(row.date("受理日期"), kToday);
  EXPECT_EQ(row.number("项目类型"), 30);
}

TEST_P(ExtensionSubmitTest, ContinuationLinesFollowTheTextLastNamedEvenWithoutAValue) {
  struct Case {
    const char* name;
    QStringList body;
    QString reasons;
    QString reserves;
  };
  // Continuation lines go to the reasons until a multi-line key is met. Each line is joined with a
  // line break in front, so a text that was empty begins with one.
  const Case cases[] = {
      {"before any key: the reasons", {"***先行", "矿山名称=甲"}, "\r\n先行", ""},
      {"an empty reserves key still takes the lines",
       {"延续理由=理由", "保有地质储量=", "***五十万吨"},
       "理由",
       "\r\n五十万吨"},
      {"no texts at all", {"矿山名称=甲"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every pass adds another row to the same table, so the row is looked up by the serial of its
    // own outcome.
    const forms::SubmitOutcome outcome = read(QStringList{"[登记项目]", "***采矿延续登记项目内容***"} + c.body);
    ASSERT_EQ(outcome.status, forms::SubmitStatus::Added);
    const db::Record row = stored(outcome.serial);
    EXPECT_EQ(db::FieldText(row, "延续理由"), c.reasons);
    EXPECT_EQ(db::FieldText(row, "保有储量"), c.reserves);
    if (c.reasons.isEmpty()) {
      // A text the file never gave is stored as NULL and not as an empty string; FieldText reads
      // it as empty, so the comparison above cannot tell the two apart.
      EXPECT_TRUE(row.isNull("延续理由"));
    }
  }
}

TEST_P(ExtensionSubmitTest, AFileOfAnotherKindIsRefusedAndNothingStored) {
  struct Case {
    QStringList lines;
    forms::SubmitStatus status;
    QString message;
  };
  // The first file has the right opening line but the title of a change application; the second
  // has the right title but lacks the brackets in its opening line. The two get different statuses
  // and messages.
  const Case cases[] = {
      {{"[登记项目]", "***采矿变更登记项目内容***", "采矿权人=甲"},
       forms::SubmitStatus::WrongKind,
       "该文件格式不符合采矿权报盘文件格式!"},
      {{"登记项目", "***采矿延续登记项目内容***"},
       forms::SubmitStatus::NotSubmitFile,
       "该文件格式不符合采矿权报盘文件!"},
  };
  for (const Case& c : cases) {
    // Shown messages pile up in the fixture, so they are cleared to compare those of one file
    // only.
    scripted.messages.shown.clear();
    EXPECT_EQ(read(c.lines).status, c.status);
    EXPECT_EQ(scripted.messages.texts(), QStringList{c.message});
  }
  EXPECT_EQ(data.count("采矿延续登记"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExtensionSubmitTest, bothEngines(), engineParamName);

}  // namespace
