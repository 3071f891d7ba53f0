// The cancellation application: its submission file, its field table and its checks.
#include "support/RegisterTest.h"
#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/CheckCases.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "support/Reads.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/finish/FinishChecks.h"
#include "veltrane/registration/finish/FinishFields.h"
#include "veltrane/registration/finish/FinishSubmit.h"

namespace {

namespace approvalbox = registration::approvalbox;
namespace finishbox = registration::finishbox;

// Covers the cancellation from file to checks. The tests on this fixture write a submission file,
// import it with readFinishFile and compare the stored row on both engines. The field table test
// looks up columns by file key and by box, and the two check tests change passing texts and
// compare the outcome; these need no database. The import and the checks take their day as an
// argument, so results do not depend on the clock.
class FinishSubmitTest : public testworld::RegisterTest {
 protected:
  // Returns the path so that the call can stand directly in the arguments of readFinishFile; each
  // call overwrites the former file.
  QString write(const QStringList& lines) {
    const QString path = data.folder().filePath(QStringLiteral("zTempz.txt"));
    EXPECT_TRUE(TextFile::writeLines(path, lines).ok());
    return path;
  }
  // Reports a failure unless exactly one row has the serial, and gives an empty record when there
  // is none.
  db::Record stored(qint32 serial) {
    const db::Recordset rows = readRows(data.conn().query("select * from 采矿注销登记 where 申请序号=?", {serial}));
    EXPECT_EQ(rows.rowCount(), 1);
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
};

TEST_P(FinishSubmitTest, ACancellationFileBecomesAPendingCancellation) {
  data.insert(schema::kCancellationTable, {{"申请序号", 7}, {"项目类型", 1090}});
  // One file gathers the odd forms the reader must accept: blanks around the opening line and the
  // equals sign, a value with a second equals sign, continuation lines before any key and after a
  // single-line key, an empty continuation line, and a key given twice.
  const QString path =
      write({" [登记项目] ", "***采矿注销登记项目内容***", "***续在最前", "采矿权人 = 华北矿业公司",
             "电话号码=010=1234", "矿山名称=金山金矿", "***接在注销原因", "申请注销采矿许可证证号=11000005100019",
             "原采矿权有效期起=2003/05", "保有储量=一百万吨", "***其中", "***", "备注=旧", "备注=新",
             "XY001=1,117.3,39.5", "审批文号=国土[2003]5号", "法定代表人="});
  const forms::SubmitOutcome read = registration::readFinishFile(data.conn(), path, QDate(2008, 6, 1));
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  EXPECT_EQ(read.serial, 8);
  const db::Record row = stored(read.serial);
  EXPECT_EQ(db::FieldText(row, "申请人"), "华北矿业公司");
  // Only the first equals sign divides key from value, so the second stays in the number.
  EXPECT_EQ(db::FieldText(row, "电话"), "010=1234");
  // The file gives 14 characters and 13 are kept. The same cut number goes into both licence
  // columns, since the cancellation concerns the licence it names.
  EXPECT_EQ(db::FieldText(row, "原许可证号"), "1100000510001");
  EXPECT_EQ(db::FieldText(row, "许可证号"), "1100000510001");
  // A date of year and month only is stored as the first day of that month.
  EXPECT_EQ(row.date("原有效期起"), QDate(2003, 5, 1));
  // Both continuation lines end up here: the one before any key, and the one after 矿山名称, because a
  // single-line key does not change where they go.
  EXPECT_EQ(db::FieldText(row, "注销原因"), "\r\n续在最前\r\n接在注销原因");
  // The bare *** adds an empty line, which is why the text ends in a line break.
  EXPECT_EQ(db::FieldText(row, "保有储量"), "一百万吨\r\n其中\r\n");
  // Of two lines with the same key the later one wins; the values are not joined.
  EXPECT_EQ(db::FieldText(row, "备注"), "新");
  EXPECT_EQ(db::FieldText(row, "批准文号"), "国土[2003]5号");
  EXPECT_TRUE(row.isNull("补偿费交纳情况"));
  EXPECT_EQ(row.date("受理日期"), QDate(2008, 6, 1));
  // The new row is pending with 90, unlike the finished one above with 1090.
  EXPECT_EQ(row.number("项目类型"), 90);
  EXPECT_TRUE(row.isNull("项目档案号"));
}

TEST_P(FinishSubmitTest, OtherFilesAreRefusedAndStoreNothing) {
  struct Case {
    QStringList lines;
    forms::SubmitStatus status;
    QString message;
  };
  // The first file fails on its opening line though its title is right; the second opens correctly
  // but carries the title of a change application.
  const Case cases[] = {
      {{"[其它]", "***采矿注销登记项目内容***"}, forms::SubmitStatus::NotSubmitFile, "该文件格式不符合采矿权报盘文件!"},
      {{"[登记项目]", "***采矿变更登记项目内容***"},
       forms::SubmitStatus::WrongKind,
       "该文件格式不符合采矿权报盘文件格式!"},
  };
  for (const Case& c : cases) {
    scripted.messages.shown.clear();
    EXPECT_EQ(registration::readFinishFile(data.conn(), write(c.lines), QDate(2008, 6, 1)).status, c.status);
    EXPECT_EQ(scripted.messages.texts(), QStringList{c.message});
  }
  // Counted after both files, so neither refusal may leave a row behind.
  EXPECT_EQ(data.count(schema::kCancellationTable), 0);
}

TEST_P(FinishSubmitTest, AnEmptyFileGivesARowWithItsDefaultsOnly) {
  // The two heading lines alone make a valid file. In an empty table the serial starts at 1, and
  // the columns without a value in the file stay NULL.
  const forms::SubmitOutcome read =
      registration::readFinishFile(data.conn(), write({"[登记项目]", "***采矿注销登记项目内容***"}), QDate(2008, 6, 1));
  ASSERT_EQ(read.status, forms::SubmitStatus::Added);
  EXPECT_EQ(read.serial, 1);
  const db::Record row = stored(1);
  EXPECT_TRUE(row.isNull("申请人"));
  EXPECT_TRUE(row.isNull("原许可证号"));
  EXPECT_EQ(row.number("项目类型"), 90);
}

// Only the file tests are repeated for the engines; the tests below are plain TEST cases and run
// once.
INSTANTIATE_TEST_SUITE_P(Engines, FinishSubmitTest, bothEngines(), engineParamName);

TEST(FinishFieldsTest, TheTableNamesTheCancellationColumnsAndKeys) {
  const forms::FieldTable& fields = registration::finishFields();
  EXPECT_EQ(fields.table(), schema::kCancellationTable);
  // The key in the file and the column differ, 审批文号 against 批准文号, so a lookup has to go through
  // the table.
  EXPECT_EQ(fields.bySubmitKey("审批文号")->column, "批准文号");
  EXPECT_EQ(fields.bySubmitKey("资源补偿费交纳情况")->submitForm, forms::SubmitForm::MultiLine);
  // The acceptance date is no key of the file; an import takes it from the day passed to
  // readFinishFile.
  EXPECT_EQ(fields.bySubmitKey("受理日期"), nullptr);
  EXPECT_EQ(fields.toolTip(registration::kZxArray, finishbox::kMineName), "矿区名称");
  EXPECT_EQ(fields.toolTip("SPdata", approvalbox::kValidPeriod), "许可证有效期限");
  EXPECT_EQ(fields.find("SPdata", approvalbox::kRechecker)->column, "复核");  // the box captioned 审核 holds 复核
  EXPECT_EQ(fields.find("SPdata", approvalbox::kAcceptanceDate)->page, registration::kFinishApproval);
}

// The texts of an application that passes both checks, changed by a case.
registration::FinishTexts passing() {
  // Acceptance, issue and the clock of the Check01 test all fall on 1 May 2008, so moving one of
  // them by a day is enough to reach a limit. The former validity is given as year and month only,
  // which must pass.
  registration::FinishTexts t;
  t.zx[finishbox::kApplicant] = "华北矿业公司";
  t.zx[finishbox::kMineName] = "金山金矿";
  t.zx[finishbox::kFormerLicence] = testworld::kRightLicence;
  t.zx[finishbox::kValidFrom] = "2003/05";
  t.zx[finishbox::kValidTo] = "2013/05";
  testworld::fillApproval(t.sp,
                          {"张三", "2008/05/01", testworld::kRightLicence, "2008", "5", "1", "2003/05", "2013/05", ""});
  return t;
}

TEST(FinishChecksTest, Check01) {
  const QDateTime now(QDate(2008, 5, 1), QTime(12, 0));
  struct Case {
    const char* name;
    std::function<void(registration::FinishTexts&)> change;
    // Whether the former licence was found in the register. It is passed to the check, so no
    // database is needed.
    bool found;
    QString message;  // "" passes
    // The page of the refusal: 0 for a licence not in the register, 1 for the former validity, 2
    // for the approval dates.
    int tab;
    bool warns;
  };
  // The not registered case leaves the texts as they are, so found alone causes the refusal. Among
  // the dates, 1899/12 is too early, 2013/13 has no such month, and the days 45 and 3a are no
  // days.
  const Case cases[] = {
      {"passes", [](registration::FinishTexts&) {}, true, "", 0, false},
      {"not registered", [](registration::FinishTexts&) {}, false, "[原许可证号]在登记库内不存在!", 0, false},
      {"validity year 1900", [](registration::FinishTexts& t) { t.zx[finishbox::kValidFrom] = "1899/12"; }, true,
       "[采矿权有效期起]格式不正确或数值越界!", 1, false},
      {"validity month 13", [](registration::FinishTexts& t) { t.zx[finishbox::kValidTo] = "2013/13"; }, true,
       "[采矿权有效期止]格式不正确或数值越界!", 1, false},
      {"issue day 45", [](registration::FinishTexts& t) { t.sp[approvalbox::kIssueDay] = "45"; }, true,
       "[签发日期]格式不正确或数值越界!", 2, false},
      {"issue day 3a", [](registration::FinishTexts& t) { t.sp[approvalbox::kIssueDay] = "3a"; }, true,
       "[签发日期]格式不正确或数值越界!", 2, false},
      {"issued before accepted",
       [](registration::FinishTexts& t) { t.sp[approvalbox::kAcceptanceDate] = "2008/05/02"; }, true,
       "签发日期小于受理日期！", 2, false},
      {"no acceptance date", [](registration::FinishTexts& t) { t.sp[approvalbox::kAcceptanceDate] = ""; }, true, "", 0,
       false},
      // Year and month alone are the first of that month.
      {"year and month only", [](registration::FinishTexts& t) { t.sp[approvalbox::kIssueDay] = ""; }, true, "", 0,
       false},
      {"year and month before accepted",
       [](registration::FinishTexts& t) {
         // Without a day the issue date counts as 1 May 2008, one day before this acceptance date.
         t.sp[approvalbox::kAcceptanceDate] = "2008/05/02";
         t.sp[approvalbox::kIssueDay] = "";
       },
       true, "签发日期小于受理日期！", 2, false},
      {"month 13 without a day",
       [](registration::FinishTexts& t) {
         // Leaving out the day does not switch the check off: the month must still exist.
         t.sp[approvalbox::kIssueMonth] = "13";
         t.sp[approvalbox::kIssueDay] = "";
       },
       true, "[签发日期]格式不正确或数值越界!", 2, false},
      {"no issue date",
       [](registration::FinishTexts& t) {
         // Check01 lets a wholly empty issue date pass, because the application may be saved
         // before it is signed; Check02 is the one that demands it.
         t.sp[approvalbox::kIssueYear] = t.sp[approvalbox::kIssueMonth] = t.sp[approvalbox::kIssueDay] = "";
       },
       true, "", 0, false},
      {"181 days later",
       [](registration::FinishTexts& t) {
         // From 1 May to 30 October 2008 is 182 days, over the limit of 180. The outcome stays ok
         // and carries a warning.
         t.sp[approvalbox::kIssueYear] = "2008";
         t.sp[approvalbox::kIssueMonth] = "10";
         t.sp[approvalbox::kIssueDay] = "30";
       },
       true, "", 0, true},
      {"180 days later",
       [](registration::FinishTexts& t) {
         // 28 October 2008 is exactly 180 days after 1 May, and the limit itself does not warn.
         t.sp[approvalbox::kIssueYear] = "2008";
         t.sp[approvalbox::kIssueMonth] = "10";
         t.sp[approvalbox::kIssueDay] = "28";
       },
       true, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New texts for every case, so a change made by one cannot reach the next.
    registration::FinishTexts t = passing();
    c.change(t);
    const registration::CheckOutcome outcome = registration::finishchecks::Check01(t, c.found, now);
    EXPECT_EQ(outcome.ok(), c.message.isEmpty());
    if (!outcome.ok()) {
      EXPECT_EQ(outcome.failure->message.text, c.message);
      EXPECT_EQ(outcome.failure->tab, c.tab);
    }
    // Compared for refused cases too: none of them may bring a warning along with its failure.
    EXPECT_EQ(!outcome.warnings.isEmpty(), c.warns);
  }
}

TEST(FinishChecksTest, Check02) {
  struct Case {
    const char* name;
    std::function<void(registration::FinishTexts&)> change;
    QString message;  // "" passes
  };
  // Blanks alone count as missing. The validity end is required here, whereas the extension's
  // Check02 lets it stay empty.
  const Case cases[] = {
      {"passes", [](registration::FinishTexts&) {}, ""},
      {"holder blank", [](registration::FinishTexts& t) { t.zx[finishbox::kApplicant] = "  "; },
       "[采矿权人]栏必须填写!"},
      {"mine name", [](registration::FinishTexts& t) { t.zx[finishbox::kMineName] = ""; }, "[矿区名称]栏必须填写!"},
      {"signer", [](registration::FinishTexts& t) { t.sp[approvalbox::kIssuer] = ""; }, "[签发]栏必须填写!"},
      {"validity end", [](registration::FinishTexts& t) { t.sp[approvalbox::kValidTo] = ""; },
       "[许可证有效期]栏必须填写!"},
      {"issue date over the signer",
       [](registration::FinishTexts& t) {
         // Signer and issue date are both emptied, and the message names the date, so it is asked
         // for first. The signer case above empties the signer alone to reach its own message.
         t.sp[approvalbox::kIssuer] = t.sp[approvalbox::kIssueYear] = t.sp[approvalbox::kIssueMonth] =
             t.sp[approvalbox::kIssueDay] = "";
       },
       "[签发日期]栏必须填写!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    registration::FinishTexts t = passing();
    c.change(t);
    // Unlike Check01 this takes only the texts, as it asks whether boxes are filled and needs
    // neither the register nor the day.
    const registration::CheckOutcome outcome = registration::finishchecks::Check02(t);
    EXPECT_EQ(outcome.ok(), c.message.isEmpty());
    if (!outcome.ok()) {
      EXPECT_EQ(outcome.failure->message.text, c.message);
    }
  }
}

}  // namespace
