// Reading an applicant's submission file (GBK) into a new pending application.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/SubmitReader.h"

namespace {

// Reads submission files made up line by line and checks the resulting application. The first
// fixture goes through Readfile: the lines are written to a file, its two head lines are checked,
// the values are read and the row is stored or refused with a message. The second hands lines
// straight to Read_Data01 and looks at the filled row. Both pass a context with the fee rate and
// the day used as today.
const QString kNewRegSubmitRegister = QStringLiteral("采矿申请登记");

// Both lines are needed to recognise a file: a wrong first line means it is no submission file, a
// wrong second line means it belongs to another kind of case.
QStringList head() {
  return {"[登记项目]", "***Veltrane项目内容***"};
}

// The count of 5 covers the four corners and the 标高 line. It tells the reader how many lines to
// take, so it must change along with them.
QStringList coordinateBlock() {
  return {"矿区范围拐点坐标总数应小于1000个", "矿区范围拐点坐标与标高的总行数= 5", "XY001=1,117.3000,39.5400",
          "XY002=2,117.3100,39.5400",         "XY003=3,117.3100,39.5300",          "XY004=4,117.3000,39.5300",
          "XY005=标高,850,600,1号矿体,1"};
}

class NewRegSubmitTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp only leaves that function, so it has to be checked again here.
    if (IsSkipped()) return;
    context.useFeeRate = "1000";
    context.today = QDate(2005, 6, 1);
    // The lookup runs when it is called, so it also sees rows a test adds after SetUp.
    context.nameTaken = [this](const QString& name) {
      return registration::appchecks::KSMC_Exist(data.conn(), name, -1);
    };
  }
  // The path is the same for every call, so a file must be read before the next one is written.
  QString write(const QStringList& lines) {
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    EXPECT_TRUE(TextFile::writeLines(path, lines).ok());
    return path;
  }
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿申请登记 where 申请序号=?", {serial}));
    EXPECT_EQ(rows.rowCount(), 1);
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }

  registration::SubmitContext context;
};

