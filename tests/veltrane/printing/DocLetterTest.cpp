// Letters and notices: the values each one sets, the date in Chinese numerals, the transfer letter
// composed from its case, and every letter in a PDF file with or without its heading.
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/DocumentPrinting.h"
#include "veltrane/printing/documents/LetterFills.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

// The fields are filled by position: head, number, copyTo, date, body. A new order in
// DocumentTexts would mix them up without a compile error, since they are all strings. The body
// has an addressee line, a CR LF and an indented paragraph, the same form the composed transfer
// letter takes.
DocumentTexts sampleTexts() {
  return {QStringLiteral("湖北省国土资源厅"), QStringLiteral("鄂土资矿字〔2004〕12号"),
          QStringLiteral("抄送：黄石市国土资源局"), QStringLiteral("2004年5月12日"),
          QStringLiteral("湖北省宏达矿业有限责任公司：\r\n    你单位报来的申请资料收悉，经审查，现通知如下。")};
}

using Print = DocumentOutcome (*)(DocumentContext&, const DocumentTexts&, ReportOutputMode);

// The two flags tell whether the letter shows the document number and the copy line. Where one is
// false, the tests demand that the text is absent even though sampleTexts supplies it. The layout
// name only labels failures and names the PDF file.
struct Letter {
  const char* layout;
  Print print;
  const char* title;
  bool number, copyTo;
};

// The transfer reply is missing here because its routine also takes a case and a flag and does not
// fit the Print signature; it has tests of its own below. The spaces inside some titles do no
// harm, as PdfHas ignores them.
const Letter kLetters[] = {
    {"划定矿区范围批复", PrintZoneReply, "关于划定矿区范围的批复", true, true},
    {"准予办理Veltrane", PrintGrantNotice, "准 予 办 理 通 知 书", true, true},
    {"不予办理Veltrane", PrintRefuseNotice, "不 予 办 理 通 知 书", true, true},
    {"颁发采矿许可证通知", PrintIssueNotice, "颁发采矿许可证通知", true, true},
    {"缴纳使用费通知", PrintFeeNotice, "缴纳采矿权使用费通知", true, true},
    {"催缴使用费通知", PrintFeeReminder, "缴 费 通 知", false, true},
    {"采矿许可证到期通知", PrintExpiryNotice, "采矿许可证到期通知", false, false},
    {"处罚决定书", PrintPenaltyDecision, "行政处罚决定书", true, false},
};

}  // namespace

TEST(DocLetter, EachLetterSetsItsValues) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  for (const Letter& l : kLetters) {
    // Old values are planted in the two places that some letters do not use. The expiry notice,
    // for one, has to blank both; if it merely left them alone, 旧值 would remain and the checks
    // below would fail.
    f.engine.reportValues[1] = f.engine.reportValues[4] = QStringLiteral("旧值");
    ASSERT_EQ(l.print(f.context, sampleTexts(), ReportOutputMode::BindOnly), DocumentOutcome::Done) << l.layout;
    EXPECT_EQ(f.engine.reportValues[1], l.number ? "鄂土资矿字〔2004〕12号" : "") << l.layout;
    EXPECT_EQ(f.engine.reportValues[2], sampleTexts().body) << l.layout;
    // The year is written digit by digit, while month and day are read as numbers: 12 becomes 十二.
    EXPECT_EQ(f.engine.reportValues[3], "二○○四年五月十二日") << l.layout;
    EXPECT_EQ(f.engine.reportValues[4], l.copyTo ? "抄送：黄石市国土资源局" : "") << l.layout;
    EXPECT_EQ(f.engine.reportValues[10], "湖北省国土资源厅") << l.layout;
  }
}

