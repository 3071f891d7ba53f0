// The registration print dialog: pages and options by the caller's page and case table, the printer
// rules, the notices composed from defaults or from a stored document, the use-fee blanks, and a
// notice saved, found again, previewed and printed to PDF.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbFormat.h"
#include "tests/support/TestConstants.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/Document_print.h"
#include "veltrane/documents/GW_View.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/printing/L_frmPreview.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace documents;

namespace {

/// Prints the preview that opens next into the desk's PDF and closes it.
void printNextPreview() {
  // Call this before the command that opens the preview. That command blocks in the preview's own
  // event loop, and the timer fires inside it.
  QTimer::singleShot(0, [] {
    if (auto* preview = qobject_cast<report::L_frmPreview*>(QApplication::activeModalWidget())) {
      // Print first, then close: reject ends the modal loop and lets the blocked command return to
      // the test.
      preview->printCommand();
      preview->reject();
    } else {
      // No preview is open yet, so the timer is set again and the check repeats on a later turn of
      // the event loop.
      printNextPreview();
    }
  });
}

// Reads the text through the external pdftotext. White space is removed as well, so a phrase
// broken over two printed lines is still found.
QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  p.waitForFinished();
  // Some glyphs come back as Kangxi radicals (⼟ for 土): compare in compatibility form.
  return QString::fromUtf8(p.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC)
      .remove(QRegularExpression(QStringLiteral("\\s")));
}

class PrintDialogTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    // A fatal failure here also keeps the test body from running.
    ASSERT_TRUE(data.folder().copyStaged(QStringLiteral("Pellucor.mdb")));
    request.table = schema::kRegisterTable;
    request.sqxh = 7;
    request.licence = testworld::kOtherRightLicence;
    request.print.holder = QStringLiteral("甲公司");
    // The two dates come in different forms on purpose: this one is already in the printed form,
    // while the issue date has hyphens and must be converted.
    request.print.acceptDate = QStringLiteral("2004年3月5日");
    request.print.issueDate = QStringLiteral("2004-5-6");
    request.docNo1 = QStringLiteral("国土资矿字");
    request.docNo3 = QStringLiteral("国土资费字");
    desk.printer().setPdfOutput(pdf);
  }
  // Without a printer the catalogue is empty although the default name stays PDF, so the name
  // alone does not make a printer available.
  std::unique_ptr<PrintDesk> makeDesk(bool withPrinter) {
    QList<printing::PrinterInfo> printers;
    if (withPrinter) printers.append({QStringLiteral("PDF"), QStringLiteral("PDF"), QString()});
    return std::make_unique<PrintDesk>(
        paperManual, std::make_unique<printing::FixedPrinterCatalog>(printers, QStringLiteral("PDF")));
  }
  bool paperManual = false;
  // Must follow paperManual, which makeDesk uses, and precede the reference desk, which is bound
  // to the object held here.
  std::unique_ptr<PrintDesk> deskHolder = makeDesk(true);
  PrintDesk& desk = *deskHolder;
  QString pdf = data.folder().filePath(QStringLiteral("out.pdf"));
  PrintCaseRequest request;
};