TEST_P(NewRegSubmitTest, AFileOfTheSystemsOwnWriterBecomesAPendingApplication) {
  data.addRight(kNewRegSubmitRegister, 4, "1100000510001", 1010, "甲矿");
  QStringList lines = head();
  // Spaces around key and value are trimmed. The line with a full-width colon has no equals sign
  // and does not replace the address before it, and a *** line that does have one is not taken as
  // a continuation.
  lines << "采矿权人=华北矿业公司"
        << "电话号码="
        << "地址 = 北京市 "
        << "地址：上海"
        << "矿山名称=金山金矿"
        << "经济类型=110"
        << "投资额=120.5"
        << "注册资金=abc"
        << "开户银行=工商银行"
        << "帐号=1234-5678"
        << "开采矿种=10101金"
        << "地质报告审批情况=第一行"
        << "***第二行"
        << "*** 第三行 "
        << "设计规模单位=万吨/年"
        << "矿区面积=99"
        << "***=ignored";
  lines << coordinateBlock();
  // Lines after the coordinate block are read as keys again.
  lines << "许可证号=not-a-number"
        << "签发时间=2005-3-1";
  const forms::SubmitOutcome out = registration::Readfile(data.conn(), write(lines), context);
  ASSERT_EQ(out.status, forms::SubmitStatus::Added) << scripted.messages.texts().join('|').toStdString();
  EXPECT_EQ(out.serial, 5);
  const db::Record row = stored(5);
  EXPECT_EQ(row.text("申请人"), "华北矿业公司");
  EXPECT_TRUE(row.isNull("电话"));
  EXPECT_EQ(row.text("地址"), "北京市");
  EXPECT_EQ(row.number("经济类型"), 110);
  EXPECT_EQ(row.number("投资额"), 120.5);
  EXPECT_TRUE(row.isNull("注册资金"));
  EXPECT_EQ(row.text("开户银行"), "工商银行 1234-5678");  // both lines of the system's own writer
  EXPECT_EQ(row.number("开采主矿种"), 10101);
  EXPECT_EQ(row.text("地质报告审批情况"), "第一行\r\n第二行\r\n第三行");
  // The 4 counts the corners only; the 标高 line follows them without its label.
  EXPECT_EQ(row.text("区域坐标"),
            "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
  EXPECT_NEAR(row.number("东经起"), 117.5, 1e-9);
  // The corners span one minute each way, roughly 1.4 km by 1.85 km at this latitude, which gives
  // about 2.6 square kilometres.
  const double area = row.number("矿区面积");
  EXPECT_GT(area, 2.5);  // from the coordinates, not from the file's own line
  EXPECT_LT(area, 3.0);
  // The fee follows from the computed area, so the 99 in the file has no effect on it either.
  EXPECT_DOUBLE_EQ(row.number("采矿权使用费"), *money::CalcUsageFee(area, u"1000"));
  EXPECT_EQ(row.text("许可证号"), "not-a-number");
  EXPECT_EQ(row.date("签发时间"), QDate(2005, 3, 1));
  EXPECT_EQ(row.date("受理日期"), QDate(2005, 6, 1));  // none in the file: today
  EXPECT_EQ(row.number("项目类型"), 10);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

TEST_P(NewRegSubmitTest, RefusedFilesAddNoRow) {
  data.addRight(kNewRegSubmitRegister, 1, "", 10, "金山金矿");
  struct Case {
    QStringList lines;
    forms::SubmitStatus status;
    const char* message;
  };
  const QStringList tail =
      QStringList{"采矿权人=甲"} + coordinateBlock() + QStringList{"矿山名称=金山金矿", "填表人=乙"};
  // Each case gets one step further than the one before: first head line, second head line, mine
  // name, and last a postcode of seven characters for a column that holds six.
  const Case cases[] = {
      {QStringList{"[登记]", "***Veltrane项目内容***"}, forms::SubmitStatus::NotSubmitFile,
       "该文件格式不符合采矿权报盘文件!"},
      {QStringList{"[登记项目]", "***采矿变更登记项目内容***"}, forms::SubmitStatus::WrongKind,
       "该文件格式不符合采矿权报盘文件格式!"},
      {head() + tail, forms::SubmitStatus::DuplicateName, "矿山《金山金矿》在库内已存在！请修改[矿山名称]后再保存。"},
      {head() + QStringList{"矿山名称=新矿", "邮政编码=1000001"}, forms::SubmitStatus::Refused,
       "存记录时发现有非法数据。[邮编]"},
  };
  for (const Case& c : cases) {
    // Messages pile up over the cases, and the check below looks at the first one.
    scripted.messages.shown.clear();
    EXPECT_EQ(registration::Readfile(data.conn(), write(c.lines), context).status, c.status) << c.message;
    EXPECT_EQ(scripted.messages.texts().value(0), QString::fromUtf8(c.message));
    EXPECT_EQ(data.count(kNewRegSubmitRegister), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, NewRegSubmitTest, bothEngines(), engineParamName);

// The line rules, read into a row without storing it.
class NewRegSubmitLinesTest : public ::testing::Test {
 protected:
  db::Record read(const QStringList& body) {
    db::Record row = readValue(casestore::blankRow(data.conn(), kNewRegSubmitRegister));
    // Added only means here that the lines were read to the end.
    EXPECT_EQ(registration::Read_Data01(body, 0, row, context).value, forms::SubmitStatus::Added);
    return row;
  }
  NewRegDatabase data{TestEngine::SQLite};
  registration::SubmitContext context{"1000", {}, QDate(2005, 6, 1), ui::askOver(nullptr)};
  ScriptedMessages::Guard scripted;
};

TEST_F(NewRegSubmitLinesTest, ContinuationLinesBelongToTheLastMultiLineKey) {
  // 审查人 takes no continuation lines, so 续行 goes to 矿石品位, the last key that does. The later 贫矿 then
  // replaces both of its lines.
  db::Record row = read({"***开头", "矿石品位=富矿", "审查人=张三", "***续行", "地质报告审批情况=甲", "矿石品位=贫矿"});
  EXPECT_EQ(row.text("审查人"), "张三");
  EXPECT_EQ(row.text("地质报告审批情况"), "甲");  // a later value replaces the buffer with its lines
  EXPECT_EQ(row.text("矿石品位"), "贫矿");
  row = read({"***开头", "矿石品位=富矿", "审查人=张三", "***续行"});
  // A continuation before any key goes to 地质报告审批情况, with the line break put in front as usual.
  EXPECT_EQ(row.text("地质报告审批情况"), "\r\n开头");
  EXPECT_EQ(row.text("矿石品位"), "富矿\r\n续行");
}

TEST_F(NewRegSubmitLinesTest, CoordinateCountsThatDoNotFit) {
  db::Record row = read({"矿区范围拐点坐标与标高的总行数= 0", "受理日期="});
  EXPECT_EQ(row.text("区域坐标"), "0,");
  EXPECT_EQ(row.date("受理日期"), QDate(2005, 6, 1));

  // With an unreadable count no coordinates are taken, and the XY001 line is passed over.
  row = read({"矿区范围拐点坐标与标高的总行数= x", "XY001=1,117.3000,39.5400", "受理日期=2005年5月2日"});
  EXPECT_TRUE(row.isNull("区域坐标"));
  EXPECT_EQ(row.date("受理日期"), QDate(2005, 5, 2));

  // The count asks for three lines but only two are coordinates, so the next line is used up as
  // the third. Reading goes on after it, with the coordinates emptied and the area 0.
  row = read({"矿区范围拐点坐标与标高的总行数= 3", "XY001=1,117.3000,39.5400", "XY002=标高,850,600,,1",
              "法定代表人=王五", "填表人=赵六", "受理日期=无"});
  EXPECT_EQ(scripted.messages.texts(), QStringList{"坐标数据格式错!"});
  EXPECT_EQ(row.text("区域坐标"), "");
  EXPECT_EQ(row.number("矿区面积"), 0);
  EXPECT_TRUE(row.isNull("法定代表人"));  // taken as a coordinate line and lost
  EXPECT_EQ(row.text("填表人"), "赵六");
  EXPECT_TRUE(row.isNull("受理日期"));  // no date and no default

  // The combined key takes precedence over the separate bank and account lines, even though they
  // come later.
  row = read({"开户银行及帐号=建设银行 888", "开户银行=工商银行", "帐号=1"});
  EXPECT_EQ(row.text("开户银行"), "建设银行 888");
  // The first five characters, 1010金, are no number, so the mineral stays null.
  row = read({"开采矿种=1010金矿", "经济类型=国有"});
  EXPECT_TRUE(row.isNull("开采主矿种"));
  EXPECT_TRUE(row.isNull("经济类型"));

  // Called directly, because read() expects success. The count 40000 is above 32767, the largest
  // signed 16-bit number, and the error comes back in the result for the caller to show.
  row = readValue(casestore::blankRow(data.conn(), kNewRegSubmitRegister));
  const ui::Refusable<forms::SubmitStatus> overflow =
      registration::Read_Data01({"矿区范围拐点坐标与标高的总行数= 40000"}, 0, row, context);
  EXPECT_EQ(overflow.value, forms::SubmitStatus::Failed);
  ASSERT_TRUE(overflow.refusal);
  EXPECT_TRUE(overflow.refusal->text.startsWith("错误代码："));
  EXPECT_EQ(overflow.refusal->icon, ui::MsgIcon::Critical);
}

}  // namespace
