// The licence copy: its coordinate table laid out over the list columns (rows kept free for the
// remark, labels that go with their first point), the remark's lines, the switch to the
// continuation layout, and the copy in PDF files.
#include "common/core/db/SchemaNames.h"
#include "support/ScriptedMessages.h"
#include "tests/veltrane/printing/DocFixture.h"
#include "tests/veltrane/printing/ReportTestSupport.h"
#include "veltrane/printing/TextFitting.h"
#include "veltrane/printing/documents/DocumentPrinting.h"
#include "veltrane/printing/documents/LicenceCopyList.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>

using namespace documents;

namespace {

CopyList layOut(const QList<int>& blocks, int h, int keep) {
  return LayOutCopyList(coords::AreaCoord::read(PlaneArea(blocks)), h, keep);
}

QString rowAt(const CopyList& list, int p) {
  return p < int(list.rows.size()) ? list.rows[size_t(p)] : QString();
}

/// The point number of a point row ("22,3382..." gives "22"); empty for other rows.
QString pointAt(const CopyList& list, int p) {
  const QString row = rowAt(list, p);
  return row.contains(QLatin1Char(',')) ? row.section(QLatin1Char(','), 0, 0) : QString();
}

}  // namespace

TEST(DocLicenceCopy, LaysBlocksOutOverTheColumns) {
  // One block of five points: label, points, no elevation line.
  CopyList list = layOut({5}, 24, 0);
  EXPECT_EQ(rowAt(list, 0), "1号矿体");
  EXPECT_EQ(pointAt(list, 1), "1");
  EXPECT_EQ(pointAt(list, 5), "5");
  EXPECT_EQ(rowAt(list, 6), "");
  EXPECT_EQ(list.count, 7);
  EXPECT_EQ(list.points, 5);
  EXPECT_EQ(list.heading, "点号  X坐标  Y坐标");

  // Two blocks: each with its elevation line and an empty row after it.
  list = layOut({3, 4}, 24, 0);
  EXPECT_EQ(rowAt(list, 0), "1号矿体");
  EXPECT_EQ(pointAt(list, 3), "3");
  EXPECT_EQ(rowAt(list, 4), "标高：从850米至600米");
  EXPECT_EQ(rowAt(list, 5), "");
  EXPECT_EQ(rowAt(list, 6), "2号矿体");
  EXPECT_EQ(pointAt(list, 7), "1");
  EXPECT_EQ(pointAt(list, 10), "4");
  EXPECT_EQ(rowAt(list, 11), "标高：从850米至600米");
  EXPECT_EQ(list.count, 12);
  EXPECT_EQ(list.points, 7);

  // Thirty points with two remark rows: points 22 on skip the foot of column 1.
  list = layOut({30}, 24, 2);
  EXPECT_EQ(pointAt(list, 21), "21");
  EXPECT_EQ(rowAt(list, 22), "");
  EXPECT_EQ(rowAt(list, 23), "");
  EXPECT_EQ(pointAt(list, 24), "22");
  EXPECT_EQ(pointAt(list, 32), "30");
  EXPECT_EQ(list.count, 34);
}

TEST(DocLicenceCopy, ABlockNeverStartsWithItsLabelAloneAtAColumnsFoot) {
  const struct {
    int firstBlock, h, keep;
    int label, point;  // where the second block's label and first point go
  } cases[] = {
      {19, 24, 2, 24, 25},  // the label would stand in the rows kept free
      {18, 24, 2, 24, 25},  // the label at the last row before them, its first point in them
      {34, 41, 3, 41, 42},  // the same on the continuation layout
      {20, 24, 0, 24, 25},  // no remark: a label on the column's last row moves with its point
  };
  for (const auto& c : cases) {
    const CopyList list = layOut({c.firstBlock, 3}, c.h, c.keep);
    EXPECT_EQ(rowAt(list, c.label), "2号矿体") << c.firstBlock;
    EXPECT_EQ(pointAt(list, c.point), "1") << c.firstBlock;
    for (int p = c.h - c.keep; p < c.h; ++p) EXPECT_EQ(rowAt(list, p), "") << c.firstBlock << " row " << p;
  }
}

TEST(DocLicenceCopy, GeographicPointsAreWrittenInDegreesMinutesAndSeconds) {
  const CopyList list = LayOutCopyList(
      coords::AreaCoord::read(QStringLiteral("1,2,1,112.3045,35.0508,2,113.0503,38.2530,0,0,矿体,1,")), 24, 0);
  EXPECT_EQ(rowAt(list, 1), "1,112°30′45″,35°5′8″");
  EXPECT_EQ(rowAt(list, 2), "2,113°5′3″,38°25′30″");
  EXPECT_EQ(list.heading, "点号  经度  纬度");
}

