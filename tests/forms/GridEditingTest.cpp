// The coordinate grid's row and block commands: append, insert, delete, copy, cut and paste with the
// exact clipboard text, their refusals, questions and events.
#include "tests/forms/GridGraphFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

using namespace gridtest;

namespace {

// Each test starts from kTwoBlocks, so the row numbers below are fixed: header 0, points 1 to 4,
// block end 5, points 6 to 9, block end 10, entry row 11.
class GridEditingTest : public GridGraphTest {
 protected:
  void SetUp() override {
    GridGraphTest::SetUp();
    load(kTwoBlocks);
  }
  // The current cell comes first because the block is stretched from it to the corner. The corner
  // may lie above the current cell, which the delete question depends on.
  void select(int row, int column, int rowSel, int colSel) {
    flex()->setCurrentCell(row, column);
    flex()->setSelectionCorner(rowSel, colSel);
  }
  // Keys go to the grid itself, even while a cell editor is open.
  void ctrl(Qt::Key key) { QTest::keyClick(flex(), key, Qt::ControlModifier); }
  QString clipboard() { return QApplication::clipboard()->text(); }
  // rows() also counts the header and the entry row, so 12 grid rows mean 10 data rows.
  int dataRows() { return flex()->rows() - 2; }
};

TEST_F(GridEditingTest, CopyWholeRowsAndPasteThemBeforeAnotherRow) {
  select(2, 1, 3, 5);
  ctrl(Qt::Key_C);
  // The first line gives the column range and the row count, then each row ends in CRLF. An empty
  // cell is written as one blank, and the row-number column is left out.
  EXPECT_EQ(clipboard(), "STACOL=1;ENDCOL=5;ROWS=2\r\n2,116.2200,39.5600, , \r\n3,116.2200,39.5500, , \r\n");
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  QSignalSpy types(&graph, &forms::Grid_Graph::SetZBType);
  QSignalSpy status(&graph, &forms::Grid_Graph::EnableStatus);
  // A block of whole rows is inserted before the current row, whatever column the cursor is in: 10
  // rows become 12.
  flex()->setCurrentCell(1, 2);
  ctrl(Qt::Key_V);
  EXPECT_EQ(dataRows(), 12);
  EXPECT_EQ(rowCells(1), QStringList({"2", "116.2200", "39.5600", "", ""}));
  EXPECT_EQ(rowCells(3), QStringList({"1", "116.2000", "39.5600", "", ""}));  // the former row 1
  // Column 0 is numbered afresh, while the point's own name in column 1 is still "1".
  EXPECT_EQ(cell(3, 0), "3");
  EXPECT_EQ(flex()->row(), 1);
  // Two rows went in, yet the host hears of one change.
  EXPECT_EQ(changed.size(), 1);
  ASSERT_EQ(types.size(), 1);
  EXPECT_EQ(types[0][0].toInt(), 1);
  EXPECT_EQ(status.size(), 1);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

TEST_F(GridEditingTest, BlockOfColumnsOverwritesCells) {
  select(1, 2, 2, 3);
  QTest::keyClick(flex(), Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(clipboard(), "STACOL=2;ENDCOL=3;ROWS=2\r\n116.2000,39.5600\r\n116.2200,39.5600\r\n");
  // The copied block starts at column 2, so pasting at column 1 is refused and row 6 stays as
  // loaded.
  flex()->setCurrentCell(6, 1);
  ctrl(Qt::Key_V);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"光标所在位置与定义的块起始列不符..."});
  EXPECT_EQ(rowCells(6), QStringList({"1", "116.2030", "39.5300", "", ""}));
  flex()->setCurrentCell(6, 2);
  QTest::keyClick(flex(), Qt::Key_Insert, Qt::ShiftModifier);
  // Only columns 2 and 3 are written over; the names in column 1 stay and no row is added.
  EXPECT_EQ(rowCells(6), QStringList({"1", "116.2000", "39.5600", "", ""}));
  EXPECT_EQ(rowCells(7), QStringList({"2", "116.2200", "39.5600", "", ""}));
  EXPECT_EQ(flex()->row(), 6);
  // From the last data row one row is written; on the entry row nothing happens.
  flex()->setCurrentCell(10, 2);
  ctrl(Qt::Key_V);
  // The target is a block-end row: 700 and 400 give way to the copied coordinates, while its "*",
  // name and last column stay.
  EXPECT_EQ(rowCells(10), QStringList({"*", "116.2000", "39.5600", "南矿体", "1"}));
  EXPECT_EQ(dataRows(), 10);
  // Created after the successful pastes, so it can only record the attempt on the entry row.
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  flex()->setCurrentCell(11, 2);
  ctrl(Qt::Key_V);
  EXPECT_EQ(dataRows(), 10);
  EXPECT_TRUE(changed.isEmpty());
}

TEST_F(GridEditingTest, CopyRefusals) {
  // Three refusals in turn: a block reaching into the entry row, one holding column 1 without
  // column 5, and one holding column 5 without column 1.
  select(10, 1, 11, 5);
  ctrl(Qt::Key_C);
  select(1, 1, 2, 4);
  ctrl(Qt::Key_C);
  select(1, 2, 1, 5);
  ctrl(Qt::Key_C);
  EXPECT_EQ(scripted.messages.texts(),
            QStringList({"块操作中不能是无效记录行...", "拷贝列超出范围...", "拷贝列超出范围..."}));
  EXPECT_EQ(scripted.messages.shown[0].icon, ui::MsgIcon::Critical);
  // The fixture cleared the clipboard, so this shows that a refused copy writes nothing.
  EXPECT_EQ(clipboard(), "");
  select(1, 3, 1, 3);  // a single cell can be copied from the keyboard
  ctrl(Qt::Key_C);
  EXPECT_EQ(clipboard(), "STACOL=3;ENDCOL=3;ROWS=1\r\n39.5600\r\n");
}

TEST_F(GridEditingTest, InsertEmptyRow) {
  // The entry row takes no insertion, and neither does a selection of two rows. A selection across
  // the columns of one row, as further down, is accepted.
  flex()->setCurrentCell(11, 1);
  ctrl(Qt::Key_N);
  select(1, 1, 2, 1);
  ctrl(Qt::Key_N);
  EXPECT_EQ(scripted.messages.texts(), QStringList({"该位置不能插入记录...", "不能选定多行执行插入操作..."}));
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  select(1, 1, 1, 5);
  ctrl(Qt::Key_N);
  EXPECT_EQ(dataRows(), 11);
  // The blank row takes the place of row 1 and pushes the old one down to row 2.
  EXPECT_EQ(rowCells(1), QStringList({"", "", "", "", ""}));
  EXPECT_EQ(rowCells(2).first(), "1");
  EXPECT_EQ(cell(11, 0), "11");
  EXPECT_EQ(cell(12, 0), "");  // the entry row
  EXPECT_EQ(flex()->row(), 1);
  EXPECT_EQ(changed.size(), 1);
}

TEST_F(GridEditingTest, DeleteAsksAndRemovesTheSelectedRows) {
  select(2, 1, 4, 3);
  // The list answers only the first question; with it used up, the second one counts as Yes.
  scripted.messages.answers = {ui::MsgAnswer::No};
  ctrl(Qt::Key_Y);
  EXPECT_EQ(dataRows(), 10);
  // The cursor is at row 4 and the corner at row 2, so the question says "以上" (above) instead of
  // "以下" (below), with the same count of 3.
  select(4, 2, 2, 2);  // upwards
  ctrl(Qt::Key_Y);
  EXPECT_EQ(scripted.messages.texts(),
            QStringList({"确认删除从当前记录行以下3行数据！", "确认删除从当前记录行以上3行数据！"}));
  EXPECT_EQ(scripted.messages.shown[0].title, "警告");
  EXPECT_EQ(dataRows(), 7);
  // With rows 2 to 4 gone, the block end from row 5 moves up to row 2, and the cursor lands there
  // in column 1.
  EXPECT_EQ(rowCells(2).first(), "*");
  EXPECT_EQ(flex()->row(), 2);
  EXPECT_EQ(flex()->col(), 1);

  // From the last data row down to the entry row: one row; the current row becomes the one above.
  scripted.messages.shown.clear();
  select(7, 3, 8, 3);
  ctrl(Qt::Key_Y);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"确认删除当前记录行的数据！"});
  EXPECT_EQ(dataRows(), 6);
  EXPECT_EQ(flex()->row(), 6);
  EXPECT_EQ(cell(7, 0), "");
}

