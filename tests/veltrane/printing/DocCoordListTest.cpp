// The coordinate list: its rows and headings, the area of an extension case, a delineation's name,
// and lists of several pages, one of them longer than the value list, in PDF files.
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {

const QString kTitle = QStringLiteral("采矿申请登记矿区范围坐标表");

/// List row r (from 1) as the engine holds it.
QString row(const report::ReportEngine& e, int r) {
  // Rows are numbered on from listBase. Those whose index reaches kValueCount are held in
  // extraListValues, starting at its element 0. A row past both stores reads as an empty string,
  // so a wrong row number shows up as a failed comparison and not as an access out of range.
  const int index = e.listBase + r;
  if (index < report::kValueCount) return e.reportValues[size_t(index)];
  const size_t extra = size_t(index - report::kValueCount);
  return extra < e.extraListValues.size() ? e.extraListValues[extra] : QString();
}

}  // namespace

TEST(DocCoordList, RowsAndHeadingsOfASmallGeographicArea) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kNewTable, 3), kTitle, ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  const report::ReportEngine& e = f.engine;
  EXPECT_EQ(e.reportValues[1], "金山金矿");
  EXPECT_EQ(e.reportValues[2], kTitle);
  EXPECT_EQ(e.reportValues[3], "点号  经度  纬度");
  EXPECT_EQ(e.reportValues[4], "");
  EXPECT_EQ(e.reportValues[5], "");
  // One label row, four points, the elevation row and an empty row that closes the block: a block
  // takes its point count plus three.
  EXPECT_EQ(e.listCount, 7);
  EXPECT_EQ(row(e, 1), "主矿体");
  // The fixture stores 112.3045 and 35.0508. The digits after the point are two of minutes and two
  // of seconds, so they read 30′45″ and 05′08″, printed without leading zeros.
  EXPECT_EQ(row(e, 2), "1,112°30′45″,35°5′8″");
  EXPECT_EQ(row(e, 5), "4,112°30′45″,35°4′0″");
  EXPECT_EQ(row(e, 6), "标高：从300米至100米");
  EXPECT_EQ(row(e, 7), "");
  EXPECT_EQ(e.pageCount, 1);
}

TEST(DocCoordList, AnExtensionListsTheRegisteredAreaAndADelineationItsName) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // The extension row has no coordinates. Its 原许可证号 is the licence of right 1, whose two blocks
  // are listed instead.
  ASSERT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kExtensionTable, 1), kTitle, ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.listCount, 81);  // 40 + 3 and 35 + 3 rows
  // The first block fills rows 1 to 43, so the second one's label stands in row 44.
  EXPECT_EQ(row(f.engine, 44), "2号矿体");
  EXPECT_EQ(f.engine.reportValues[5], "点号  X坐标  Y坐标");
  EXPECT_EQ(f.engine.pageCount, 2);

  ASSERT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kZoneTable, 1), QStringLiteral("划定矿区范围坐标表"),
                           ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.reportValues[1], "黄石龙角山矿区");
  // One block of six points, plus three.
  EXPECT_EQ(f.engine.listCount, 9);
}

TEST(DocCoordList, AListOfTwoPagesPrintsBothWithTheirPageNumbers) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // This also directs the printer to the file, so it has to come before the print.
  const QString pdf = f.pdfPath(QStringLiteral("list1.pdf"));
  ASSERT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kNewTable, 1), kTitle, ReportOutputMode::Direct),
            DocumentOutcome::Done);
  const QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pdfPageSize(pdf), "595 x 842");
  EXPECT_TRUE(PdfHas(pages[0], kTitle));
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("矿区名称：宏达铁矿")));
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("1号矿体")));
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("第1 页  共2 页")));
  // Point 35 of block 2: 3381000.25 + 350 + 2000 and 38500000.5 + 245. It is row 44 + 35 = 79,
  // past the 66 rows of the first page.
  EXPECT_TRUE(PdfHas(pages[1], QStringLiteral("35,3383350.25,38500245.50")));
  EXPECT_TRUE(PdfHas(pages[1], QStringLiteral("第2 页  共2 页")));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocCoordList, EveryPointIsPrintedPastTheEndOfTheValueList) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  const QString pdf = f.pdfPath(QStringLiteral("list2.pdf"));
  ASSERT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kNewTable, 2), kTitle, ReportOutputMode::Direct),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.listCount, 609);
  // Each block takes 203 rows, so the third starts at 2 × 203 + 1 = 407, its point 200 is row 607
  // and its elevations row 608.
  EXPECT_EQ(row(f.engine, 407), "3号矿体");
  EXPECT_EQ(row(f.engine, 607), "200,3386000.25,38501400.50");
  EXPECT_EQ(row(f.engine, 608), "标高：从850米至600米");
  const QStringList pages = PdfPages(pdf);
  // Nine full pages hold 594 rows; the last 15 go on the tenth.
  ASSERT_EQ(pages.size(), 10);  // 609 rows of 66 a page
  EXPECT_TRUE(PdfHas(pages[9], QStringLiteral("200,3386000.25,38501400.50")));
  EXPECT_TRUE(PdfHas(pages[9], QStringLiteral("标高：从850米至600米")));
  EXPECT_TRUE(PdfHas(pages[9], QStringLiteral("第10 页  共10 页")));
  // Every point row of every block is on some page.
  const QString all = pages.join(QString());
  // The point number in the searched text matters: point 200 of block 1 and point 100 of block 2
  // have the same first coordinate, 3384000.25.
  for (int b = 1; b <= 3; ++b)
    for (int i : {1, 100, 199, 200})
      EXPECT_TRUE(all.contains(QStringLiteral("%1,%2,").arg(i).arg(3381000.25 + 10 * i + 1000 * b, 0, 'f', 2)))
          << b << " " << i;
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocCoordList, AMissingCaseRowIsRefused) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  // A successful print comes first to fill the engine. The refusal after it must leave no list and
  // no name behind, or the old case's values could be taken for the new one's.
  ASSERT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kNewTable, 1), kTitle, ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  // The fixture's only row in the change table has number 2, so case 1 is missing there.
  EXPECT_EQ(PrintCoordList(f.context, DocFixture::caseOf(kChangeTable, 1), kTitle, ReportOutputMode::BindOnly),
            DocumentOutcome::Refused);
  EXPECT_EQ(guard.messages.texts(), QStringList{"[采矿变更登记]中没有申请序号为1的记录，无法打印！"});
  EXPECT_EQ(f.engine.listCount, 0);
  EXPECT_EQ(f.engine.reportValues[1], "");
}
