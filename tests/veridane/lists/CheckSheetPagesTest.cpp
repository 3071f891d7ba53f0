// The reconciliation check list's pages built without a window: the two column tables, the grids
// at A3 and A4 scale, the page split, the project pairs with their sketch cells, and where each
// page stands.
#include "veridane/lists/CheckSheetPages.h"

#include <gtest/gtest.h>

using namespace veridane;

using namespace lists;

namespace {

const QString kTick = QStringLiteral("√");
const QString kBlanks100(100, u' ');

// A reconciliation-list row: the tick, then "c1" … "c21" in columns 1 … 21, the area string in
// the column the kind of sheet draws its sketch from.
QStringList listRow(int serial, bool delineation, const QString& tick = kTick) {
  // The tick is cell 0, so a list column number is also the index into the row: 22 cells, 0 to 21.
  QStringList cells{tick};
  for (int c = 1; c <= 21; ++c) cells << QStringLiteral("c%1").arg(c);
  // The serial replaces "c1", which lets a test tell which project landed in a pair.
  cells[1] = QString::number(serial);
  cells[delineation ? 14 : 21] = QStringLiteral(
      "1,4,1,3000000,39000000,2,3001000,39000000,3,3001000,39001000,"
      "4,3000000,39001000,,,1,");
  return cells;
}

// Serials run from 1 without gaps, so with these rows alone the serial in column 1 equals the
// running number in column 0.
QList<QStringList> tickedRows(int count, bool delineation = false) {
  QList<QStringList> rows;
  for (int i = 1; i <= count; ++i) rows << listRow(i, delineation);
  return rows;
}

// Each call returns a fresh set, so a test may change its title or margins without touching
// another.
ListSet checkListSet() {
  ListSet set;
  initCheckListSet(set);
  return set;
}

struct Built {
  CheckSheetPages sheet;
  ListPageState pages;
};

// Init_Columns, Init_Grids(0) and Fill_Pages as the viewer runs them, at a layout scale.
void build(Built& built, const QList<QStringList>& rows, bool delineation, float scale, const ListSet& set) {
  // State is reset first, so a second build on the same object does not start from the old page
  // numbers.
  built.pages = ListPageState{};
  built.pages.viewScale = {scale, scale};
  built.pages.pageCount = 1;
  // The order matters: the column table decides the widths and captions of the grids, and the fill
  // needs the grids' first page before it can add later ones.
  built.sheet.Init_Columns(delineation);
  built.sheet.Init_Grids(0, set, built.pages);
  built.sheet.Fill_Pages(rows, set, built.pages);
}

TEST(CheckSheetPagesTest, ColumnTablesByKindOfSheet) {
  const CheckSheetColumns rights = Init_Columns(false);
  EXPECT_EQ(rights.ColCount, 23);
  EXPECT_FLOAT_EQ(rights.ColWidths[0], 400);
  // Counted from 0 like the grid columns: 22 is the last of the 23.
  EXPECT_EQ(rights.SketchCol, 22);
  // ColSources runs one ahead of the grid: entry 7 feeds body column 6, which is why the filled
  // page shows "c16" there.
  EXPECT_EQ(rights.ColSources[7], 16);  // 面积 from the list's 矿区面积
  EXPECT_EQ(rights.ColCaptions[13], QStringLiteral("采矿权\r取得方式"));
  // A source of 0 means no list column. Entries 12 to 16 are body columns 11 to 15, which the fill
  // gives blanks instead.
  for (int k = 12; k <= 16; ++k) EXPECT_EQ(rights.ColSources[k], 0) << k;

  const CheckSheetColumns areas = Init_Columns(true);
  EXPECT_EQ(areas.ColCount, 17);
  EXPECT_FLOAT_EQ(areas.ColWidths[0], 385);
  EXPECT_EQ(areas.SketchCol, 15);
  EXPECT_EQ(areas.ColSources[9], 10);
  // The delineation sheet uses columns 0 to 16, so index 17 lies past its end and must stay empty
  // with no width, though the rights sheet has a column there.
  EXPECT_EQ(areas.ColCaptions[17], QString());
  EXPECT_FLOAT_EQ(areas.ColWidths[17], 0);

  for (const CheckSheetColumns* table : {&rights, &areas}) {
    EXPECT_EQ(table->ListFonts[0].name, QStringLiteral("黑体"));
    EXPECT_FLOAT_EQ(table->ListFonts[0].size, 22);
    EXPECT_TRUE(table->ListFonts[0].bold);
    EXPECT_EQ(table->ListFonts[1].name, QStringLiteral("宋体"));
    EXPECT_FLOAT_EQ(table->ListFonts[1].size, 9);
    EXPECT_FALSE(table->ListFonts[1].bold);
  }
}

// The 0.7 figures are the full-size ones scaled and rounded: 624 × 0.7 = 436.8 gives 437, 567 ×
// 0.7 = 396.9 gives 397, and the head's 22671 × 0.7 = 15869.7 gives 15870. Title and head widths
// are listed apart because they differ by a few units.
TEST(CheckSheetPagesTest, GridSizesAtTheLayoutScale) {
  const struct {
    bool delineation;
    float scale;
    int headWidth, titleWidth, titleRow, headRow, bodyRow;
  } cases[] = {{false, 1.0f, 22671, 22677, 624, 510, 567},
               {true, 1.0f, 21823, 21827, 624, 510, 567},
               {false, 0.7f, 15870, 15874, 437, 357, 397}};
  for (const auto& c : cases) {
    Built built;
    build(built, tickedRows(1, c.delineation), c.delineation, c.scale, checkListSet());
    const ListDocument& doc = built.sheet.document();
    const ListPage& first = doc.pages.at(0);
    SCOPED_TRACE(testing::Message() << c.delineation << " " << c.scale);
    EXPECT_EQ(first.head.width(), c.headWidth);
    EXPECT_EQ(first.body.width(), c.headWidth);
    EXPECT_EQ(doc.title.colWidth(0), c.titleWidth);
    EXPECT_EQ(doc.title.rowHeight(0), c.titleRow);
    EXPECT_EQ(first.head.rowHeight(0), c.headRow);
    EXPECT_EQ(first.body.rowHeight(0), c.bodyRow);
    // Row 21 is the last of the first page's 22, so the height is checked at both ends.
    EXPECT_EQ(first.body.rowHeight(21), c.bodyRow);
    // The heading is bold, the body one point smaller than the list font, both scaled.
    EXPECT_TRUE(first.head.font.bold);
    EXPECT_FLOAT_EQ(first.head.font.size, 9 * c.scale);
    EXPECT_FALSE(first.body.font.bold);
    EXPECT_FLOAT_EQ(first.body.font.size, 8 * c.scale);
    EXPECT_FLOAT_EQ(doc.title.cellFont(0, 0).size, 22 * c.scale);
    EXPECT_TRUE(doc.title.cellFont(0, 0).bold);
    EXPECT_EQ(doc.title.cellAlignment(0, 0), sheets::CentreTop);
  }
}

TEST(CheckSheetPagesTest, HeadingTextsAndBodyColumns) {
  Built built;
  build(built, tickedRows(1), false, 1.0f, checkListSet());
  const ListDocument& doc = built.sheet.document();
  const sheets::SheetGrid& head = doc.pages.at(0).head;
  EXPECT_EQ(doc.title.text(0, 0), QStringLiteral("采 矿 权 登 记 数 据 整 理 核 对 清 单"));
  EXPECT_EQ(head.rows(), 1);
  EXPECT_EQ(head.text(0, 0), QStringLiteral("序\r号"));
  EXPECT_EQ(head.text(0, 6), QStringLiteral("面积(Km2)"));
  EXPECT_EQ(head.text(0, 22), QStringLiteral("区域简图"));
  for (int c = 0; c < head.cols(); ++c) EXPECT_EQ(head.colAlignment(c), sheets::CentreCentre) << c;

  const sheets::SheetGrid& body = doc.pages.at(0).body;
  for (int c = 0; c < body.cols(); ++c) {
    // The names and the sketch are set left, everything else centred; the delineation sheet has
    // its own set of left columns further down, since its columns are arranged differently.
    const bool left = c == 3 || c == 4 || c == 5 || c == 22;
    EXPECT_EQ(body.colAlignment(c), left ? sheets::LeftCentre : sheets::CentreCentre) << c;
    // A merging column joins neighbouring cells with equal text. The running number and the sketch
    // are written into both rows of a pair, so each shows as one tall cell.
    EXPECT_EQ(body.mergeCol(c), c == 0 || c == 22) << c;
  }

  Built areas;
  build(areas, tickedRows(1, true), true, 1.0f, checkListSet());
  const sheets::SheetGrid& areaBody = areas.sheet.document().pages.at(0).body;
  for (int c = 0; c < areaBody.cols(); ++c) {
    const bool left = (c >= 2 && c <= 5) || c == 15;
    EXPECT_EQ(areaBody.colAlignment(c), left ? sheets::LeftCentre : sheets::CentreCentre) << c;
    EXPECT_EQ(areaBody.mergeCol(c), c == 0 || c == 15 || c == 16) << c;
  }
}

// A project takes two rows: 22 rows hold 11 projects on the first page, 24 rows hold 12 on later
// ones. So 23 = 11 + 12 still fits two pages, 24 opens a third, and 36 = 11 + 24 + 1 opens a
// fourth.
TEST(CheckSheetPagesTest, PageCountsPerTickedProjects) {
  const struct {
    int ticked;
    int pages;
  } cases[] = {{1, 1}, {11, 1}, {12, 2}, {23, 2}, {24, 3}, {35, 3}, {36, 4}};
  for (const auto& c : cases) {
    // The count worked out beforehand must agree with the pages the fill really creates, checked
    // just below.
    EXPECT_EQ(CheckSheetPages::pageCountFor(c.ticked), c.pages) << c.ticked;
    Built built;
    build(built, tickedRows(c.ticked), false, 1.0f, checkListSet());
    const ListDocument& doc = built.sheet.document();
    ASSERT_EQ(doc.pages.size(), c.pages) << c.ticked;
    EXPECT_EQ(built.pages.pageCount, c.pages);
    // curPage counts from 0, while the print range counts from 1 and ends on the last page.
    EXPECT_EQ(built.pages.curPage, 0);
    EXPECT_EQ(built.pages.printFrom, 1);
    EXPECT_EQ(built.pages.printTo, c.pages);
    EXPECT_EQ(doc.pages.at(0).body.rows(), 22);
    for (int p = 1; p < c.pages; ++p) {
      EXPECT_EQ(doc.pages.at(p).body.rows(), 24);
      EXPECT_EQ(doc.pages.at(p).body.rowHeight(23), 567);
      // Later pages carry no title but do repeat the column captions.
      EXPECT_EQ(doc.pages.at(p).head.text(0, 1), QStringLiteral("申请\r序号"));
    }
  }
}

// Project n of a page starts at row 2(n − 1). On the second page row 0 is project 12 and row 22 is
// 12 + 11 = 23, so the third page begins with 24.
TEST(CheckSheetPagesTest, RunningNumbersGoOnAcrossPages) {
  Built built;
  build(built, tickedRows(24), false, 1.0f, checkListSet());
  const ListDocument& doc = built.sheet.document();
  EXPECT_EQ(doc.pages.at(0).body.text(20, 0), QStringLiteral("11"));
  EXPECT_EQ(doc.pages.at(1).body.text(0, 0), QStringLiteral("12"));
  EXPECT_EQ(doc.pages.at(1).body.text(1, 0), QStringLiteral("12"));
  EXPECT_EQ(doc.pages.at(1).body.text(22, 1), QStringLiteral("23"));
  EXPECT_EQ(doc.pages.at(2).body.text(0, 1), QStringLiteral("24"));
  // The rest of the last page stays without texts.
  EXPECT_EQ(doc.pages.at(2).body.text(2, 0), QString());
  EXPECT_EQ(doc.pages.at(2).body.text(2, 22), QString());
}

TEST(CheckSheetPagesTest, ProjectPairsOnTheFirstPage) {
  Built built;
  QList<QStringList> rows = tickedRows(3);
  rows.insert(1, listRow(99, false, QString()));             // not ticked
  rows.insert(2, listRow(98, false, QStringLiteral(" √")));  // not exactly the tick
  build(built, rows, false, 1.0f, checkListSet());
  const sheets::SheetGrid& body = built.sheet.document().pages.at(0).body;
  // Column 21 is where a rights row keeps its area string; the sketch cell must carry it unchanged
  // behind the blanks.
  const QString area = listRow(1, false).at(21);

  EXPECT_EQ(body.text(0, 0), QStringLiteral("1"));
  EXPECT_EQ(body.text(1, 0), QStringLiteral("1"));
  // Serials 99 and 98 stood between 1 and 2 in the list; skipping them leaves no gap in the pairs.
  EXPECT_EQ(body.text(2, 1), QStringLiteral("2"));
  EXPECT_EQ(body.text(4, 1), QStringLiteral("3"));
  EXPECT_EQ(body.text(0, 6), QStringLiteral("c16"));  // 面积 from the list's 矿区面积
  EXPECT_EQ(body.text(0, 19), QStringLiteral("c19"));
  EXPECT_EQ(body.text(1, 6), QString());  // the lower row stays empty
  // Columns without a source: 101 blanks in the upper row.
  for (int c = 11; c <= 15; ++c) {
    EXPECT_EQ(body.text(0, c), QString(101, u' ')) << c;
    EXPECT_EQ(body.text(1, c), QString()) << c;
  }
  // The sketch cell: 100 blanks and the area string in both rows of the pair.
  EXPECT_EQ(body.text(0, 22), kBlanks100 + area);
  EXPECT_EQ(body.text(1, 22), kBlanks100 + area);
  // Pairs 4 … 11 keep the template's numbers and blanks, neighbours differing.
  EXPECT_EQ(body.text(6, 0), QStringLiteral("4"));
  EXPECT_EQ(body.text(7, 0), QStringLiteral("4"));
  EXPECT_EQ(body.text(21, 0), QStringLiteral("11"));
  // Rows 6 and 8 begin pairs 4 and 5. With equal blanks the merging sketch column would run the
  // two pairs together, hence two blanks against one.
  EXPECT_EQ(body.text(6, 22), QStringLiteral("  "));
  EXPECT_EQ(body.text(8, 22), QStringLiteral(" "));
  EXPECT_EQ(body.text(6, 1), QString());
}

TEST(CheckSheetPagesTest, ScanEndsAtTheLastTickedRow) {
  QList<QStringList> rows = tickedRows(2);
  rows.insert(1, listRow(7, false, QString()));
  rows.append(listRow(8, false, QString()));
  // The steps are spelled out because build() passes no callback to the fill.
  CheckSheetPages sheet;
  ListPageState pages;
  sheet.Init_Columns(false);
  sheet.Init_Grids(0, checkListSet(), pages);
  int scanned = 0;
  // The list reads ticked, unticked, ticked, unticked. The callback runs for the first two, the
  // third ends the scan, and the fourth is not reached.
  sheet.Fill_Pages(rows, checkListSet(), pages, [&scanned] { ++scanned; });
  // The first ticked row and the unticked one after it; the last ticked row ends the scan.
  EXPECT_EQ(scanned, 2);
  EXPECT_EQ(sheet.document().pages.at(0).body.text(2, 1), QStringLiteral("2"));
}

TEST(CheckSheetPagesTest, DelineationPairs) {
  Built built;
  QList<QStringList> rows = tickedRows(2, true);
  // Column 14 holds the area string on this kind of sheet. Emptying it must still leave the pair
  // its 100 blanks in both rows.
  rows[1][14] = QString();  // a project without coordinates
  build(built, rows, true, 1.0f, checkListSet());
  const sheets::SheetGrid& body = built.sheet.document().pages.at(0).body;
  EXPECT_EQ(body.cols(), 17);
  // Entry 9 of the column table names list column 10, and entry 9 is body column 8.
  EXPECT_EQ(body.text(0, 8), QStringLiteral("c10"));  // 面积 from the list's 矿区面积
  EXPECT_EQ(body.text(0, 4), QStringLiteral("c15"));
  EXPECT_EQ(body.text(0, 15), kBlanks100 + rows[0][14]);
  EXPECT_EQ(body.text(2, 15), kBlanks100);
  EXPECT_EQ(body.text(3, 15), kBlanks100);
  EXPECT_EQ(body.text(0, 16), QString(101, u' '));
  // The lower row holds one blank here, whereas the sourceless columns of the rights sheet leave
  // it empty.
  EXPECT_EQ(body.text(1, 16), QStringLiteral(" "));
}

// One centimetre is about 567 twips, so the top margin of 1.5 cm gives 850 and the left one 567.
// At 0.7 these become 595 and 397.
TEST(CheckSheetPagesTest, PagesStandAtTheMargins) {
  ListSet set = checkListSet();  // top 1.5 cm, left 1.0 cm
  const struct {
    float scale;
    double left, titleTop, laterTop;
    int titleRow, headRow;
  } cases[] = {{1.0f, 567, 850, 567, 624, 510}, {0.7f, 397, 595, 397, 437, 357}};
  for (const auto& c : cases) {
    Built built;
    build(built, tickedRows(12), false, c.scale, set);
    const ListDocument& doc = built.sheet.document();
    // The first page is placed by this call and needs it before its positions can be read.
    built.sheet.placePage(0, set, built.pages);
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(doc.title.left, c.left);
    EXPECT_EQ(doc.title.top, c.titleTop);
    const ListPage& first = doc.pages.at(0);
    // The gap of 80 below the title is not scaled: 850 + 624 + 80 = 1554 at full size, 595 + 437 +
    // 80 = 1112 at 0.7.
    EXPECT_EQ(first.head.top, c.titleTop + c.titleRow + 80);
    EXPECT_EQ(first.head.left, c.left);
    EXPECT_EQ(first.body.top, first.head.top + c.headRow);
    EXPECT_EQ(first.body.left, c.left);
    // Later pages are placed by the fill, half a centimetre higher, without the title.
    const ListPage& second = doc.pages.at(1);
    // 1.5 cm less half a centimetre is 1 cm, which is 567 at full size and 397 at 0.7.
    EXPECT_EQ(second.head.top, c.laterTop);
    EXPECT_EQ(second.body.top, c.laterTop + c.headRow);
    EXPECT_EQ(second.body.left, c.left);
  }
}

TEST(CheckSheetPagesTest, LayoutModeRenewsOnlyTheTitle) {
  ListSet set = checkListSet();
  Built built;
  build(built, tickedRows(12), false, 1.0f, set);
  set.title = QStringLiteral("新 标 题");
  set.leftMargin = 3;
  // Mode 1 keeps the filled pages, where mode 0 in build() is followed by a new fill. The new
  // margin of 3 cm therefore does not move the second page, whose heading stays at 567.
  built.sheet.Init_Grids(1, set, built.pages);
  const ListDocument& doc = built.sheet.document();
  EXPECT_EQ(doc.title.text(0, 0), QStringLiteral("新 标 题"));
  EXPECT_EQ(doc.pages.size(), 2);
  EXPECT_EQ(doc.pages.at(1).head.left, 567);
  EXPECT_EQ(doc.pages.at(0).body.text(0, 1), QStringLiteral("1"));
}

TEST(CheckSheetPagesTest, CopiedGridFormats) {
  sheets::SheetGrid head(2, 3);
  // The two rows get different heights so that the copies show which source row they took theirs
  // from.
  head.setRowHeight(0, 100);
  head.setRowHeight(1, 200);
  head.setColWidth(2, 300);
  head.setMergeRow(1, true);
  head.setMergeCol(2, true);
  head.setColAlignment(1, sheets::LeftCentre);
  head.setText(1, 2, QStringLiteral("x"));
  head.font.bold = true;

  sheets::SheetGrid copy;
  // A count of 0 asks for a full copy: rows, heights, merging, font and texts.
  CheckSheetPages::Copy_Grid_Format(copy, head, 0);
  EXPECT_EQ(copy.rows(), 2);
  EXPECT_EQ(copy.rowHeight(1), 200);
  EXPECT_TRUE(copy.mergeRow(1));
  EXPECT_EQ(copy.text(1, 2), QStringLiteral("x"));
  EXPECT_TRUE(copy.font.bold);

  sheets::SheetGrid body;
  // With a count of 2 the copy becomes a body of four rows. They take the height of source row 0,
  // the column settings come along, and the texts do not.
  CheckSheetPages::Copy_Grid_Format(body, head, 2);
  EXPECT_EQ(body.rows(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(body.rowHeight(r), 100) << r;
  EXPECT_EQ(body.text(1, 2), QString());
  EXPECT_EQ(body.colWidth(2), 300);
  EXPECT_TRUE(body.mergeCol(2));
  EXPECT_EQ(body.colAlignment(1), sheets::LeftCentre);
}

// Just 1 picks the smaller sheet here; 0 gives the same result as 2. The scale keeps the table on
// the paper: at 0.7 the left margin of 397 and the rights title of 15874 end at 16271, inside
// 16832, and at full size 567 + 22677 = 23244 stays inside 23808.
TEST(CheckSheetPagesTest, PaperByOutputPage) {
  const struct {
    qint16 outputPage;
    qint32 width, height;
    float scale;
    int printerPaper;
    const char* panel;
  } cases[] = {{1, 16832, 11905, 0.7f, 9, "打印页面:297×210mm"},
               {2, 23808, 16834, 1.0f, 8, "打印页面:420×297mm"},
               {0, 23808, 16834, 1.0f, 8, "打印页面:420×297mm"}};
  for (const auto& c : cases) {
    const CheckSheetPaper paper = checkSheetPaper(c.outputPage);
    EXPECT_EQ(paper.width, c.width);
    EXPECT_EQ(paper.height, c.height);
    EXPECT_FLOAT_EQ(paper.scale, c.scale);
    EXPECT_EQ(paper.printerPaper, c.printerPaper);
    EXPECT_EQ(paper.panelText, QString::fromUtf8(c.panel));
  }
}

}  // namespace
