// Pictures of every document layout, printed for the fixture cases into PDF files and turned into
// PNG images with pdftoppm, to look at. Runs only when MRR_SCREENSHOT_DIR names a folder.
#include "common/core/db/SchemaNames.h"
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>

using namespace documents;

// Builds one table of named print calls, then runs it in a loop that points the printer at a new
// PDF, prints, and converts the result to PNG. The entries share one fixture, engine and set of
// texts, so the database change and the engine setting made before the table hold for the later
// prints. The only checks are that each print and conversion succeeds and that no message appears;
// the look of the pages is left to a person.
TEST(DocScreenshot, EveryLayoutAsPictures) {
  const QString folder = qEnvironmentVariable("MRR_SCREENSHOT_DIR");
  // The skip leaves the test here, before any folder is created or the fixture is set up.
  if (folder.isEmpty()) GTEST_SKIP() << "MRR_SCREENSHOT_DIR not set";
  ASSERT_TRUE(QDir().mkpath(folder));
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  f.engine.printHeading = true;
  // The members are filled by position, so the order must follow the declaration of DocumentTexts;
  // two strings swapped here would still compile and print in the wrong places.
  const DocumentTexts texts{
      QStringLiteral("湖北省国土资源厅"), QStringLiteral("鄂土资矿字〔2004〕12号"),
      QStringLiteral("抄送：黄石市国土资源局"), QStringLiteral("2004年5月12日"),
      QStringLiteral("湖北省宏达矿业有限责任公司：\r\n    你单位于2004年3月1日申报的申请资料经审查合格，"
                     "准予领取采矿许可证。请在收到本通知的30日内按《矿产资源开采登记管理办法》"
                     "第九条的规定缴纳采矿权使用费，办理登记手续，领取采矿许可证。\r\n\r\n"
                     "开户银行：\r\n帐    户：\r\n收款单位：\r\n")};
  const auto newCase = DocFixture::caseOf(kNewTable, 1);
  // Case 3 has a short table, so its licence copy stays on the first layout. Giving it a two-line
  // remark makes the picture show the remark's place there too; case 1 covers the continuation
  // layout.
  ASSERT_TRUE(f.registry.execute(
      QStringLiteral("update ") + schema::kRegisterTable + QStringLiteral(" set 备注 = ? where 申请序号 = 3"),
      {QStringLiteral("矿区内的省道两侧各二百米范围内禁止开采。\r\n本证副本随正本一并有效。")}));
  // The lambdas capture by reference and run only in the loop below, after the output file is set.
  // The name becomes the file name of both the PDF and the pictures, so it must be unique.
  const struct {
    const char* name;
    std::function<DocumentOutcome()> print;
  } documents[] = {
      {"01-zone-approval",
       [&] { return PrintZoneApproval(f.context, DocFixture::caseOf(kZoneTable, 1), ReportOutputMode::Direct); }},
      {"02-zone-reply", [&] { return PrintZoneReply(f.context, texts, ReportOutputMode::Direct); }},
      {"03-registration-approval", [&] { return PrintRegApproval(f.context, newCase, ReportOutputMode::Direct); }},
      {"07-grant-notice", [&] { return PrintGrantNotice(f.context, texts, ReportOutputMode::Direct); }},
      {"08-refuse-notice", [&] { return PrintRefuseNotice(f.context, texts, ReportOutputMode::Direct); }},
      {"09-issue-notice", [&] { return PrintIssueNotice(f.context, texts, ReportOutputMode::Direct); }},
      {"10-licence", [&] { return PrintLicence(f.context, newCase, ReportOutputMode::Direct); }},
      {"11-coordinate-list",
       [&] {
         return PrintCoordList(f.context, newCase, QStringLiteral("采矿申请登记矿区范围坐标表"),
                               ReportOutputMode::Direct);
       }},
      {"12-licence-copy",
       [&] { return PrintLicenceCopy(f.context, DocFixture::caseOf(kNewTable, 3), ReportOutputMode::Direct); }},
      {"13-collection-notice",
       [&] {
         // This layout is bound by hand and sent straight to PrintReport. Clearing comes first
         // because the engine still holds the previous document's values, and slots not set here
         // would print them.
         f.engine.clearValues();
         f.engine.reportValues[1] = texts.number;
         f.engine.reportValues[2] = texts.body;
         f.engine.reportValues[3] = QStringLiteral("二○○四年五月十二日");
         f.engine.reportValues[4] = texts.copyTo;
         f.engine.reportValues[10] = texts.head;
         // PrintReport has its own outcome type, so anything other than Done is turned into
         // PrintFailed to suit the loop's check.
         return report::PrintReport(
                    f.reportContext,
                    {QStringLiteral("收费通知单"), printing::PaperA4, printing::Portrait, ReportOutputMode::Direct},
                    nullptr) == report::ReportOutcome::Done
                    ? DocumentOutcome::Done
                    : DocumentOutcome::PrintFailed;
       }},
      {"14-fee-notice", [&] { return PrintFeeNotice(f.context, texts, ReportOutputMode::Direct); }},
      {"15-fee-reminder", [&] { return PrintFeeReminder(f.context, texts, ReportOutputMode::Direct); }},
      {"16-expiry-notice", [&] { return PrintExpiryNotice(f.context, texts, ReportOutputMode::Direct); }},
      {"17-penalty-decision", [&] { return PrintPenaltyDecision(f.context, texts, ReportOutputMode::Direct); }},
      {"18-licence-copy-continued", [&] { return PrintLicenceCopy(f.context, newCase, ReportOutputMode::Direct); }},
      {"20-transfer-reply",
       [&] {
         // The call gets its own copy, so the const texts shared with the other entries cannot be
         // changed by it.
         DocumentTexts t = texts;
         return PrintTransferReply(f.context, DocFixture::caseOf(kTransferTable, 1), t, false,
                                   ReportOutputMode::Direct);
       }},
      {"21-transfer-approval",
       [&] {
         return PrintTransferApproval(f.context, DocFixture::caseOf(kTransferTable, 1), ReportOutputMode::Direct);
       }},
  };
  for (const auto& d : documents) {
    const QString pdf = QDir(folder).filePath(QString::fromUtf8(d.name) + QStringLiteral(".pdf"));
    f.printer->setPdfOutput(pdf);
    // A failed print ends the whole test, since there would be no PDF to convert; a failed
    // conversion below is only recorded and the loop goes on.
    ASSERT_EQ(d.print(), DocumentOutcome::Done) << d.name;
    // The last argument is a name root to which pdftoppm adds the page number and extension, so a
    // document of several pages gives several pictures. A missing pdftoppm makes execute return a
    // negative code, which fails the check.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), pdf,
                                 QDir(folder).filePath(QString::fromUtf8(d.name))}),
              0)
        << d.name;
  }
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}
