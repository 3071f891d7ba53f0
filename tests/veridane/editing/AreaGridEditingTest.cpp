// Editing the record editor's grid: whole point numbers, the right-angle pre-fill, the coordinate-order
// warning, the pop-up menu `EDIT_MENU` and the block commands where the tool differs, and blocks
// passed between the two editors' grids and the registration screens' grid control.
#include "AreaGridFixture.h"

#include "forms/grid/GridCommands.h"
#include "forms/grid/Grid_Graph.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

using namespace veridane;

using namespace areagridtest;

namespace {

// One ring of four vertices, each a number, X and Y, followed by the ring's own four values.
// Loaded, it fills rows 1 to 4 with the vertices and row 5 with the ring end, so DataRows() is 5
// and row 6 is the empty entry row that the tests below address.
const QString kSquare =
    "1,4,1,116.2000,39.5600,2,116.2200,39.5600,3,116.2200,39.5500,4,116.2000,39.5500,850,600,北矿体,1,";

class AreaGridEditingTest : public AreaGridTest {};

TEST_F(AreaGridEditingTest, PointNumbersOfDataRowsBecomeWholeNumbers) {
  struct Case {
    const char* typed;
    const char* stored;
    bool overflow;
  };
  // Halves go to the even neighbour: 2.5 becomes 2 while 3.5 becomes 4. Text that is no number
  // stays as typed, and 40000 is too large for the conversion, so it raises the message and also
  // keeps its text.
  const Case cases[] = {{"3.0", "3", false}, {"2.5", "2", false}, {"3.5", "4", false}, {"-1.6", "-2", false},
                        {"J7", "J7", false}, {"*", "*", false},   {"", "", false},     {"40000", "40000", true}};
  grid.Init_Area_Flex(kSquare);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scripted.messages.shown.clear();
    typeInto(2, 1, c.typed);
    EXPECT_EQ(cell(2, 1), c.stored);
    EXPECT_EQ(scripted.messages.texts(),
              c.overflow ? QStringList{"EDIT_FLEX_GRID模块出错。代码:  6\n\r溢出"} : QStringList{});
    // Enter has moved the editor on to the next cell; Escape closes it before the next case
    // begins.
    QTest::keyClick(txtEdit(), Qt::Key_Escape);
  }
  // On the entry row the text is kept as typed.
  typeInto(6, 1, "2.5");
  EXPECT_EQ(cell(6, 1), "2.5");
}

