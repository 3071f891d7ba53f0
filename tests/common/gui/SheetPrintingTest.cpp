// The sheet engine's grid printing: which cells join into one, where each cell lies on the page,
// which fonts and alignments reach the placement, and the border kinds.
#include "common/gui/sheets/SheetPrinting.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

using namespace sheets;

namespace {

struct Placed {
  CellRect cell;
  QString text;
  float size;
  int alignment;
};

// A page at 144 dpi (10 twips a pixel) and a placement that records what it is asked to place.
struct Page {
  QImage image{1200, 1200, QImage::Format_RGB32};
  QPainter painter;
  printing::PrinterTextState state;
  std::vector<Placed> placed;

  Page() {
    image.fill(Qt::white);
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    painter.begin(&image);
  }
  SheetPrinter printer() {
    return SheetPrinter{painter, state, [this](QPainter&, const CellRect& cell, QString& text, float size, int a) {
                          placed.push_back({cell, text, size, a});
                          return CellPlacement{cell.left + 60, cell.top + 20, 1};
                        }};
  }
  bool dark(qint32 xTwips, qint32 yTwips) const { return qGray(image.pixel(xTwips / 10, yTwips / 10)) < 128; }
};

SheetGrid twoByThree(const QStringList& texts) {
  SheetGrid grid(2, 3);
  grid.left = 1000.4;
  for (int c = 0; c < 3; ++c) grid.setColWidth(c, 1000 + 500 * c);
  grid.setRowHeight(0, 400);
  grid.setRowHeight(1, 600);
  for (int i = 0; i < texts.size(); ++i) grid.setText(i / 3, i % 3, texts[i]);
  return grid;
}

}  // namespace

TEST(SheetPrinting, TitleGridJoinsEqualTextsOfAMergingRowEmptyOnesIncluded) {
  SheetGrid grid = twoByThree({"甲", "甲", "乙", "", "", "丙"});
  grid.setMergeRow(0, true);
  grid.setMergeRow(1, true);
  grid.setMergeCol(2, true);
  grid.setCellFont(0, 0, SheetFont{QStringLiteral("黑体"), 16, true});
  grid.setCellAlignment(0, 0, CentreCentre);
  Page page;
  Print_Title_Grid(page.printer(), grid, 500);
  ASSERT_EQ(page.placed.size(), 4u);
  // Columns start at the grid's left taken to whole twips: 1000, 2000, 3500, 5500.
  const struct {
    qint32 left, top, right, bottom;
    const char* text;
  } expected[] = {{1000, 500, 3500, 900, "甲"},
                  {3500, 500, 5500, 900, "乙"},
                  {1000, 900, 3500, 1500, ""},
                  {3500, 900, 5500, 1500, "丙"}};
  for (size_t i = 0; i < page.placed.size(); ++i) {
    SCOPED_TRACE(i);
    const CellRect& cell = page.placed[i].cell;
    EXPECT_EQ(cell.left, expected[i].left);
    EXPECT_EQ(cell.top, expected[i].top);
    EXPECT_EQ(cell.right, expected[i].right);
    EXPECT_EQ(cell.bottom, expected[i].bottom);
    EXPECT_EQ(page.placed[i].text, QString::fromUtf8(expected[i].text));
  }
  EXPECT_EQ(page.placed[0].size, 16.0f);  // the first cell's own size and alignment
  EXPECT_EQ(page.placed[0].alignment, CentreCentre);
  EXPECT_EQ(page.state.fontName, QStringLiteral("宋体"));  // the last cell printed in its own font
}