TEST(DocLetter, ADateThatIsNoDateIsRefused) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  DocumentTexts texts = sampleTexts();
  // An empty text, a date without a year and a thirteenth month: each is refused with one message
  // of its own, hence the count of three below.
  for (const char* date : {"", "五月十二日", "2004年13月1日"}) {
    texts.date = QString::fromUtf8(date);
    EXPECT_EQ(PrintGrantNotice(f.context, texts, ReportOutputMode::BindOnly), DocumentOutcome::Refused) << date;
  }
  ASSERT_EQ(guard.messages.texts().size(), 3);
  // Index 1 belongs to the second date; the message quotes the text as it was entered.
  EXPECT_EQ(guard.messages.texts()[1], "发文日期“五月十二日”不是有效的日期，无法打印！");
  // The form with hyphens is accepted too, and the leading zero of the day disappears: 01 becomes
  // 一.
  texts.date = QStringLiteral("2010-10-01");
  ASSERT_EQ(PrintGrantNotice(f.context, texts, ReportOutputMode::BindOnly), DocumentOutcome::Done);
  EXPECT_EQ(f.engine.reportValues[3], "二○一○年十月一日");
}

TEST(DocLetter, TheTransferLetterIsComposedFromItsCaseUnlessPrepared) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // The counterpart of the fixture's transfer 1: this row has a document number and an issue date
  // but no 受让人, while row 1 has a transferee and lacks the other two.
  ASSERT_TRUE(f.insert(kTransferTable, {{QStringLiteral("申请序号"), 2},
                                        {QStringLiteral("转让申请人"), QStringLiteral("甲公司")},
                                        {QStringLiteral("矿山名称"), QStringLiteral("乙矿")},
                                        {QStringLiteral("审批文号"), QStringLiteral("鄂土资矿转字〔2005〕3号")},
                                        {QStringLiteral("签发时间"), QStringLiteral("2005/02/20")}}));
  DocumentTexts texts;
  // Only the head comes from the caller. The routine writes the number, body, date and copy line
  // it composes back into texts, where the checks read them.
  texts.head = QStringLiteral("湖北省国土资源厅");
  ASSERT_EQ(
      PrintTransferReply(f.context, DocFixture::caseOf(kTransferTable, 1), texts, false, ReportOutputMode::BindOnly),
      DocumentOutcome::Done);
  // Without 审批文号 the number is a form to be completed by hand, with the current year filled in.
  EXPECT_EQ(texts.number, QStringLiteral("Ostrovar矿转字(%1)第  号").arg(QDate::currentDate().year()));
  EXPECT_TRUE(
      texts.body.startsWith(QStringLiteral("湖北省宏达矿业有限责任公司：\r\n    你单位报来的宏达铁矿采矿权转让给"
                                           "武汉市江城矿业股份有限公司申请资料")));
  EXPECT_EQ(texts.date, "    年  月  日");
  // Without 签发时间 the blank date goes to the engine as it is. The other letters refuse a text that
  // is no date, but here it leaves room for a handwritten one.
  EXPECT_EQ(f.engine.reportValues[3], "    年  月  日");
  EXPECT_EQ(texts.copyTo, "抄送：***省国土资源厅");
  EXPECT_EQ(f.engine.reportValues[10], "湖北省国土资源厅");

  // The same texts object is passed again, still holding the results for case 1, so the checks
  // also show that composing replaces them.
  ASSERT_EQ(
      PrintTransferReply(f.context, DocFixture::caseOf(kTransferTable, 2), texts, false, ReportOutputMode::BindOnly),
      DocumentOutcome::Done);
  EXPECT_EQ(texts.number, "鄂土资矿转字〔2005〕3号");
  // The missing transferee becomes a line to write on.
  EXPECT_TRUE(texts.body.contains(QStringLiteral("乙矿采矿权转让给_________________申请资料")));
  EXPECT_EQ(texts.date, "2005年2月20日");
  EXPECT_EQ(f.engine.reportValues[3], "二○○五年二月二十日");

  // Prepared in the editor: printed as they stand.
  texts = sampleTexts();
  // The flag is now true. Case 1 would otherwise supply its own number and body, so finding the
  // sample's values proves that nothing was composed.
  ASSERT_EQ(
      PrintTransferReply(f.context, DocFixture::caseOf(kTransferTable, 1), texts, true, ReportOutputMode::BindOnly),
      DocumentOutcome::Done);
  EXPECT_EQ(texts.number, sampleTexts().number);
  EXPECT_EQ(f.engine.reportValues[2], sampleTexts().body);
}