TEST(DocLicenceCopy, TheRemarkIsCutIntoLinesWithoutLosingText) {
  const QFontMetricsF metrics(report::ReportFont(QStringLiteral("宋体"), 10.5, false, false));
  const QStringList lines = RemarkLines(DocFixture::kLongRemark);
  ASSERT_GE(lines.size(), 3);
  for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 6630);
  EXPECT_EQ(lines.join(QString()), QString(DocFixture::kLongRemark).remove(QStringLiteral("\r\n")));
  EXPECT_EQ(lines.last(), "本证副本随正本一并有效。");

  // An empty line between two others is a line of its own; nothing after it is lost.
  EXPECT_EQ(RemarkLines(QStringLiteral("一\r\n\r\n二")), (QStringList{"一", "", "二"}));
  EXPECT_TRUE(RemarkLines(QString()).isEmpty());
  // A remark longer than the column keeps its first lines and shows that it goes on.
  const QStringList cut = RemarkLines(QString(2000, QChar(u'矿')));
  ASSERT_EQ(cut.size(), 24);
  EXPECT_TRUE(cut.last().endsWith(QStringLiteral("……")));
  EXPECT_LE(metrics.horizontalAdvance(cut.last()), 6630);
}

TEST(DocLicenceCopy, ASmallAreaPrintsOnTheFirstLayout) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  const QString pdf = f.pdfPath(QStringLiteral("copy3.pdf"));
  ASSERT_EQ(PrintLicenceCopy(f.context, DocFixture::caseOf(kNewTable, 3), ReportOutputMode::Direct),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.remarkLines, 0);
  EXPECT_EQ(f.engine.listCount, 6);
  EXPECT_EQ(f.engine.reportValues[16], "由850米至600米标高");
  EXPECT_EQ(f.engine.reportValues[19], "共有4个拐点圈定");
  EXPECT_EQ(f.engine.reportValues[17], "点号  经度  纬度");
  EXPECT_EQ(f.engine.reportValues[18], "");
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_EQ(pdfPageSize(pdf), "842 x 595");
  const QString text = pdfText(pdf);
  for (const char* expected : {"采 矿 许 可 证", "金山金矿", "主矿体", "1,112°30′45″,35°5′8″", "4,112°30′45″,35°4′0″",
                               "开采深度：由850米至600米标高，共有4个拐点圈定", "矿区范围拐点坐标", "发证机关（盖章）"})
    EXPECT_TRUE(PdfHas(text, QString::fromUtf8(expected)));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocLicenceCopy, TheRemarkOfAShortTableIsPrintedAtTheFootOfTheFirstColumn) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_TRUE(f.registry.execute(
      QStringLiteral("update ") + schema::kRegisterTable + QStringLiteral(" set 备注 = ? where 申请序号 = 3"),
      {QStringLiteral("本证副本随正本一并有效。")}));
  const QString pdf = f.pdfPath(QStringLiteral("remark.pdf"));
  ASSERT_EQ(PrintLicenceCopy(f.context, DocFixture::caseOf(kNewTable, 3), ReportOutputMode::Direct),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.remarkLines, 1);
  EXPECT_EQ(f.engine.reportValues[19 + 24], "本证副本随正本一并有效。");
  EXPECT_EQ(f.engine.reportValues[18], "");  // six rows: the second column stays without a heading
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_TRUE(PdfHas(pdfText(pdf), QStringLiteral("本证副本随正本一并有效。")));
}

TEST(DocLicenceCopy, ALongTablePrintsOnTheContinuationLayoutOverSeveralPages) {
  ScriptedMessages::Guard guard;
  DocFixture f;
  ASSERT_TRUE(f.ready);
  const QString pdf = f.pdfPath(QStringLiteral("copy1.pdf"));
  ASSERT_EQ(PrintLicenceCopy(f.context, DocFixture::caseOf(kNewTable, 1), ReportOutputMode::Direct),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.header.fColS, 0);  // the window's closing reset the header
  const int remark = int(RemarkLines(DocFixture::kLongRemark).size());
  EXPECT_EQ(f.engine.remarkLines, remark);
  EXPECT_EQ(f.engine.reportValues[19], "共有75个拐点圈定");
  EXPECT_EQ(f.engine.reportValues[18], "点号  X坐标  Y坐标");
  // The remark stands at the foot of the first column of the continuation layout.
  EXPECT_EQ(f.engine.reportValues[size_t(19 + 41 - remark + 1)], RemarkLines(DocFixture::kLongRemark).first());

  const QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pdfPageSize(pdf), "842 x 595");
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("本证副本随正本一并有效。")));
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("发证机关（盖章）")));
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("开采深度：由850米至600米标高，共有75个拐点圈定")));
  EXPECT_TRUE(PdfHas(pages[0], QStringLiteral("第1 页  共2 页")));
  // Seal, date and the depth line stand on the first page only.
  EXPECT_FALSE(PdfHas(pages[1], QStringLiteral("发证机关（盖章）")));
  EXPECT_FALSE(PdfHas(pages[1], QStringLiteral("开采深度")));
  EXPECT_TRUE(PdfHas(pages[1], QStringLiteral("第2 页  共2 页")));
  EXPECT_TRUE(PdfHas(pages[1], QStringLiteral("35,3383350.25,38500245.50")));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
}

TEST(DocLicenceCopy, AnExtensionListsTheRegisteredRightsArea) {
  DocFixture f;
  ASSERT_TRUE(f.ready);
  ASSERT_EQ(PrintLicenceCopy(f.context, DocFixture::caseOf(kExtensionTable, 1), ReportOutputMode::BindOnly),
            DocumentOutcome::Done);
  EXPECT_EQ(f.engine.reportValues[19], "共有75个拐点圈定");
  EXPECT_EQ(f.engine.reportValues[1], "4200000430001");
}
