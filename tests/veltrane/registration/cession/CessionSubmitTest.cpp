// The transfer submission file: every key a column, read whole into a new pending transfer (the last
// multi-line value of the file kept whole), keys that name no column passed over, and the files and
// values it refuses with nothing stored.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "support/Reads.h"
#include "veltrane/registration/cession/CessionSubmit.h"

namespace {

// Writes the given lines to a file in the test folder, has readTransferFile read it into the
// register, and compares the outcome and the table. SetUp stores one completed transfer, serial 7,
// which an accepted file must leave in place and number after, and which a refused file must leave
// as the only row.
class CessionSubmitTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp does not end this function, so it has to return before it touches
    // data.
    if (IsSkipped()) return;
    data.insert("采矿转让登记", {{"申请序号", 7}, {"项目类型", 1060}, {"矿山名称", "旧矿"}});
  }
  forms::SubmitOutcome read(const QStringList& lines) {
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(TextFile::writeLines(path, lines).ok());  // GBK, CR LF
    return registration::readTransferFile(data.conn(), path, QDate(2005, 6, 1), ui::askOver(nullptr));
  }
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿转让登记 where 申请序号=?", {serial}));
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
};

}  // namespace

TEST_P(CessionSubmitTest, AFileInTheWritersLayoutIsReadWhole) {
  const forms::SubmitOutcome outcome =
      read({" [登记项目] ", "  ***采矿转让登记项目内容***  ", "申请序号=99", "项目类型=1060",
            "转让申请人= 华北矿业公司 ", "矿山名称 =不是列", "矿山名称=金山金矿", "原许可证号=4200000110001",
            "转让价格=120.5", "原有效期起=2003/5/1", "地址=", "XY001=1,117.3,39.5", "审批机关意见=同意", "***准予转让",
            "备注", "审查意见=", "***第一行", "***第二行"});
  ASSERT_EQ(outcome.status, forms::SubmitStatus::Added);
  // One above the stored 7; the 99 in the file is ignored, as is its type 1060, which is stored as
  // 60.
  EXPECT_EQ(outcome.serial, 8);
  const db::Record row = stored(8);
  EXPECT_EQ(db::FieldText(row, "转让申请人"), "华北矿业公司");
  EXPECT_EQ(db::FieldText(row, "矿山名称"), "金山金矿");
  EXPECT_DOUBLE_EQ(row.number("转让价格"), 120.5);
  EXPECT_EQ(row.date("原有效期起"), QDate(2003, 5, 1));
  // A key with nothing after the equals sign leaves Null, and the XY001 line does not fill 区域坐标.
  EXPECT_TRUE(row.isNull("地址"));
  EXPECT_TRUE(row.isNull("区域坐标"));
  // A line starting with *** continues the value before it, joined by CR LF.
  EXPECT_EQ(db::FieldText(row, "审批机关意见"), "同意\r\n准予转让");
  EXPECT_EQ(db::FieldText(row, "审查意见"), "\r\n第一行\r\n第二行");  // the last value of the file, whole
  EXPECT_EQ(row.number("项目类型"), 60);
  EXPECT_EQ(data.count("采矿转让登记"), 2);
}

TEST_P(CessionSubmitTest, RefusedFilesAndValuesStoreNothing) {
  struct Case {
    QStringList lines;
    forms::SubmitStatus status;
  };
  // The last row differs from a key that is merely unknown, which is passed over: here a *** line
  // follows the unknown key, and the whole file fails although 矿山名称 is valid.
  const Case cases[] = {
      {{"[登记项目]", "***采矿变更登记项目内容***", "矿山名称=甲"}, forms::SubmitStatus::WrongKind},
      {{"登记项目", "***采矿转让登记项目内容***"}, forms::SubmitStatus::NotSubmitFile},
      {{"[登记项目]", "***采矿转让登记项目内容***", "转让价格=五万"}, forms::SubmitStatus::Refused},
      {{"[登记项目]", "***采矿转让登记项目内容***", "受理时间=2005/2/30"}, forms::SubmitStatus::Refused},
      {{"[登记项目]", "***采矿转让登记项目内容***", "没有的列=甲", "***乙", "矿山名称=甲"},
       forms::SubmitStatus::Failed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.lines).status, c.status) << c.lines.join("|").toStdString();
    // The cases share one database with no cleanup between them, so a row left behind by one would
    // also fail the next.
    EXPECT_EQ(data.count("采矿转让登记"), 1);
    EXPECT_EQ(db::FieldText(stored(7), "矿山名称"), "旧矿");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CessionSubmitTest, bothEngines(), engineParamName);
