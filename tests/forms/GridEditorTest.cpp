// The cell editors of the coordinate grid: starting an edit, the keys inside the editors, the degree
// mask and the commit that grows the grid at its entry row.
#include "tests/forms/GridGraphFixture.h"

#include "forms/grid/DegreeMaskEdit.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>

using namespace gridtest;

namespace {

class GridEditorTest : public GridGraphTest {
 protected:
  QLineEdit* txtEdit() { return child<QLineEdit>("TxtEdit"); }
  forms::DegreeMaskEdit* maskEdit() { return child<forms::DegreeMaskEdit>("MaskEdit"); }
  // The editor that is open; null when none is.
  QLineEdit* openEditor() {
    if (!txtEdit()->isHidden()) return txtEdit();
    if (!maskEdit()->isHidden()) return maskEdit();
    return nullptr;
  }
  // Types the text into the open editor and ends it with the key.
  void type(const QString& text, Qt::Key end = Qt::Key_Return) {
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr) << text.toStdString();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
  }
  void doubleClick(int row, int column) {
    QTest::mouseDClick(flex()->viewport(), Qt::LeftButton, {}, flex()->cellRect(row, column).center());
  }
  void startTyping(int row, int column, char first) {
    flex()->setCurrentCell(row, column);
    QTest::keyClick(flex(), first);
  }
};

TEST_F(GridEditorTest, PlaneRowsTypedRowByRow) {
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  startTyping(1, 1, 'J');
  type("1");
  EXPECT_EQ(flex()->rows(), 3);  // the entry row became a data row
  EXPECT_EQ(flex()->col(), 2);
  EXPECT_EQ(openEditor(), txtEdit());  // plane values are plain text
  type("4420000.125");
  type("38500000.5");
  EXPECT_EQ(flex()->row(), 2);  // on to column 1 of the new entry row
  EXPECT_EQ(flex()->col(), 1);
  type("*");
  for (const char* value : {"850", "600", "A", "1"}) type(value);
  EXPECT_EQ(flex()->row(), 3);
  EXPECT_EQ(flex()->col(), 1);
  QTest::keyClick(openEditor(), Qt::Key_Escape);
  EXPECT_EQ(openEditor(), nullptr);
  // A typed plane value shows as the loaded ones do, in metres to the
  // centimetre; the coordinate string keeps what was typed.
  EXPECT_EQ(rowCells(1), QStringList({"J1", "4420000.13", "38500000.50", "", ""}));
  EXPECT_EQ(rowCells(2), QStringList({"*", "850", "600", "A", "1"}));
  EXPECT_EQ(flex()->rows(), 4);
  EXPECT_EQ(changed.size(), 8);
  EXPECT_EQ(graph.ZB_String(), "1,1,J1,4420000.125,38500000.5,850,600,A,1,");
}

TEST_F(GridEditorTest, GeographicValuesThroughTheDegreeMask) {
  graph.setZB_Type(1);
  startTyping(1, 1, '1');
  type("");
  ASSERT_EQ(openEditor(), maskEdit());
  EXPECT_EQ(maskEdit()->text(), "   °  ′  ″");
  type("116.2530");  // "." right-aligns the degrees and jumps to the minutes
  EXPECT_EQ(maskEdit()->text(), "  °  ′  ″");
  type("35.0512");
  EXPECT_EQ(rowCells(1), QStringList({"1", "116.2530", "35.0512", "", ""}));
  // A digit typed on the grid lands in the first degree position.
  startTyping(1, 2, '9');
  EXPECT_EQ(maskEdit()->text(), "9  °  ′  ″");
  EXPECT_EQ(maskEdit()->cursorPosition(), 1);
  QTest::keyClick(maskEdit(), Qt::Key_Escape);
  // Blank minutes and seconds count as 0.
  doubleClick(1, 2);
  QTest::keyClick(maskEdit(), Qt::Key_Delete, Qt::NoModifier);
  maskEdit()->setMaskedText("116°  ′  ″");
  QTest::keyClick(maskEdit(), Qt::Key_Tab);
  EXPECT_EQ(cell(1, 2), "116.0000");
  QTest::keyClick(maskEdit(), Qt::Key_Escape);
  doubleClick(1, 2);
  maskEdit()->setMaskedText("116°25′  ″");
  QTest::keyClick(maskEdit(), Qt::Key_Return);
  EXPECT_EQ(cell(1, 2), "116.2500");
}

