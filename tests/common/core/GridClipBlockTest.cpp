// The clipboard block of the coordinate grids and the row rules of the grid's editing commands.
#include "common/core/coords/grid/GridClipBlock.h"
#include "common/core/coords/grid/GridEditing.h"

#include "tests/common/core/GridRowsFixture.h"

#include <gtest/gtest.h>

using namespace coords::grid;

namespace {

const GridRows kRows = gridRowsOf({{"1", "117.3000", "39.5000"},
                                   {"", "117.4000", "39.5000"},
                                   {"3", "117.4000", "39.6000"},
                                   {"*", "850", "600", "", "1"}});

TEST(GridClipBlock, CopyText) {
  // Columns 1 to 3 over two point rows, the second without a point number.
  EXPECT_EQ(makeGridClipBlock(kRows, {1, 2, 1, 3}),
            "STACOL=1;ENDCOL=3;ROWS=2\r\n1,117.3000,39.5000\r\n ,117.4000,39.5000\r\n");
  // Whole rows: empty cells are one blank, the last one before the line end too.
  EXPECT_EQ(makeGridClipBlock(kRows, {3, 4, 1, 5}),
            "STACOL=1;ENDCOL=5;ROWS=2\r\n3,117.4000,39.6000, , \r\n*,850,600, ,1\r\n");
}

TEST(GridClipBlock, ReadHeaderAndLines) {
  const ClipPaste whole = readGridClipBlock("STACOL=1;ENDCOL=5;ROWS=2\r\na,b\r\nc,d\r\n");
  EXPECT_EQ(whole.status, ClipPaste::Status::Ok);
  EXPECT_TRUE(whole.hasHeader);
  EXPECT_FALSE(whole.blockMode());
  EXPECT_EQ(whole.lines, QStringList({"a,b\r", "c,d\r"}));

  const ClipPaste block = readGridClipBlock("  STACOL=2;ENDCOL=3;ROWS=9\nx,y");  // LF only, no final line end
  EXPECT_TRUE(block.blockMode());
  EXPECT_EQ(block.firstColumn, 2);
  EXPECT_EQ(block.lastColumn, 3);
  EXPECT_EQ(block.lines, QStringList({"x,y"}));

  const ClipPaste plain = readGridClipBlock("1,2,3\n*,4\n");
  EXPECT_FALSE(plain.hasHeader);
  EXPECT_FALSE(plain.blockMode());
  EXPECT_EQ(plain.lines, QStringList({"1,2,3", "*,4"}));

  EXPECT_EQ(readGridClipBlock("   ").status, ClipPaste::Status::Empty);
  EXPECT_EQ(readGridClipBlock("STACOL=1;ENDCOL5;ROWS=2\r\n").status, ClipPaste::Status::BadHeader);
  EXPECT_EQ(readGridClipBlock("STACOL=1;ENDCOL=5\r\n").status, ClipPaste::Status::BadHeader);
}

TEST(GridClipBlock, LineCells) {
  EXPECT_EQ(clipLineCells(" 1 , 117.3 ,39.5 \r"), QStringList({"1", "117.3", "39.5"}));
  EXPECT_EQ(clipLineCells(" ,a, \r\n"), QStringList({"", "a", ""}));
}

TEST(GridClipBlock, PasteRows) {
  GridRows rows = kRows;
  const int inserted = pasteRows(rows, 2, {"A,1,2\r", "标高,9,8, ,-1,extra\r", "no comma", "B,3,4\r"});
  EXPECT_EQ(inserted, 2);  // the line without "," ends the paste
  ASSERT_EQ(rows.dataRows(), 6);
  EXPECT_EQ(rows.cell(2, ColPointNo), "A");
  EXPECT_EQ(rows.cell(3, ColPointNo), "*");
  EXPECT_EQ(rows.cell(3, ColNature), "-1");
  EXPECT_EQ(rows.cell(4, ColX), "117.4000");  // the former row 2 moved down
  EXPECT_EQ(rows.cell(4, ColRowNo), "4");
}

TEST(GridClipBlock, PasteBlock) {
  GridRows rows = kRows;
  EXPECT_EQ(pasteBlock(rows, 3, ColX, {"1.1,2.2,3.3,4.4,5.5\r", "6,7\r", "8,9\r"}), 2);
  EXPECT_EQ(QStringList({rows.cell(3, 1), rows.cell(3, 2), rows.cell(3, 3), rows.cell(3, 4), rows.cell(3, 5)}),
            QStringList({"3", "1.1", "2.2", "3.3", "4.4"}));  // beyond column 5 is dropped
  EXPECT_EQ(rows.cell(4, ColPointNo), "*");                   // other cells keep their values
  EXPECT_EQ(rows.cell(4, ColX), "6");
  EXPECT_EQ(rows.dataRows(), 4);  // the third line had no row left
}

TEST(GridEditing, Rules) {
  EXPECT_EQ(selectedDataRows(kRows, 2, 3).count, 2);
  EXPECT_EQ(selectedDataRows(kRows, 4, 5).count, 1);  // down to the entry row
  EXPECT_EQ(selectedDataRows(kRows, 5, 5).count, 0);
  for (auto [first, last, ok] : {std::tuple{1, 5, true},
                                 {1, 1, true},
                                 {1, 2, true},
                                 {1, 3, true},
                                 {2, 2, true},
                                 {2, 3, true},
                                 {3, 3, true},
                                 {1, 4, false},
                                 {2, 5, false},
                                 {4, 4, false},
                                 {5, 5, false}})
    EXPECT_EQ(copyableColumns(first, last), ok) << first << "-" << last;
  EXPECT_EQ(deleteQuestion(1, false), "确认删除当前记录行的数据！");
  EXPECT_EQ(deleteQuestion(3, false), "确认删除从当前记录行以下3行数据！");
  EXPECT_EQ(deleteQuestion(2, true), "确认删除从当前记录行以上2行数据！");
  EXPECT_EQ(pastedCoordType(4400000, 38500000), kPlaneType);
  EXPECT_EQ(pastedCoordType(10000000, 38500000), kGeographicType);
  EXPECT_EQ(pastedCoordType(4400000, 100000000), kGeographicType);
  EXPECT_EQ(pastedCoordType(117.3, 39.5), kGeographicType);
}

}  // namespace
