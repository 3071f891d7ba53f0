// The mining licence: its fifteen values from a new, an extension and a transfer case, the refusals
// of a missing case row and of a missing glossary row, and the licence in a PDF file on A3 landscape.
#include "common/core/db/SchemaNames.h"
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

// Prints fixture cases through PrintLicence and reads back either the slots it filled in the
// engine's reportValues or the text of the PDF it wrote. The helper here copies an inclusive range
// of slots, so 1 to 15 compares a whole licence in one assertion. One fixture and its engine serve
// several prints within a test, so each check has to come before the next print overwrites the
// slots. Refusals are checked through the outcome, the scripted messages and the absence of a PDF.
QStringList values(const report::ReportEngine& e, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << e.reportValues[size_t(i)];
  return out;
}

}  // namespace

TEST(DocLicence, FillsTheFifteenValuesOfACase) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_EQ(PrintLicence(f.context, DocFixture::caseOf(kNewTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // The list order is the slot order, starting at slot 1. The values depend on each other: five
  // years and six months from 2004年5月12日 end on 2009年11月12日. Slots 13 to 15 hold the issue date in
  // parts, the year digit by digit and the month and day as numbers.
  EXPECT_EQ(values(f.engine, 1, 15),
            (QStringList{DocFixture::kLicence, "湖北省宏达矿业有限责任公司", "湖北省武汉市洪山区珞喻路100号",
                         "宏达铁矿", "有限责任公司", "伍年\r\n零陆月", "2004年5月12日", "2009年11月12日", "铁矿、铜",
                         "地下开采", "12.50万吨/年", "1.2345平方公里", "二○○四", "五", "十二"}));

  // An extension prints its 生产规模 (a text column) with the mineral's unit.
  ASSERT_EQ(PrintLicence(f.context, DocFixture::caseOf(kExtensionTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // Slots 10 and 12 have no value here and come out as two spaces, not as an empty string; the
  // date parts in slots 13 to 15 are truly empty. The two kinds of blank are not interchangeable
  // in these comparisons.
  EXPECT_EQ(values(f.engine, 6, 12),
            (QStringList{"叁年\r\n壹拾贰月", "2009年11月12日", "2013年11月12日", "铁矿", "  ", "20.00万吨/年", "  "}));
  EXPECT_EQ(values(f.engine, 13, 15), (QStringList{"", "", ""}));  // no 签发时间
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocLicence, ATransferIsMadeOutToTheTransfereeWithTheTransferredLicencesMinerals) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_EQ(
      PrintLicence(f.context, DocFixture::caseOf(kTransferTable, 1, DocFixture::kLicence), ReportOutputMode::BindOnly),
      DocumentOutcome::Done);
  EXPECT_EQ(values(f.engine, 1, 12),
            (QStringList{"4200000460001", "武汉市江城矿业股份有限公司", "武汉市江岸区解放大道8号", "宏达铁矿",
                         "股份有限公司", "壹拾年", "2005年1月1日", "2015年1月1日", "铁矿、铜", "地下开采",
                         "12.50万吨/年", "1.2345平方公里"}));

  // The licence being transferred is passed in; one that is not registered leaves its values blank.
  ASSERT_EQ(PrintLicence(f.context, DocFixture::caseOf(kTransferTable, 1, QStringLiteral("4200009999999")),
                         ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // Minerals, method and scale come from the transferred licence, so they go blank, while the
  // transferee's name in slot 2 is still filled.
  EXPECT_EQ(values(f.engine, 9, 11), (QStringList{"  ", "  ", "  "}));
  EXPECT_EQ(f.engine.reportValues[2], "武汉市江城矿业股份有限公司");
}

TEST(DocLicence, RefusesAMissingCaseRowAndAMissingGlossaryRowWithAMessage) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // This successful print fills the slots first; without it the check for an empty slot 2 after
  // the refusal would prove nothing.
  ASSERT_EQ(PrintLicence(f.context, DocFixture::caseOf(kNewTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);

  const QString pdf = f.pdfPath(QStringLiteral("missing.pdf"));
  EXPECT_EQ(PrintLicence(f.context, DocFixture::caseOf(kNewTable, 77), ReportOutputMode::Direct),
            DocumentOutcome::Refused);
  ASSERT_EQ(guard.messages.texts().size(), 1);
  EXPECT_EQ(guard.messages.texts().first(), "[采矿申请登记]中没有申请序号为77的记录，无法打印！");
  EXPECT_FALSE(QFile::exists(pdf));
  // Nothing of the licence printed before stays behind for the next document.
  EXPECT_EQ(f.engine.reportValues[2], "");

  EXPECT_EQ(PrintLicence(f.context, DocFixture::caseOf(kNewTable, 4), ReportOutputMode::Direct),
            DocumentOutcome::Refused);
  // The message list is cumulative: one text from the missing case row, and now one from the
  // missing glossary row.
  ASSERT_EQ(guard.messages.texts().size(), 2);
  EXPECT_TRUE(guard.messages.texts().last().contains(QStringLiteral("经济类型代码为999")))
      << guard.messages.texts().last().toStdString();
  EXPECT_FALSE(QFile::exists(pdf));

  EXPECT_EQ(PrintLicence(f.context, DocFixture::caseOf(schema::kParameterTable, 1), ReportOutputMode::Direct),
            DocumentOutcome::Refused);
}

TEST(DocLicence, PrintsOnOneA3LandscapeSheet) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  const QString pdf = f.pdfPath(QStringLiteral("licence.pdf"));
  ASSERT_EQ(PrintLicence(f.context, DocFixture::caseOf(kNewTable, 1), ReportOutputMode::Direct), DocumentOutcome::Done);
  EXPECT_EQ(pdfPageCount(pdf), 1);
  // The size is in points: 420 by 297 mm at 72 points to the inch is about 1191 by 842.
  EXPECT_EQ(pdfPageSize(pdf), "1191 x 842");
  const QString text = pdfText(pdf);
  for (const char* expected : {"采 矿 许 可 证", "证号：4200000410001", "湖北省宏达矿业有限责任公司", "宏达铁矿",
                               "铁矿、铜", "12.50万吨/年", "1.2345平方公里", "伍年", "零陆月", "自 2004年5月12日 起",
                               "至 2009年11月12日 止", "发证机关（盖章）", "二○○四 年 五 月 十二 日"})
    EXPECT_TRUE(PdfHas(text, QString::fromUtf8(expected)));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}