TEST_F(GridEditingTest, DeleteKeyNeedsWholeRows) {
  // Columns 1 to 4 are not whole rows, so Delete does nothing and shows no message. Ctrl+Y has no
  // such condition: it deletes rows from a partial selection.
  select(1, 1, 2, 4);
  QTest::keyClick(flex(), Qt::Key_Delete);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_EQ(dataRows(), 10);
  flex()->setCurrentCell(11, 1);
  QTest::keyClick(flex(), Qt::Key_Delete);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"删除记录中不能是无效记录行..."});
  // Whole rows chosen on the row-number column; deleting every data row leaves two rows.
  QSignalSpy status(&graph, &forms::Grid_Graph::EnableStatus);
  QTest::mouseClick(flex()->viewport(), Qt::LeftButton, {}, flex()->cellRect(1, 0).center());
  // The Shift click ends on the entry row. The selection covers 11 rows, but the question counts
  // only the 10 data rows.
  QTest::mouseClick(flex()->viewport(), Qt::LeftButton, Qt::ShiftModifier, flex()->cellRect(11, 0).center());
  EXPECT_EQ(flex()->selection().lastColumn, 5);
  QTest::keyClick(flex(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(scripted.messages.texts().last(), "确认删除从当前记录行以下10行数据！");
  EXPECT_EQ(flex()->rows(), 2);
  ASSERT_FALSE(status.isEmpty());
  // With no data rows left, the last EnableStatus carries false.
  EXPECT_FALSE(status.last()[0].toBool());
  EXPECT_EQ(graph.ZB_String(), "");
}

TEST_F(GridEditingTest, CutDeletesOnlyWhatReachedTheClipboard) {
  auto* cut = graph.findChild<QAction*>("VKD_P1_0");
  // The copy step refuses a block with the entry row, so no delete question follows and the rows
  // stay.
  select(10, 1, 11, 5);
  cut->trigger();
  EXPECT_EQ(scripted.messages.texts(), QStringList{"块操作中不能是无效记录行..."});
  EXPECT_EQ(dataRows(), 10);
  select(1, 1, 2, 5);
  cut->trigger();
  EXPECT_EQ(clipboard(), "STACOL=1;ENDCOL=5;ROWS=2\r\n1,116.2000,39.5600, , \r\n2,116.2200,39.5600, , \r\n");
  EXPECT_EQ(scripted.messages.texts().last(), "确认删除从当前记录行以下2行数据！");
  EXPECT_EQ(dataRows(), 8);
}

TEST_F(GridEditingTest, PasteOverSelectedRowsAsksFirst) {
  select(1, 1, 1, 5);
  ctrl(Qt::Key_C);
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  // Two columns are enough to mark rows 3 and 4 for replacement. Answering No cancels the whole
  // paste, not just the deletion.
  select(3, 1, 4, 2);
  scripted.messages.answers = {ui::MsgAnswer::No};
  ctrl(Qt::Key_V);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"确认删除从当前记录行以下2行数据！"});
  EXPECT_EQ(dataRows(), 10);
  EXPECT_TRUE(changed.isEmpty());
  select(3, 2, 4, 2);
  ctrl(Qt::Key_V);  // Yes: the two rows are replaced by the pasted one
  // 10 rows less the 2 selected plus the 1 pasted.
  EXPECT_EQ(dataRows(), 9);
  EXPECT_EQ(rowCells(3), QStringList({"1", "116.2000", "39.5600", "", ""}));
  EXPECT_EQ(rowCells(4).first(), "*");
  EXPECT_EQ(flex()->row(), 3);
  EXPECT_EQ(flex()->col(), 1);
  // Deletion and insertion together reach the host as one change.
  EXPECT_EQ(changed.size(), 1);
}