TEST(SheetPrinting, BodyGridJoinsOnlyNonEmptyTextsAndRowsBeforeColumns) {
  const struct {
    const char* name;
    QStringList texts;
    bool mergeRows, mergeCols;
    std::vector<std::array<qint32, 4>> cells;
  } cases[] = {
      {"row merge of equal texts",
       {"甲", "甲", "乙", "丙", "丁", "戊"},
       true,
       false,
       {{1000, 0, 3500, 400},
        {3500, 0, 5500, 400},
        {1000, 400, 2000, 1000},
        {2000, 400, 3500, 1000},
        {3500, 400, 5500, 1000}}},
      {"empty texts never join",
       {"", "", "", "", "", ""},
       true,
       true,
       {{1000, 0, 2000, 400},
        {2000, 0, 3500, 400},
        {3500, 0, 5500, 400},
        {1000, 400, 2000, 1000},
        {2000, 400, 3500, 1000},
        {3500, 400, 5500, 1000}}},
      {"a cell joined to the right is not joined downwards",
       {"甲", "甲", "乙", "甲", "丁", "乙"},
       true,
       true,
       {{1000, 0, 3500, 400}, {3500, 0, 5500, 1000}, {1000, 400, 2000, 1000}, {2000, 400, 3500, 1000}}},
      {"column merge",
       {"甲", "乙", "丙", "甲", "乙", "戊"},
       false,
       true,
       {{1000, 0, 2000, 1000}, {2000, 0, 3500, 1000}, {3500, 0, 5500, 400}, {3500, 400, 5500, 1000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SheetGrid grid = twoByThree(c.texts);
    grid.font = SheetFont{QStringLiteral("宋体"), 10.25f, false};
    grid.setColAlignment(0, RightBottom);
    for (int r = 0; r < 2; ++r) grid.setMergeRow(r, c.mergeRows);
    for (int col = 0; col < 3; ++col) grid.setMergeCol(col, c.mergeCols);
    grid.setCellFont(0, 0, SheetFont{QStringLiteral("黑体"), 20, true});  // ignored by the body grid
    Page page;
    Print_Body_Grid(page.printer(), grid, 0);
    ASSERT_EQ(page.placed.size(), c.cells.size());
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const CellRect& cell = page.placed[i].cell;
      EXPECT_EQ((std::array<qint32, 4>{cell.left, cell.top, cell.right, cell.bottom}), c.cells[i]) << i;
      EXPECT_EQ(page.placed[i].size, 10.25f);
      EXPECT_EQ(page.placed[i].alignment, cell.left == 1000 ? RightBottom : 0);
      // Every printed cell is boxed: the middle of each of its edges is dark.
      EXPECT_TRUE(page.dark(cell.left, (cell.top + cell.bottom) / 2)) << i;
      EXPECT_TRUE(page.dark((cell.left + cell.right) / 2, cell.top)) << i;
      EXPECT_TRUE(page.dark((cell.left + cell.right) / 2, cell.bottom)) << i;
      EXPECT_TRUE(page.dark(cell.right, (cell.top + cell.bottom) / 2)) << i;
    }
  }
}

TEST(SheetPrinting, ALongBodyLabelShrinksToStayInsideItsCell) {
  // The statistics placement: a label wider than its column at the grid's size.
  SheetGrid grid(2, 2);
  grid.font = SheetFont{QStringLiteral("宋体"), 9.75f, false};
  grid.setColWidth(0, 2721);  // 4.8 cm
  grid.setColWidth(1, 1500);
  for (int r = 0; r < 2; ++r) grid.setRowHeight(r, 400);
  grid.setColAlignment(0, LeftCentre);
  grid.setText(0, 0, QStringLiteral("10.合作经营企业（港或澳、台资）"));
  grid.setText(1, 0, QStringLiteral("1.国有"));
  Page page;
  const SheetPrinter printer{page.painter, page.state, {}, false, false, {}};
  Print_Body_Grid(printer, grid, 0);
  page.painter.end();
  // Nothing of the label reaches into the next column (its border line aside).
  const int right = grid.colWidth(0) / 10;
  for (int x = right + 2; x < right + 140; ++x)
    for (int y = 2; y < 38; ++y) ASSERT_FALSE(qGray(page.image.pixel(x, y)) < 128) << x << "," << y;
  // The label is printed all the same: its ink reaches past the middle of its cell.
  bool inkRight = false;
  for (int x = right / 2; x < right - 2 && !inkRight; ++x)
    for (int y = 2; y < 38 && !inkRight; ++y) inkRight = qGray(page.image.pixel(x, y)) < 128;
  EXPECT_TRUE(inkRight);
}

// A number longer than its cell's line (a licence number in a narrow column) is not cut in two: the
// cell is set smaller until the number stays whole on one line.
TEST(SheetPrinting, ANumberTooLongForItsLineIsSetSmallerNotBroken) {
  SheetGrid grid(1, 2);
  grid.font = SheetFont{QStringLiteral("宋体"), 9, false};
  grid.setColWidth(0, 900);
  grid.setColWidth(1, 900);
  grid.setRowHeight(0, 2000);  // room for every line: only the number is set smaller
  grid.setText(0, 0, QStringLiteral("T1300002008010123"));
  grid.setText(0, 1, QStringLiteral("矿业有限公司北岭铁矿"));
  Page page;
  std::vector<Placed> placed;
  // A placement that wraps by characters where the width ends, as the lists' does for a run of
  // digits longer than its line.
  const SheetPrinter printer{
      page.painter,
      page.state,
      [&placed](QPainter& painter, const CellRect& cell, QString& text, float size, int a) {
        setPrinterFontSize(painter, size);
        int lines = 1;
        for (qsizetype i = 1, start = 0; i < text.size(); ++i)
          if (printerTextWidth(painter, text.mid(start, i - start + 1)) > cell.right - cell.left - 60) {
            text.insert(i, QChar(13));
            start = ++i;
            ++lines;
          }
        placed.push_back({cell, text, size, a});
        return CellPlacement{cell.left + 60, cell.top + 20, lines};
      },
      false,
      false,
      {}};
  Print_Body_Grid(printer, grid, 0);
  page.painter.end();
  const auto last = [&placed](int left) {
    Placed found{};
    for (const Placed& p : placed)
      if (p.cell.left == left) found = p;
    return found;
  };
  const Placed number = last(0);
  EXPECT_FALSE(number.text.contains(QChar(13))) << number.text.toStdString();
  EXPECT_LT(number.size, 9);
  // Words break as before, at the grid's size.
  const Placed words = last(900);
  EXPECT_TRUE(words.text.contains(QChar(13)));
  EXPECT_EQ(words.size, 9);
}

TEST(SheetPrinting, BorderKindsDrawTheirEdges) {
  const struct {
    qint16 kind;
    bool left, top, bottom, right;
  } cases[] = {{0, true, true, true, true},     {1, false, true, true, true}, {2, true, true, true, false},
               {3, true, false, true, true},    {4, true, true, false, true}, {5, false, false, false, false},
               {-1, false, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Page page;
    const CellRect cell{1000, 2000, 5000, 4000};
    Draw_Cell_Border(page.painter, page.state, 0, 1, cell, c.kind);
    EXPECT_EQ(page.dark(1000, 3000), c.left);
    EXPECT_EQ(page.dark(3000, 2000), c.top);
    EXPECT_EQ(page.dark(3000, 4000), c.bottom);
    EXPECT_EQ(page.dark(5000, 3000), c.right);
  }
}

TEST(SheetPrinting, WholeTwipsTakesAnExactHalfToTheEvenNumber) {
  EXPECT_EQ(wholeTwips(1360.5), 1360);
  EXPECT_EQ(wholeTwips(1361.5), 1362);
  EXPECT_EQ(wholeTwips(-2.5), -2);
  EXPECT_EQ(wholeTwips(1360.51), 1361);
}

namespace {

std::vector<std::array<qint32, 4>> placedCells(const Page& page) {
  std::vector<std::array<qint32, 4>> cells;
  for (const Placed& p : page.placed) cells.push_back({p.cell.left, p.cell.top, p.cell.right, p.cell.bottom});
  return cells;
}

}  // namespace

TEST(SheetPrinting, HeaderGridJoinsAlongRowsThenColumnsAndBlocksUnderTheBlockRule) {
  const struct {
    const char* name;
    QStringList texts;
    bool blocks;
    std::vector<std::array<qint32, 4>> cells;
  } cases[] = {
      // A 2 × 2 header: joined along each row, so its text is printed twice.
      {"plain rule, 2 × 2 text",
       {"项目", "项目", "乙", "项目", "项目", "丙"},
       false,
       {{1000, 0, 3500, 400}, {3500, 0, 5500, 400}, {1000, 400, 3500, 1000}, {3500, 400, 5500, 1000}}},
      {"block rule, 2 × 2 text",
       {"项目", "项目", "乙", "项目", "项目", "丙"},
       true,
       {{1000, 0, 3500, 1000}, {3500, 0, 5500, 400}, {3500, 400, 5500, 1000}}},
      // Only the block's first column decides whether a row joins the block.
      {"block rule, other text under the block",
       {"项目", "项目", "乙", "项目", "丁", "丙"},
       true,
       {{1000, 0, 3500, 1000}, {3500, 0, 5500, 400}, {3500, 400, 5500, 1000}}},
      {"empty neighbours join without merge settings",
       {"", "", "乙", "甲", "丁", "丙"},
       false,
       {{1000, 0, 3500, 400},
        {3500, 0, 5500, 400},
        {1000, 400, 2000, 1000},
        {2000, 400, 3500, 1000},
        {3500, 400, 5500, 1000}}},
      {"a column joins only when the row did not",
       {"甲", "乙", "丙", "甲", "丁", "丙"},
       false,
       {{1000, 0, 2000, 1000}, {2000, 0, 3500, 400}, {3500, 0, 5500, 1000}, {2000, 400, 3500, 1000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SheetGrid grid = twoByThree(c.texts);
    Page page;
    Print_Head_Grid(page.printer(), grid, 0, HeadRule{c.blocks, false});
    EXPECT_EQ(placedCells(page), c.cells);
  }
}

TEST(SheetPrinting, LastHeaderRowPrintsBoldOnlyWhenAsked) {
  for (const bool bold : {false, true}) {
    SheetGrid grid = twoByThree({"甲", "甲", "甲", "1", "2", "3"});
    Page page;
    Print_Head_Grid(page.printer(), grid, 0, HeadRule{false, bold});
    EXPECT_EQ(page.state.bold, bold);  // the last text printed was the single cell "3"
  }
}

TEST(SheetPrinting, CellTextIsPlacedByTheAlignmentWithATwentyTwipInset) {
  Page page;
  setPrinterFontName(page.painter, QStringLiteral("宋体"));
  const CellRect cell{1000, 2000, 5000, 3000};
  QString twoLines = QStringLiteral("面积\r(km2)");
  setPrinterFontSize(page.painter, 9.75f);
  const double first = printerTextWidth(page.painter, QStringLiteral("面积"));
  const double line = printerLineHeight(page.painter);
  const struct {
    int alignment;
    double x, y;
  } cases[] = {
      {LeftTop, 1020, 2020},
      {CentreCentre, (4000 - first) / 2 + 1000, (1000 - 2 * line) / 2 + 2000},
      {RightCentre, 4000 - first + 1000 - 20, (1000 - 2 * line) / 2 + 2000},
      {RightBottom, 4000 - first + 1000 - 20, 1000 - 2 * line + 2000 - 20},
      {LeftBottom, 1020, 1000 - 2 * line + 2000 - 20},
      {9, 1020, 2020},  // outside the nine codes: placed as left, top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    const CellPlacement at = Print_Cell_Text(page.painter, cell, twoLines, 9.75f, c.alignment);
    EXPECT_EQ(at.x, wholeTwips(c.x));
    EXPECT_EQ(at.y, wholeTwips(c.y));
    EXPECT_EQ(at.lines, 2);
  }
}

TEST(SheetPrinting, CountLinesCountsEveryCarriageReturn) {
  EXPECT_EQ(Count_Lines(QString()), 1);
  EXPECT_EQ(Count_Lines(QStringLiteral("合\r计")), 2);
  EXPECT_EQ(Count_Lines(QStringLiteral("合计\r")), 2);
  EXPECT_EQ(Count_Lines(QStringLiteral("a\nb")), 1);
}