TEST(DocLetter, EveryLetterPrintsOnOneA4SheetWithItsHeadingWhenAskedFor) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  for (const bool heading : {false, true}) {
    f.engine.printHeading = heading;
    for (const Letter& l : kLetters) {
      // The two rounds use different file names, so a check cannot read the file left by the other
      // round.
      const QString pdf = f.pdfPath(QString::fromUtf8(l.layout) + (heading ? "-head.pdf" : ".pdf"));
      ASSERT_EQ(l.print(f.context, sampleTexts(), ReportOutputMode::Direct), DocumentOutcome::Done) << l.layout;
      EXPECT_EQ(pdfPageCount(pdf), 1) << l.layout;
      // The size is in points; 595 x 842 is A4 upright.
      EXPECT_EQ(pdfPageSize(pdf), "595 x 842") << l.layout;
      const QString text = pdfText(pdf);
      EXPECT_TRUE(PdfHas(text, QString::fromUtf8(l.title))) << l.layout;
      EXPECT_TRUE(PdfHas(text, QStringLiteral("你单位报来的申请资料收悉"))) << l.layout;
      EXPECT_TRUE(PdfHas(text, QStringLiteral("二○○四年五月十二日"))) << l.layout;
      // Comparing the result with the flag checks both directions: the number must appear where
      // the letter has one and must be absent where it has none.
      EXPECT_EQ(bool(PdfHas(text, QStringLiteral("鄂土资矿字〔2004〕12号"))), l.number) << l.layout;
      EXPECT_EQ(bool(PdfHas(text, QStringLiteral("抄送：黄石市国土资源局"))), l.copyTo) << l.layout;
      // The letterhead text is supplied in both rounds, so printHeading alone decides whether it
      // appears.
      EXPECT_EQ(bool(PdfHas(text, QStringLiteral("湖北省国土资源厅"))), heading) << l.layout;
      EXPECT_FALSE(PdfHas(text, QStringLiteral("印章"))) << l.layout;  // marked in the preview only
    }
  }
  // The engine still has printHeading set from the last round. The sample texts go in as
  // unprepared, so the composed copy line with the asterisks has to replace the sample's.
  DocumentTexts texts = sampleTexts();
  const QString pdf = f.pdfPath(QStringLiteral("transfer-reply.pdf"));
  ASSERT_EQ(
      PrintTransferReply(f.context, DocFixture::caseOf(kTransferTable, 1), texts, false, ReportOutputMode::Direct),
      DocumentOutcome::Done);
  EXPECT_EQ(pdfPageCount(pdf), 1);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(PdfHas(text, QStringLiteral("关于采矿权转让的批复")));
  EXPECT_TRUE(PdfHas(text, QStringLiteral("抄送：***省国土资源厅")));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

// The reminder's body names the licence: wherever the number falls on a line, it goes down whole to
// the next rather than break (it once split over two lines), and the text reads back as printed.
TEST(DocLetter, TheReminderNeverBreaksALicenceNumber) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  const QString licence = QStringLiteral("1100000510001");
  // The filler grows by two characters a round, so the number starts after 24, 26 and so on up to
  // 48 characters and meets the end of a line at different points.
  for (int lead = 20; lead <= 44; lead += 2) {
    SCOPED_TRACE(lead);
    DocumentTexts texts = sampleTexts();
    texts.body =
        QString(lead, QChar(u'矿')) + QStringLiteral("许可证【") + licence + QStringLiteral("】的使用费尚未缴纳。");
    const QString pdf = f.pdfPath(QStringLiteral("reminder-%1.pdf").arg(lead));
    ASSERT_EQ(PrintFeeReminder(f.context, texts, ReportOutputMode::Direct), DocumentOutcome::Done);
    // The number and the words after it are looked for as whole pieces; an empty list means that
    // both read back as printed.
    EXPECT_EQ(pdfReadBackFaults(pdf, {licence, QStringLiteral("的使用费尚未缴纳")}), QStringList())
        << pdfTextAndPages(pdf).first.toStdString();
  }
}