TEST_F(GridEditorTest, UntouchedEntryRowAddsNoRow) {
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  doubleClick(1, 1);
  type("");
  EXPECT_EQ(flex()->rows(), 2);
  EXPECT_EQ(openEditor(), nullptr);  // no move to the next cell either
  graph.setZB_Type(1);
  doubleClick(1, 2);
  EXPECT_EQ(openEditor(), maskEdit());
  type("");
  EXPECT_EQ(flex()->rows(), 2);
  EXPECT_TRUE(changed.isEmpty());
}

TEST_F(GridEditorTest, EscapeAndScrollingLeaveTheCell) {
  QString stored = QStringLiteral("1,30,");
  for (int i = 1; i <= 30; ++i) stored += QStringLiteral("%1,116.%2,39.5,").arg(i).arg(2000 + i);
  load(stored + "850,600,,1,");
  startTyping(1, 1, 'X');
  QTest::keyClick(txtEdit(), Qt::Key_Escape);
  EXPECT_EQ(cell(1, 1), "1");
  startTyping(2, 1, 'Y');
  QScrollBar* bar = flex()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->value() + 1);
  EXPECT_EQ(openEditor(), nullptr);
  EXPECT_EQ(cell(2, 1), "2");
}

TEST_F(GridEditorTest, CommitOnData) {
  load(kTwoBlocks);
  QSignalSpy changed(&graph, &forms::Grid_Graph::ZBChanged);
  doubleClick(1, 1);  // emptying a cell leaves the row
  txtEdit()->clear();
  QTest::keyClick(txtEdit(), Qt::Key_Escape, Qt::NoModifier);
  doubleClick(1, 1);
  txtEdit()->clear();
  QTest::keyClick(txtEdit(), Qt::Key_Return);
  EXPECT_EQ(cell(1, 1), "");
  EXPECT_EQ(flex()->rows(), 12);
  EXPECT_EQ(changed.size(), 1);
  QTest::keyClick(openEditor(), Qt::Key_Escape);

  // A value shows with four decimals; confirming it unedited rewrites nothing, so hundredths are kept.
  const struct {
    QString before;
    QString after;
    int changes;
  } cases[] = {{"116.2200", "116.2200", 0}, {"116.253", "116.2530", 0}, {"117.302512", "117.3025", 0}, {"0", "", 1}};
  for (const auto& c : cases) {
    load(QStringLiteral("1,3,1,%1,39.5,2,116.2,39.5,3,116.2,39.4,850,600,,1,").arg(c.before));
    QSignalSpy spy(&graph, &forms::Grid_Graph::ZBChanged);
    doubleClick(1, 2);
    ASSERT_EQ(openEditor(), maskEdit());
    if (c.before == "0") {
      EXPECT_EQ(maskEdit()->text(), "   °  ′  ″");
    }
    QTest::keyClick(maskEdit(), Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), c.after) << c.before.toStdString();
    EXPECT_EQ(spy.size(), c.changes) << c.before.toStdString();
    QTest::keyClick(openEditor(), Qt::Key_Escape);
  }
}