TEST_F(GridEditingTest, PlainLinesAndTheDetectedType) {
  QSignalSpy types(&graph, &forms::Grid_Graph::SetZBType);
  // Without the STACOL line the text is read as comma-separated rows. Two rows are added: neither
  // the line without a comma nor the P2 line after it gets in. "标高" becomes "*" and a lone blank
  // becomes an empty cell.
  QApplication::clipboard()->setText("P1,4400000.5,38500000\n标高,900,800, ,1\nno comma\nP2,1,2\n");
  flex()->setCurrentCell(1, 1);
  ctrl(Qt::Key_V);
  EXPECT_EQ(dataRows(), 12);
  EXPECT_EQ(rowCells(1), QStringList({"P1", "4400000.5", "38500000", "", ""}));
  EXPECT_EQ(rowCells(2), QStringList({"*", "900", "800", "", "1"}));
  ASSERT_EQ(types.size(), 1);
  EXPECT_EQ(types[0][0].toInt(), 0);  // plane
  EXPECT_EQ(graph.ZB_Type(), 0);
  QApplication::clipboard()->setText("P3,10000000,38500000\n");
  ctrl(Qt::Key_V);
  EXPECT_EQ(graph.ZB_Type(), 1);  // X of exactly 10 000 000 is not plane
}

