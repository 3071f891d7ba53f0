// The delineation print choice: 编 辑 shown with the letter only, and the approval letter and the
// responsibility sheet printed to PDF, the default letter with its joined lines.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "support/PdfText.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/PreArea_Print.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

namespace preareabox = registration::preareabox;

// Drives the print dialog by its buttons and judges the result by the PDF it leaves behind. SetUp
// stores the row with serial 7, sends the desk's printer output to one path, and builds a request
// whose letter text comes from set_data. Each test then opens a dialog on that request, chooses a
// document through Option1 and prints with Command1_Click. The existence of the file shows whether
// anything was printed, and its extracted text shows what.
class PreAreaPrintTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this line the
    // steps below would still run.
    if (IsSkipped()) return;
    ASSERT_TRUE(data.folder().copyStaged(QStringLiteral("Pellucor.mdb")));
    desk.printer().setPdfOutput(pdf);
    // The serial has to match request.sqxh below; serials 0 and 8 must stay without a row for the
    // refusal test.
    data.insert("划定矿区范围", {{"申请序号", 7},
                                 {"申请人", "华北矿业公司"},
                                 {"矿区名称", "金山矿区"},
                                 {"受理日期", QDate(2005, 2, 1)},
                                 {"签发时间", QDate(2005, 3, 1)}});
    registration::PreAreaTexts t;
    t.sp[preareabox::kReviewApplicant] = "华北矿业公司";
    t.p1[preareabox::kGeologicalReserves] = "一百\r\n万吨";
    request.sqxh = 7;
    request.issueDate = "2005-3-1";
    request.docNo2 = "国土资划";
    request.letter = registration::set_data(t, "");
  }

  bool paperManual = false;
  documents::PrintDesk desk{paperManual, std::make_unique<printing::FixedPrinterCatalog>(
                                             QList<printing::PrinterInfo>{{"PDF", "PDF", QString()}}, "PDF")};
  QString pdf = data.folder().filePath(QStringLiteral("zone.pdf"));
  registration::ZonePrintRequest request;
};

TEST_P(PreAreaPrintTest, TheLetterAndTheSheetArePrinted) {
  registration::PreArea_Print dialog(request, data.conn(), desk);
  // With Direct the PDF is already written when Command1_Click returns, so the file can be tested
  // on the next line.
  dialog.setOutputMode(report::ReportOutputMode::Direct);
  EXPECT_TRUE(dialog.Command2()->isHidden());
  EXPECT_FALSE(dialog.Option1(3)->isEnabled());  // no map sheet without its window

  // Nothing chosen: nothing printed.
  dialog.Command1_Click(0);
  EXPECT_FALSE(QFile::exists(pdf));

  dialog.Option1(1)->click();
  EXPECT_FALSE(dialog.Command2()->isHidden());
  dialog.Command1_Click(0);
  ASSERT_TRUE(QFile::exists(pdf)) << scripted.messages.texts().join('\n').toStdString();
  const QString letter = pdfTextJoined(pdf);
  // The year is taken from the clock, not from the issue date in 2005. The request sets no running
  // number, and the letter then shows 0000.
  EXPECT_TRUE(letter.contains("国土资划[" + QString::number(QDate::currentDate().year()) + "]0000号"));
  EXPECT_TRUE(letter.contains("华北矿业公司:"));  // full-width colon in compatibility form
  // The fixture's reserves text has a CR LF after 一百; the letter must run it together behind its
  // 地质储量 label.
  EXPECT_TRUE(letter.contains("地质储量一百万吨"));
  EXPECT_EQ(dialog.draft().texts.date, "2005年3月1日");
  EXPECT_EQ(dialog.draft().texts.copyTo, "抄送：");

  // Without this removal the letter's file would satisfy the existence check for the sheet.
  QFile::remove(pdf);
  dialog.Option1(0)->click();
  EXPECT_TRUE(dialog.Command2()->isHidden());
  dialog.Command1_Click(0);
  ASSERT_TRUE(QFile::exists(pdf)) << scripted.messages.texts().join('\n').toStdString();
  // The letter texts name no zone, so this name can only come from the stored row 7.
  EXPECT_TRUE(pdfTextJoined(pdf).contains("金山矿区"));
}