TEST_F(GridEditorTest, EditableCellsAndEditors) {
  load(kTwoBlocks);
  doubleClick(1, 4);
  doubleClick(2, 5);
  EXPECT_EQ(openEditor(), nullptr);
  doubleClick(5, 4);  // a block-end row: plain text even in a geographic grid
  EXPECT_EQ(openEditor(), txtEdit());
  EXPECT_EQ(txtEdit()->text(), "北矿体");
  QTest::keyClick(txtEdit(), Qt::Key_Escape);
  doubleClick(5, 2);
  EXPECT_EQ(openEditor(), txtEdit());
  QTest::keyClick(txtEdit(), Qt::Key_Escape);
  load(kPlaneWithCutOut);
  doubleClick(1, 2);
  EXPECT_EQ(openEditor(), txtEdit());
  EXPECT_EQ(txtEdit()->text(), "4420000.13");  // plane metres show with two decimals
  QTest::keyClick(txtEdit(), Qt::Key_Escape);
  // A blank typed on the grid does nothing; Enter edits the value.
  flex()->setCurrentCell(1, 1);
  QTest::keyClick(flex(), Qt::Key_Space);
  EXPECT_EQ(openEditor(), nullptr);
  QTest::keyClick(flex(), Qt::Key_Return);
  EXPECT_EQ(txtEdit()->text(), "J1");
}

TEST_F(GridEditorTest, ArrowKeysInsideTheEditor) {
  load(kTwoBlocks);
  startTyping(1, 1, 'Q');
  QTest::keyClick(txtEdit(), Qt::Key_Up);  // commits, row 1 stays
  EXPECT_EQ(cell(1, 1), "Q");
  EXPECT_EQ(flex()->row(), 1);
  EXPECT_EQ(openEditor(), nullptr);
  startTyping(3, 1, 'R');
  QTest::keyClick(txtEdit(), Qt::Key_Down);
  EXPECT_EQ(flex()->row(), 4);
  doubleClick(11, 1);
  QTest::keyClick(txtEdit(), Qt::Key_Down);  // the entry row is the last
  EXPECT_EQ(flex()->row(), 11);
  doubleClick(2, 1);
  QTest::keyClick(txtEdit(), Qt::Key_Up, Qt::ControlModifier);  // column 1 stays, the editor reopens
  EXPECT_EQ(flex()->col(), 1);
  EXPECT_EQ(openEditor(), txtEdit());
  QTest::keyClick(txtEdit(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(flex()->col(), 2);
  EXPECT_EQ(openEditor(), maskEdit());
  QTest::keyClick(maskEdit(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(maskEdit(), Qt::Key_Down, Qt::ControlModifier);  // column 4 of a point row: no editor
  EXPECT_EQ(flex()->col(), 4);
  EXPECT_EQ(openEditor(), nullptr);
  doubleClick(5, 5);
  QTest::keyClick(txtEdit(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(flex()->col(), 5);
  EXPECT_EQ(openEditor(), txtEdit());
}

TEST_F(GridEditorTest, ClickingAnotherCellCommits) {
  load(kTwoBlocks);
  startTyping(1, 1, 'Z');
  QTest::mouseClick(flex()->viewport(), Qt::LeftButton, {}, flex()->cellRect(2, 3).center());
  EXPECT_EQ(cell(1, 1), "Z");
  EXPECT_EQ(openEditor(), nullptr);
  EXPECT_EQ(flex()->row(), 2);
  EXPECT_EQ(flex()->col(), 3);
}

TEST_F(GridEditorTest, MaskKeys) {
  graph.setZB_Type(1);
  load("");
  graph.setZB_Type(1);
  doubleClick(1, 2);
  forms::DegreeMaskEdit* mask = maskEdit();
  QTest::keyClicks(mask, "3a5");  // a letter is refused
  EXPECT_EQ(mask->text(), "35 °  ′  ″");
  QTest::keyClick(mask, Qt::Key_Period);
  EXPECT_EQ(mask->text(), " 35°  ′  ″");
  EXPECT_EQ(mask->cursorPosition(), 4);
  QTest::keyClick(mask, Qt::Key_Period);  // after the degree sign "." does nothing
  EXPECT_EQ(mask->text(), " 35°  ′  ″");
  QTest::keyClicks(mask, "5");
  QTest::keyClick(mask, Qt::Key_Backspace);
  QTest::keyClick(mask, Qt::Key_Backspace);  // over the degree sign into the degrees
  EXPECT_EQ(mask->text(), " 3 °  ′  ″");
  EXPECT_EQ(mask->cursorPosition(), 2);
}

}  // namespace
