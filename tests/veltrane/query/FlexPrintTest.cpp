// The printed result grid as placed texts and rules: pages of 30 rows, the width limit, the title's
// place, banded number formats and the sums; one page checked in a PDF.
#include "common/gui/printing/ProgramPrinter.h"
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"
#include "veltrane/query/FlexPrint.h"
#include "veltrane/query/GridPrinting.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

using namespace query;

namespace {

/// A grid with 许可证号 (15 characters wide), 矿区面积 (10) and 采矿权使用费 (14) and n records.
ResultTable grid(int records) {
  // Columns count from 1 and rows from 0. The widths add up to 39 characters, and at 100 twips
  // each the table is 3900 wide, the figure the title check relies on.
  ResultTable t;
  t.reset({"许可证号", "矿区面积", "采矿权使用费"});
  t.setWidthChars(1, 15);
  t.setWidthChars(2, 10);
  t.setWidthChars(3, 14);
  for (int i = 1; i <= records; ++i) t.addRow({QString("11000%1").arg(i), "1.5", "100"});
  return t;
}

QList<int> allRows(const ResultTable& t) {
  QList<int> rows;
  for (int r = 0; r < t.rows(); ++r) rows << r;
  return rows;
}

// Returns the first item with exactly this text, or null. The pointer leads into the page, so it
// is valid only as long as the layout it came from.
const PlacedItem* findText(const PrintedPage& page, const QString& text) {
  for (const PlacedItem& item : page)
    if (item.kind == PlacedItem::Text && item.text == text) return &item;
  return nullptr;
}

// Rows are 300 twips apart starting at 1500, and the heading takes the first of them. With 28
// records the heading, records and sum fill the 30 rows, and the sum stands at 1500 + 29 * 300 =
// 10200. With 29 the sum opens page 2 at 1500; with 59 it opens page 3.
TEST(FlexPrintTest, PagesHoldThirtyRowsAndTheSumRowFollowsTheLast) {
  const struct {
    int records;
    size_t pages;
    int sumY;
  } cases[] = {{0, 1, 1800}, {28, 1, 10200}, {29, 2, 1500}, {30, 2, 1800}, {59, 3, 1500}};
  for (const auto& c : cases) {
    ResultTable t = grid(c.records);
    const FlexPrintLayout layout = layoutFlexPrint(t, allRows(t), "采矿申请登记", false);
    ASSERT_EQ(layout.pages.size(), c.pages) << c.records;
    const PlacedItem* sum = findText(layout.pages.back(), "合计");
    ASSERT_TRUE(sum) << c.records;
    EXPECT_EQ(sum->y, c.sumY) << c.records;
    EXPECT_EQ(sum->x, 1030);
    EXPECT_TRUE(findText(layout.pages.back(), QString("第 %1页").arg(c.pages)));
    EXPECT_TRUE(findText(layout.pages.front(), QString("记录总数:%1").arg(c.records)));
    // Looked up on the last page, so the title has to be repeated there and not only stand on the
    // first.
    EXPECT_EQ(findText(layout.pages.back(), "采矿申请登记查询结果")->x, 600);  // W = 3900 < 4800
  }
}

TEST(FlexPrintTest, TheWidthLimitAndTheTitlePlace) {
  ResultTable t = grid(1);
  // The other two columns take 10 + 14 = 24 characters, so this makes 155 in all. One more
  // character, 15600 twips, is already too wide.
  t.setWidthChars(1, 155 - 24);  // W = 15500
  EXPECT_FALSE(layoutFlexPrint(t, allRows(t), "T", false).tooWide);
  t.setWidthChars(1, 156 - 24);
  EXPECT_TRUE(layoutFlexPrint(t, allRows(t), "T", false).tooWide);
  t.setWidthChars(1, 50 - 24);  // W = 5000: the title 100 twips further right
  EXPECT_EQ(findText(layoutFlexPrint(t, allRows(t), "T", false).pages[0], "T查询结果")->x, 700);
  t.setWidthChars(3, 0);  // a hidden column is left out only by the query screen
  // 26 + 10 characters remain, so the hidden column adds no width whichever way the last argument
  // is set.
  EXPECT_EQ(layoutFlexPrint(t, allRows(t), "T", true).tableWidth, 3600);
  EXPECT_EQ(layoutFlexPrint(t, allRows(t), "T", false).tableWidth, 3600);
}

TEST(FlexPrintTest, AreaAndMoneyCellsAreBandedAndSummed) {
  // The padding follows the value before rounding: 99.96 gets the two spaces of a two-digit
  // number, yet rounds to 100.0 as money and so comes out one character longer than 12.5. An empty
  // text gives 0.0 in both formats, while a typed 0 gives 0.000 as an area. Negative values print
  // as blank.
  const struct {
    QString text, area, money;
  } cells[] = {{"", "   0.0", "   0.0"},
               {"5.2", "   5.200", "   5.2"},
               {"12.5", "  12.500", "  12.5"},
               {"99.96", "  99.960", "  100.0"},
               {"1234.5", " 1234.500", " 1234.5"},
               {"0", "   0.000", "   0.0"},
               {"-3", "", ""}};
  for (const auto& c : cells) {
    EXPECT_EQ(areaCellText(c.text), c.area) << c.text.toStdString();
    EXPECT_EQ(moneyCellText(c.text), c.money) << c.text.toStdString();
  }
  ResultTable t = grid(3);
  t.setCell(1, 2, "");
  t.setCell(2, 2, "-1");
  const FlexPrintLayout layout = layoutFlexPrint(t, {0, 1, 2}, "项目处罚", false);
  EXPECT_EQ(t.cell(1, 2), "0");  // the empty summed cell holds 0 afterwards
  EXPECT_EQ(findText(layout.pages[0], "合计")->x, 610);
  // The expected sums are those of rows 1 and 2: 0 - 1 = -1.000 for the area and 100 + 100 = 200.0
  // for the money. A negative sum is printed, although a negative cell is left blank.
  const PlacedItem* areaSum = findText(layout.pages[0], "-1.000");
  ASSERT_TRUE(areaSum);
  EXPECT_EQ(areaSum->x, 600 + 1500 - 20);
  EXPECT_TRUE(findText(layout.pages[0], "200.0"));
}

TEST(FlexPrintTest, APageComesOutOfThePdfPrinter) {
  // QProcess::execute gives a negative result when the program cannot be started or crashes; an
  // ordinary exit code is not negative.
  if (QProcess::execute("pdftotext", {"-v"}) < 0) GTEST_SKIP() << "pdftotext missing";
  ScriptedMessages::Guard guard;  // "确实要打印采矿申请登记全部查询结果吗?" answered Yes
  QTemporaryDir dir;
  PdfPrinterJobs jobs(dir.path());
  ResultTable t = grid(2);
  printGrid(nullptr, jobs.printer, false, t, {"采矿申请登记", "采矿申请登记"});
  EXPECT_EQ(guard.messages.texts(), QStringList{"确实要打印采矿申请登记全部查询结果吗?"});
  const QString pdf = jobs.lastFile();
  QProcess text;
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished());
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  // The sums are 2 * 1.5 = 3.000 and 2 * 100 = 200.0.
  for (const char* expected :
       {"采矿申请登记查询结果", "记录总数:2", "许可证号", "110001", "合计", "3.000", "200.0", "第 1页"})
    EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected << "\n" << out.toStdString();
  EXPECT_EQ(pdfReadBackFaults(pdf, {QStringLiteral("采矿申请登记查询结果"), QStringLiteral("许可证号"),
                                    QStringLiteral("110001")}),
            QStringList());

  // No file named: nothing printed and no printer message.
  jobs.cancelNext = true;
  // Without this the question from the first print would still be in the list compared below.
  guard.messages.shown.clear();
  printGrid(nullptr, jobs.printer, false, t, {"采矿申请登记", "采矿申请登记"});
  EXPECT_EQ(guard.messages.texts(), QStringList{"确实要打印采矿申请登记全部查询结果吗?"});
  // Still the one file of the first print; the question is asked even when no file is then named.
  EXPECT_EQ(jobs.files.size(), 1);
}

}  // namespace