TEST_P(PreAreaPrintTest, ALongDefaultLetterContinuesOnASecondSheetWithNothingCut) {
  registration::PreAreaTexts t;
  t.sp[preareabox::kReviewApplicant] = "华北矿业公司";
  QString reserves;
  // Clauses 1 to 9 have 15 characters and 10 to 40 have 16, so the loop gives 9 * 15 + 31 * 16 =
  // 631 characters, enough to push the letter past one sheet.
  for (int i = 1; i <= 40; ++i) reserves += QStringLiteral("第%1号矿体矿石量一百二十万吨，").arg(i);
  t.p1[preareabox::kGeologicalReserves] = reserves + QStringLiteral("储量到此为止");
  t.p1[preareabox::kMineableReserves] = QStringLiteral("可采储量九十万吨");
  request.letter = registration::set_data(t, "");
  registration::PreArea_Print dialog(request, data.conn(), desk);
  dialog.setOutputMode(report::ReportOutputMode::Direct);
  dialog.Option1(1)->click();
  dialog.Command1_Click(0);
  ASSERT_TRUE(QFile::exists(pdf)) << scripted.messages.texts().join('\n').toStdString();
  ASSERT_EQ(pdfPages(pdf), 2);
  const QString all = pdfTextJoined(pdf);
  const QString body = dialog.draft().texts.body;
  // The PDF text comes back in compatibility form, so the body is normalized too, for example ， to
  // a plain comma. Normalizing first also turns a full-width space into an ordinary one, which \s
  // then removes.
  EXPECT_TRUE(all.contains(body.normalized(QString::NormalizationForm_KC).remove(QRegularExpression("\\s"))))
      << all.toStdString();
  const QString second = pdfTextJoined(pdf, 2);
  EXPECT_TRUE(second.contains("附件:划定矿区范围坐标表")) << second.toStdString();  // the last line
  EXPECT_TRUE(second.contains("二○○五年三月一日"));                                 // the date follows it
  EXPECT_FALSE(second.contains("关于划定矿区范围的批复"));                          // the title stays on sheet 1
  EXPECT_TRUE(pdfTextJoined(pdf, 1).contains("关于划定矿区范围的批复"));
}

// After 办理完成 the list stands on its new entry: no document of that non-case is printed blank.
TEST_P(PreAreaPrintTest, ACaseThatIsNotStoredIsRefusedByEveryDocument) {
  for (const qint32 serial : {0, 8}) {
    SCOPED_TRACE(serial);
    request.sqxh = serial;
    bool sheetOpened = false;
    // Without this callback option 3 is disabled, and click() on a disabled button does nothing,
    // so the loop would test option 2 twice.
    request.areaSheet = [&sheetOpened](QWidget*) { sheetOpened = true; };
    registration::PreArea_Print dialog(request, data.conn(), desk);
    dialog.setOutputMode(report::ReportOutputMode::Direct);
    const QString refusal = QStringLiteral("[划定矿区范围]中没有申请序号为%1的记录，无法打印！").arg(serial);
    for (int option = 0; option < 4; ++option) {
      SCOPED_TRACE(option);
      dialog.Option1(option)->click();
      // Cleared after the option is chosen, so that the comparison below sees the messages of the
      // print click alone.
      scripted.messages.shown.clear();
      dialog.Command1_Click(0);
      EXPECT_EQ(scripted.messages.texts(), QStringList{refusal});
      EXPECT_FALSE(QFile::exists(pdf));
    }
    // The loop ends on option 3, while 编 辑 belongs to the letter, so the letter is chosen again.
    dialog.Option1(1)->click();
    scripted.messages.shown.clear();
    dialog.Command2_Click();  // 编 辑 opens no letter of it either
    EXPECT_EQ(scripted.messages.texts(), QStringList{refusal});
    EXPECT_FALSE(sheetOpened);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PreAreaPrintTest, bothEngines(), engineParamName);

}  // namespace
