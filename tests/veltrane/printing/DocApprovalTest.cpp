// The three approval tables: their values by case table and the tables in PDF files.
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

// Collects the bound values in the order asked for. A print call has to fill the engine first, and
// the indices must exist in it.
QStringList values(const report::ReportEngine& e, std::initializer_list<int> indices) {
  QStringList out;
  for (int i : indices) out << e.reportValues[size_t(i)];
  return out;
}

}  // namespace

// Binds a new, an extension and a cancellation case one after the other into the same engine. The
// blanks expected for the cancellation therefore also show that nothing is left over from the
// earlier cases.
TEST(DocApproval, TheRegistrationTableFollowsTheCaseTable) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // BindOnly is enough to fill the engine's values, so this test reads them directly and needs no
  // PDF.
  ASSERT_EQ(PrintRegApproval(f.context, DocFixture::caseOf(kNewTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // Captions and values are bound as one string, spacing included. The period from 2004.5.12 to
  // 2009.11.12 is five years and six months, written 伍年零陆月.
  EXPECT_EQ(values(f.engine, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
            (QStringList{"证    号： 4200000410001", "采矿权人：  湖北省宏达矿业有限责任公司",
                         "地    址：  湖北省武汉市洪山区珞喻路100号", "矿山名称：  宏达铁矿",
                         "经济类型：  有限责任公司", "开采方式：  地下开采", "矿区面积：  1.2345平方公里",
                         "开采矿种：  铁矿、铜", "生产规模：  12.50万吨/年",
                         "有效期限：伍年零陆月(2004.5.12～2009.11.12)", "开采深度： 850米至600米标高"}));
  // Values 17 to 19 hold the date in three parts, 20 the table's title and 21 the heading above
  // the licence details.
  EXPECT_EQ(values(f.engine, {12, 13, 14, 15, 17, 18, 19, 20, 21}),
            (QStringList{"王建国", "李明", "赵丽", "陈刚", "2004年", "3月", "1日", "采矿权申请审批责任表",
                         "采矿许可证填写内容"}));

  ASSERT_EQ(PrintRegApproval(f.context, DocFixture::caseOf(kExtensionTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // Without a date the three parts keep their units behind spaces, and a missing name becomes a
  // single space, not an empty string.
  EXPECT_EQ(values(f.engine, {9, 10, 12, 17, 18, 19, 20}),
            (QStringList{"生产规模：  20.00万吨/年", "有效期限：叁年壹拾贰月(2009.11.12～2013.11.12)", " ", "     年",
                         "  月", "  日", "采矿权延续审批责任表"}));

  ASSERT_EQ(PrintRegApproval(f.context, DocFixture::caseOf(kCancellationTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // Empty fields keep their captions. A cancellation also changes the heading in 21, which now
  // speaks of the original licence.
  EXPECT_EQ(values(f.engine, {1, 5, 8, 10, 11, 20, 21}),
            (QStringList{"证    号： ", "经济类型：  ", "开采矿种：  ", "有效期限：", "开采深度：",
                         "采矿权注销审批责任表", "原采矿许可证填写内容"}));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocApproval, DelineationAndTransferTables) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_EQ(PrintZoneApproval(f.context, DocFixture::caseOf(kZoneTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // The opinion is indented by four spaces, and the names not yet entered are single spaces.
  EXPECT_EQ(values(f.engine, {1, 2, 3, 4, 5, 6, 7, 8}),
            (QStringList{"申 请 人： 黄石市矿产开发公司", "矿区名称： 黄石龙角山矿区", "受理时间： 2004年06月03日",
                         "    范围清楚，同意划定。", "王建国", " ", " ", " "}));

  ASSERT_EQ(PrintTransferApproval(f.context, DocFixture::caseOf(kTransferTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // Unlike the delineation table, blanks here are empty strings. The opinion follows its caption
  // after a line break, and the approval number keeps its gaps.
  EXPECT_EQ(values(f.engine, {1, 4, 5, 6, 7, 8, 9, 10}),
            (QStringList{"", "", "受理时间：2004年12月01日", "审批文号：Ostrovar矿转字(   )第   号",
                         "转让申请人：湖北省宏达矿业有限责任公司", "矿山名称：宏达铁矿",
                         "受让人：武汉市江城矿业股份有限公司", "审查意见：\r\n转让双方资料齐全，同意转让。"}));
}

// The screens keep the name typed beside "审核：" in 复核 and the one beside "复核：" in 审核; each sheet
// prints a name beside the caption the clerk typed it beside.
TEST(DocApproval, ReviewersArePrintedBesideTheirScreenCaptions) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // Two different names go into the same record of each table, so a sheet that swapped them would
  // be noticed. The name stored in 复核 is expected behind 审核人, and the one in 审核 behind 复核人.
  for (const QString& table : {kNewTable, kZoneTable, kTransferTable}) {
    ASSERT_TRUE(f.registry
                    .execute(QStringLiteral("update ") + table + QStringLiteral(" set 复核=?, 审核=? where 申请序号=1"),
                             {QStringLiteral("陈科长"), QStringLiteral("刘处长")})
                    .ok)
        << table.toStdString();
    // The path is asked for before printing, and the sheet is read back from it afterwards.
    const QString pdf = f.pdfPath(table + QStringLiteral(".pdf"));
    const DocumentCase c = DocFixture::caseOf(table, 1);
    const DocumentOutcome printed = table == kZoneTable ? PrintZoneApproval(f.context, c, ReportOutputMode::Direct)
                                    : table == kTransferTable
                                        ? PrintTransferApproval(f.context, c, ReportOutputMode::Direct)
                                        : PrintRegApproval(f.context, c, ReportOutputMode::Direct);
    ASSERT_EQ(printed, DocumentOutcome::Done) << table.toStdString();
    // Checks the printed page and not the bound values, so the captions of the sheet itself are
    // covered as well.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(PdfHas(text, QStringLiteral("审核人：陈科长"))) << table.toStdString();
    EXPECT_TRUE(PdfHas(text, QStringLiteral("复核人：刘处长"))) << table.toStdString();
  }
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocApproval, EachTablePrintsOnOneA4Sheet) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // The print calls are wrapped in functions so that they run only in the loop below, after the
  // PDF's path has been asked for. The expected texts mix titles, captions and values, as a page
  // could print its captions and still lose the data.
  const struct {
    const char* name;
    std::function<DocumentOutcome()> print;
    QStringList expected;
  } tables[] = {
      {"reg",
       [&] { return PrintRegApproval(f.context, DocFixture::caseOf(kNewTable, 1), ReportOutputMode::Direct); },
       {"采矿权申请审批责任表", "受理日期：2004年3月1日", "证    号： 4200000410001", "审查意见：",
        "申请资料齐全，矿区范围无重叠，同意登记。", "审查人：陈刚", "签发人：王建国"}},
      {"change",
       [&] { return PrintRegApproval(f.context, DocFixture::caseOf(kChangeTable, 2), ReportOutputMode::Direct); },
       {"采矿权变更审批责任表", "号： 4200000420001", "矿山名称：  宏达铁矿", "变更资料齐全，同意变更。"}},
      {"zone",
       [&] { return PrintZoneApproval(f.context, DocFixture::caseOf(kZoneTable, 1), ReportOutputMode::Direct); },
       {"划定矿区范围审批责任表", "矿区名称： 黄石龙角山矿区", "范围清楚，同意划定。", "签发人：王建国"}},
      {"transfer",
       [&] {
         return PrintTransferApproval(f.context, DocFixture::caseOf(kTransferTable, 1), ReportOutputMode::Direct);
       },
       {"采矿权转让审批责任表", "审批文号：Ostrovar矿转字(   )第   号", "受让人：武汉市江城矿业股份有限公司",
        "转让双方资料齐全，同意转让。", "审核人："}},
  };
  // The PDF is named after the table, so one table's page cannot be mistaken for another's.
  for (const auto& t : tables) {
    const QString pdf = f.pdfPath(QString::fromUtf8(t.name) + QStringLiteral(".pdf"));
    ASSERT_EQ(t.print(), DocumentOutcome::Done) << t.name;
    EXPECT_EQ(pdfPageCount(pdf), 1) << t.name;
    // 595 x 842 points is A4 in portrait.
    EXPECT_EQ(pdfPageSize(pdf), "595 x 842") << t.name;
    const QString text = pdfText(pdf);
    for (const QString& e : t.expected) EXPECT_TRUE(PdfHas(text, e)) << t.name;
  }
  // A case row that no longer exists prints nothing.
  EXPECT_EQ(PrintTransferApproval(f.context, DocFixture::caseOf(kTransferTable, 9), ReportOutputMode::Direct),
            DocumentOutcome::Refused);
  // Record 9 is in neither table: each call is refused and reports its own table and number.
  EXPECT_EQ(PrintZoneApproval(f.context, DocFixture::caseOf(kZoneTable, 9), ReportOutputMode::Direct),
            DocumentOutcome::Refused);
  // The list is compared as a whole and in order, so it also shows that the four successful prints
  // above raised no message.
  EXPECT_EQ(guard.messages.texts(), (QStringList{"[采矿转让登记]中没有申请序号为9的记录，无法打印！",
                                                 "[划定矿区范围]中没有申请序号为9的记录，无法打印！"}));
}