TEST_F(AreaGridEditingTest, RightAngleTurnPrefillsTheNextCorner) {
  struct Case {
    const char* name;
    QStringList first, second;  // x and y of rows 1 and 2
    QStringList prefilled;      // columns 2 and 3 of row 3, empty when nothing is pre-filled
  };
  // Two points that share exactly one value form an edge along the other axis, so the next corner
  // at a right angle keeps the value that just changed. From (4420000, 38500000) to (4420000,
  // 38500500) the shared X is left blank in row 3 and Y 38500500 is carried over.
  const Case cases[] = {
      // Shown as the column shows plane metres, as the rows typed before it.
      {"same X: the next corner keeps Y", {"4420000", "38500000"}, {"4420000", "38500500"}, {"", "38500500.00"}},
      {"same Y: the next corner keeps X", {"4420000", "38500000"}, {"4420300", "38500000"}, {"4420300.00", ""}},
      {"no shared value", {"4420000", "38500000"}, {"4420300", "38500500"}, {}},
      {"same point twice", {"4420000", "38500000"}, {"4420000", "38500000"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.Init_Area_Flex(QVariant());
    // Created after the load, and anew for each case, so that it counts only the typing.
    QSignalSpy changed(&grid, &AreaFlexGrid::MarkChanged);
    for (const QStringList& point : {c.first, c.second}) {
      // The entry row lies just below the data rows. Its number is taken before typing, because
      // the first accepted cell turns it into a data row and DataRows() grows.
      const int row = grid.DataRows() + 1;
      typeInto(row, 1, QString::number(row));  // Enter moves on through X and Y
      QTest::keyClicks(txtEdit(), point[0]);
      QTest::keyClick(txtEdit(), Qt::Key_Tab);
      QTest::keyClicks(txtEdit(), point[1]);
      QTest::keyClick(txtEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(grid.flex()->row(), 3);
    EXPECT_EQ(grid.flex()->col(), 1);
    EXPECT_TRUE(editorOpen());
    if (c.prefilled.isEmpty()) {
      EXPECT_EQ(grid.DataRows(), 2);
      // Two rows of three typed cells give six signals; row 3 is still only the entry row.
      EXPECT_EQ(changed.size(), 6);
    } else {
      EXPECT_EQ(grid.DataRows(), 3);
      EXPECT_EQ(QStringList({cell(3, 2), cell(3, 3)}), c.prefilled);
      EXPECT_EQ(cell(3, 0), "3");
      // The pre-fill makes row 3 a data row and adds one signal for the whole row, not one per
      // cell.
      EXPECT_EQ(changed.size(), 7);
    }
    QTest::keyClick(txtEdit(), Qt::Key_Escape);
  }
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

TEST_F(AreaGridEditingTest, SwappedCoordinatesOfRowOneAreQuestioned) {
  struct Case {
    const char* x;
    const char* y;
    bool warned;
  };
  // Plane metres expect the smaller value first, degrees the larger. The last pair passes although
  // its smaller value comes first like 39.5 and 116.2, since 400 is no degree value.
  const Case cases[] = {{"4420000", "38500000", false}, {"38500000", "4420000", true}, {"116.2", "39.5", false},
                        {"39.5", "116.2", true},        {"360", "400", false},         {"100", "400", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + c.y);
    // Only row 1 takes the tested pair; the other two vertices and the ring end are filler.
    grid.Init_Area_Flex(QString("1,3,1,%1,%2,2,0,0,3,0,0,0,0,,1,").arg(c.x, c.y));
    scripted.messages.shown.clear();
    typeInto(2, 2, "1");  // any advance tests row 1
    EXPECT_EQ(scripted.messages.texts(), c.warned ? QStringList{"请检查坐标输入顺序是否正确！"} : QStringList{});
    if (c.warned) {
      EXPECT_EQ(scripted.messages.shown[0].title, "提示");
      EXPECT_EQ(scripted.messages.shown[0].icon, ui::MsgIcon::Information);
    }
    QTest::keyClick(txtEdit(), Qt::Key_Escape);
  }
}

TEST_F(AreaGridEditingTest, PopUpMenuOffersEveryCommand) {
  grid.Init_Area_Flex(kSquare);
  QMenu* menu = grid.EDIT_MENU();
  EXPECT_EQ(menu->objectName(), "EDIT_MENU");
  EXPECT_EQ(menu->title(), "编辑");
  QStringList captions;
  for (QAction* item : menu->actions()) captions << (item->isSeparator() ? "-" : item->text());
  EXPECT_EQ(captions, QStringList({"追加(&A)", "插入(&I)", "删除(&Y)", "-", "剪切(&T)", "复制(&C)", "粘贴(&P)"}));
  // The enabled states are read after the right click has opened the menu, with the current cell
  // wherever the load left it.
  grid.commands()->rightPressed(grid.mapToGlobal(QPoint(10, 10)));
  for (QAction* item : menu->actions()) EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  menu->hide();

  QSignalSpy changed(&grid, &AreaFlexGrid::MarkChanged);
  grid.flex()->setCurrentCell(2, 2);
  // The blank row goes in above the current one, so the old row 2 is now row 3 and the selection
  // below starts there.
  grid.findChild<QAction*>("E_MENU_1")->trigger();  // 插入
  EXPECT_EQ(grid.DataRows(), 6);
  EXPECT_EQ(rowCells(2), QStringList({"", "", "", "", ""}));
  select(3, 1, 4, 5);
  // The answer must be queued before the trigger, because the question is asked while the command
  // runs.
  scripted.messages.answers = {ui::MsgAnswer::No};
  grid.findChild<QAction*>("E_MENU_4")->trigger();  // 剪切: copies, then asks
  // The first line gives the column range and row count. An empty cell is written as a single
  // space.
  EXPECT_EQ(clipboard(), "STACOL=1;ENDCOL=5;ROWS=2\r\n2,116.2200,39.5600, , \r\n3,116.2200,39.5500, , \r\n");
  EXPECT_EQ(scripted.messages.texts(), QStringList{"确认删除从当前记录行以下2行数据！"});
  EXPECT_EQ(grid.DataRows(), 6);                    // No keeps the rows
  grid.findChild<QAction*>("E_MENU_0")->trigger();  // 追加
  EXPECT_EQ(grid.flex()->row(), 7);
  EXPECT_TRUE(editorOpen());
  // Only the insertion counts as a change; the refused cut and the move to the entry row do not.
  EXPECT_EQ(changed.size(), 1);
}

TEST_F(AreaGridEditingTest, CtrlXCopiesAndAnyColumnsCanBeCopied) {
  grid.Init_Area_Flex(kSquare);
  // Columns 4 and 5 of the ring end: a block need not span the whole row.
  select(5, 4, 5, 5);
  ctrl(Qt::Key_X);
  EXPECT_EQ(clipboard(), "STACOL=4;ENDCOL=5;ROWS=1\r\n北矿体,1\r\n");
  EXPECT_EQ(grid.DataRows(), 5);
  EXPECT_FALSE(grid.edited());
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
}

// A selection that runs into the empty entry row copies its data rows; only one lying on the entry
// row alone is refused.
TEST_F(AreaGridEditingTest, CopyLeavesTheEntryRowOutOfTheBlock) {
  struct Case {
    const char* name;
    int row, column, rowSel, colSel;
    QString clipboard;  // empty: refused
  };
  // Rows 4 to 6 are selected in the first case, yet the header says ROWS=2 because row 6 is
  // dropped. The second case selects upwards and still gives row 5 alone.
  const Case cases[] = {
      {"down from a data row into the entry row", 4, 1, 6, 5,
       "STACOL=1;ENDCOL=5;ROWS=2\r\n4,116.2000,39.5500, , \r\n*,850,600,北矿体,1\r\n"},
      {"up from the entry row", 6, 2, 5, 3, "STACOL=2;ENDCOL=3;ROWS=1\r\n850,600\r\n"},
      {"the entry row alone", 6, 1, 6, 5, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.Init_Area_Flex(kSquare);
    // Without this, the refused case would find the previous case's block instead of an empty
    // clipboard.
    QApplication::clipboard()->clear();
    scripted.messages.shown.clear();
    select(c.row, c.column, c.rowSel, c.colSel);
    ctrl(Qt::Key_C);
    EXPECT_EQ(clipboard(), c.clipboard);
    EXPECT_EQ(scripted.messages.texts(),
              c.clipboard.isEmpty() ? QStringList{"块操作中不能是无效记录行..."} : QStringList{});
    EXPECT_EQ(grid.DataRows(), 5);
  }
}

TEST_F(AreaGridEditingTest, PasteWhereTheToolDiffers) {
  grid.Init_Area_Flex(kSquare);
  select(1, 1, 1, 5);
  ctrl(Qt::Key_C);
  // The selection covers just two columns, but the five-column block replaces rows 2 and 3
  // entirely: 5 - 2 + 1 leaves 4 rows, and the old row 4 becomes row 3.
  select(2, 1, 3, 2);
  ctrl(Qt::Key_V);  // a whole-row block replaces the selected rows without asking
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  EXPECT_EQ(grid.DataRows(), 4);
  EXPECT_EQ(rowCells(2), rowCells(1));
  EXPECT_EQ(rowCells(3).first(), "4");
  select(1, 2, 1, 3);
  ctrl(Qt::Key_C);
  // With four data rows left, row 5 is now the entry row.
  grid.flex()->setCurrentCell(5, 2);
  ctrl(Qt::Key_V);  // a column block on the entry row
  EXPECT_EQ(scripted.messages.texts(), QStringList{"剪切板中数据不符合要求..."});
  EXPECT_EQ(grid.DataRows(), 4);
}

TEST_F(AreaGridEditingTest, BlocksPassBetweenBothEditorsAndTheRegistrationGrid) {
  AreaFlexGrid other;
  forms::Grid_Graph registration;
  other.show();
  registration.show();
  grid.Init_Area_Flex(kSquare);
  select(1, 1, 2, 5);
  ctrl(Qt::Key_C);
  const QString block = clipboard();
  other.Init_Area_Flex(QVariant());
  other.flex()->setCurrentCell(1, 1);
  // The key goes to this grid directly, as the fixture's ctrl() always sends to its own grid.
  QTest::keyClick(other.flex(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(other.DataRows(), 2);
  EXPECT_TRUE(other.edited());
  EXPECT_FALSE(grid.edited());

  registration.setZB_String(QString());
  registration.init_grid_graph();
  QTest::keyClick(registration.findChild<forms::FlexGrid*>("Area_Flex"), Qt::Key_V, Qt::ControlModifier);
  // The block held two vertices and no ring end, so the ring's closing values are written empty.
  EXPECT_EQ(registration.ZB_String(), "1,2,1,116.2000,39.5600,2,116.2200,39.5600,,,,,");
  auto* registrationFlex = registration.findChild<forms::FlexGrid*>("Area_Flex");
  registrationFlex->setCurrentCell(1, 1);
  registrationFlex->setSelectionCorner(2, 5);
  QTest::keyClick(registrationFlex, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard(), block);  // the same text both ways
}

}  // namespace