TEST_F(GridEditingTest, PasteRefusals) {
  // Text of blanks alone counts as no data.
  QApplication::clipboard()->setText("   ");
  ctrl(Qt::Key_V);
  // The "=" after ENDCOL is missing. Such text is refused, not read as plain lines, although "a,b"
  // has a comma.
  QApplication::clipboard()->setText("STACOL=1;ENDCOL5;ROWS=1\r\na,b\r\n");
  ctrl(Qt::Key_V);
  EXPECT_EQ(scripted.messages.texts(), QStringList({"没有定义可拷贝的块数据...", "剪切板中数据不符合要求..."}));
  EXPECT_EQ(scripted.messages.shown[1].icon, ui::MsgIcon::Warning);
  EXPECT_EQ(scripted.messages.shown[1].title, "错误");
  EXPECT_EQ(dataRows(), 10);
}

TEST_F(GridEditingTest, CommandsWaitForTheCellEditor) {
  flex()->setCurrentCell(1, 1);
  QTest::keyClick(flex(), Qt::Key_9);  // starts an edit
  ASSERT_FALSE(child<QLineEdit>("TxtEdit")->isHidden());
  QApplication::clipboard()->setText("a,b\n");
  // The editor stays open throughout, so each command must refuse with its own message and leave
  // the rows alone.
  for (Qt::Key key : {Qt::Key_C, Qt::Key_N, Qt::Key_V, Qt::Key_Y}) ctrl(key);
  EXPECT_EQ(scripted.messages.texts(), QStringList({"编辑状态不能执行拷贝操作...", "编辑状态不能执行插入操作...",
                                                    "编辑状态不能执行粘贴操作...", "编辑状态不能执行删除操作..."}));
  EXPECT_EQ(dataRows(), 10);
}

TEST_F(GridEditingTest, AppendOpensTheEditorOnTheEntryRow) {
  QSignalSpy status(&graph, &forms::Grid_Graph::EnableStatus);
  ctrl(Qt::Key_A);
  // Row 11 is the entry row; no data row is added until something is committed there.
  EXPECT_EQ(flex()->row(), 11);
  EXPECT_EQ(flex()->col(), 1);
  auto* editor = child<QLineEdit>("TxtEdit");
  EXPECT_FALSE(editor->isHidden());
  EXPECT_EQ(editor->text(), "");
  EXPECT_EQ(status.size(), 1);
}

TEST_F(GridEditingTest, MenuItemsFollowTheSelectionAndTheClipboard) {
  auto* menu = graph.findChild<QMenu*>("VKD_P");
  ASSERT_NE(menu, nullptr);
  auto enabled = [&] {
    QList<bool> states;
    // The actions are found by object name; item 3 is not checked.
    for (int i : {0, 1, 2, 4}) states << graph.findChild<QAction*>(QStringLiteral("VKD_P1_%1").arg(i))->isEnabled();
    return states;
  };
  flex()->setCurrentCell(1, 1);
  QTest::mousePress(flex()->viewport(), Qt::RightButton, {}, flex()->cellRect(3, 3).center());
  // One selected cell and an empty clipboard: all four items are off, although Ctrl+C does copy a
  // single cell.
  EXPECT_EQ(enabled(), QList<bool>({false, false, false, false}));
  menu->close();
  select(1, 1, 1, 2);
  // Any text that is not blank is enough here, even without a STACOL line or a comma.
  QApplication::clipboard()->setText(" x ");
  QTest::mousePress(flex()->viewport(), Qt::RightButton, {}, flex()->cellRect(3, 3).center());
  EXPECT_EQ(enabled(), QList<bool>({true, true, true, true}));
  EXPECT_EQ(flex()->selection().bottom, 1);  // a right press leaves the selection alone
  menu->close();
}

}  // namespace