TEST_P(PrintDialogTest, CallerPageChoosesTabAndOption) {
  // ApprovalPage opens the first tab with no option chosen; ApprovalTable opens with the first
  // option set.
  Document_print toolbar(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  EXPECT_EQ(toolbar.SSTab1()->currentIndex(), 0);
  EXPECT_FALSE(toolbar.Option2(0)->isChecked());
  Document_print approval(request, data.conn(), desk, forms::PrintPage::ApprovalTable);
  EXPECT_TRUE(approval.Option2(0)->isChecked());
  Document_print licence(request, data.conn(), desk, forms::PrintPage::Licence);
  EXPECT_EQ(licence.SSTab1()->currentIndex(), 1);
  EXPECT_TRUE(licence.Option1(0)->isChecked());
  // isHidden is asked because the dialog is not shown, and isVisible would then be false for every
  // child. Command6 appears with option 1, Command4 with option 3.
  EXPECT_TRUE(licence.Command6()->isHidden());
  licence.Option1(1)->click();
  EXPECT_FALSE(licence.Command6()->isHidden());
  EXPECT_TRUE(licence.Command4()->isHidden());
  licence.Option1(3)->click();
  EXPECT_FALSE(licence.Command4()->isHidden());
  EXPECT_TRUE(licence.Option1(1)->isChecked());  // two separate groups
  EXPECT_TRUE(scripted.messages.texts().isEmpty());
}

TEST_P(PrintDialogTest, TheAreaSheetOptionOpensTheSheetServiceOnTheCase) {
  // The request has no area sheet callback yet, so the option is offered but disabled.
  Document_print without(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  EXPECT_FALSE(without.Option2(1)->isEnabled());
  QStringList opened;
  request.table = QStringLiteral("采矿注销登记");
  request.oldLicence = testworld::kOtherRightLicence;
  // Joins table, serial and old licence into one text, so a single comparison checks what the
  // service was given.
  request.areaSheet = [&opened](QWidget*, const PrintCaseRequest& r) {
    opened << r.table + QLatin1Char('/') + QString::number(r.sqxh) + QLatin1Char('/') + r.oldLicence;
  };
  Document_print dialog(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  ASSERT_TRUE(dialog.Option2(1)->isEnabled());
  dialog.Option2(1)->click();
  dialog.Command1()->click();
  // The list must hold one element: choosing the option opens nothing, and the button opens the
  // sheet once.
  EXPECT_EQ(opened, QStringList{QStringLiteral("采矿注销登记/7/") + testworld::kOtherRightLicence});
}

TEST_P(PrintDialogTest, CancellationPrintsNoLicenceNorNoticeAndWithoutASystemPrinterNothingIsRefused) {
  request.table = schema::kCancellationTable;
  Document_print cancel(request, data.conn(), desk, forms::PrintPage::ApprovalTable);
  // None of the six licence and notice options applies to a cancellation, but its approval table
  // can still be printed.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(cancel.Option1(i)->isEnabled());
  EXPECT_TRUE(cancel.Command1()->isEnabled());

  request.table = schema::kRegisterTable;
  // The PDF printer is there when the system has none: preview and print stay offered.
  auto none = makeDesk(false);
  Document_print noPrinter(request, data.conn(), *none, forms::PrintPage::ApprovalTable);
  EXPECT_TRUE(scripted.messages.shown.isEmpty()) << scripted.messages.texts().join('|').toStdString();
  EXPECT_TRUE(noPrinter.Command1()->isEnabled());
  EXPECT_TRUE(noPrinter.Command2()->isEnabled());
  EXPECT_TRUE(noPrinter.Command5()->isEnabled());
}

TEST_P(PrintDialogTest, DefaultNoticeNumberSerialAndDate) {
  const QString year = QString::number(QDate::currentDate().year());
  Document_print dialog(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  // Option 2 is the issue notice. Make_Notice composes it into draft(), which the checks below
  // read.
  dialog.Option1(2)->click();
  dialog.Make_Notice();
  EXPECT_EQ(dialog.draft().type, kIssueNoticeType);
  // The year is the current one and not that of the issue date. The 0002 agrees with the last four
  // digits of the licence 1100000510002.
  EXPECT_EQ(dialog.draft().texts.number, "国土资矿字[" + year + "]0002号");
  EXPECT_EQ(dialog.draft().texts.date, QStringLiteral("2004年5月6日"));
  EXPECT_EQ(dialog.draft().texts.copyTo, QStringLiteral("抄送："));
  EXPECT_EQ(dialog.draft().texts.head, kIssueNoticeType);
  EXPECT_TRUE(dialog.draft().texts.body.contains(QStringLiteral("采矿许可证号：1100000510002\r\n")));
  // The request gives no value for this place, so the body keeps an underlined blank to be filled
  // in by hand.
  EXPECT_TRUE(dialog.draft().texts.body.contains(QStringLiteral("区域内的_________资源")));

  request.licence.clear();
  // Neither fallback stops the notice: without a licence the number ends in 0000, and an issue
  // date that cannot be read gives way to today.
  request.print.issueDate = QStringLiteral("不是日期");
  Document_print unlicensed(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  unlicensed.Option1(3)->click();
  unlicensed.Make_Notice();
  EXPECT_EQ(unlicensed.draft().texts.number, "国土资矿字[" + year + "]0000号");
  EXPECT_EQ(unlicensed.draft().texts.date, vb::format(QDate::currentDate(), u"yyyy年m月d日"));
  EXPECT_TRUE(unlicensed.draft().texts.body.startsWith(QStringLiteral("甲公司：\r\n   你单位于2004年3月5日申报")));
}

TEST_P(PrintDialogTest, FeeNoticeBlanksStayInPrintTextsButNeverBecomeTheLicence) {
  request.licence.clear();
  // All print texts are emptied, so whatever request.print holds after Make_Notice was put there
  // by the dialog.
  request.print = {};
  Document_print dialog(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  dialog.Option1(5)->click();
  dialog.Make_Notice();
  EXPECT_TRUE(dialog.draft().texts.body.contains(QStringLiteral("（证号：_____________）")));
  // The fee notice takes its prefix from docNo3; the issue notice above took docNo1.
  EXPECT_TRUE(dialog.draft().texts.number.startsWith(QStringLiteral("国土资费字[")));
  EXPECT_EQ(request.print.holder, QStringLiteral("___________"));
  EXPECT_EQ(request.print.validity, QStringLiteral("_______至________"));
  // The blank for the licence is drawn in the body alone. If it reached the request or the draft,
  // a row of underscores could be stored as a licence number.
  EXPECT_EQ(request.licence, QString());
  EXPECT_EQ(dialog.draft().licence, QString());
  dialog.Option1(3)->click();
  // The holder's blank is still in the request, so the next notice opens with it in place of a
  // name.
  dialog.Make_Notice();
  EXPECT_TRUE(dialog.draft().texts.body.startsWith(QStringLiteral("___________：")));
}

TEST_P(PrintDialogTest, SavedNoticeIsFoundAgainPreviewedAndPrintedToPdf) {
  {
    // This dialog ends with the block, so the next one can learn of the notice from the database
    // and not from anything held in memory.
    Document_print dialog(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
    dialog.Option1(3)->click();
    dialog.Make_Notice();
    DocumentDraft saved = dialog.draft();
    // Body and number are changed from the defaults, so a newly composed notice cannot be mistaken
    // for the stored one.
    saved.texts.body = QStringLiteral("甲公司：\r\n    保存过的准办正文");
    saved.texts.number = QStringLiteral("国土资矿字[2005]0099号");
    ASSERT_TRUE(saveDocument(data.conn(), saved).ok);
  }
  Document_print dialog(request, data.conn(), desk, forms::PrintPage::ApprovalPage);
  dialog.Option1(3)->click();
  // Set up before the click, which does not return until the preview has been closed.
  printNextPreview();
  dialog.Command5_Click();
  // A default number would have the current year and end in 0002, so 2005 and 0099 show that the
  // stored notice was loaded.
  EXPECT_EQ(dialog.draft().texts.number, QStringLiteral("国土资矿字[2005]0099号"));
  EXPECT_TRUE(dialog.Command3(0)->isVisibleTo(&dialog));
  ASSERT_TRUE(QFile::exists(pdf)) << scripted.messages.texts().join('|').toStdString();
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("保存过的准办正文"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("国土资矿字[2005]0099号"))) << text.toStdString();

  // The register browser lists it and previews it again as it was saved.
  QFile::remove(pdf);
  GW_View browser(data.conn(), desk);
  // One row: previewing and printing the stored notice must not have saved a second copy.
  ASSERT_EQ(browser.Flex1()->rowCount(), 1);
  EXPECT_EQ(browser.Flex1()->item(0, GW_View::Licence)->text(), testworld::kOtherRightLicence);
  // The range is row 0, column 1: one selected cell is enough for its row to be ticked.
  browser.Flex1()->setRangeSelected({0, 1, 0, 1}, true);
  browser.toggleSelectedTicks();
  printNextPreview();
  browser.Command2_Click(0);
  ASSERT_TRUE(QFile::exists(pdf)) << scripted.messages.texts().join('|').toStdString();
  EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("保存过的准办正文")));
  // The tick is taken off once the document has been printed, so the count returns to 0.
  EXPECT_EQ(browser.Label2()->text(), QStringLiteral("选中记录数: 0"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintDialogTest, bothEngines(), engineParamName);

}  // namespace
