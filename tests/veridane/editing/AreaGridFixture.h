#pragma once
// A record editor's coordinate grid shown on its own, with scripted messages and cell access.

#include "support/ScriptedMessages.h"

#include "forms/grid/FlexGrid.h"
#include "forms/grid/FlexGridModel.h"
#include "veridane/editing/AreaFlexGrid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace veridane;

namespace areagridtest {

class AreaGridTest : public testing::Test {
 protected:
  void SetUp() override {
    grid.resize(600, 500);
    grid.show();
    QApplication::clipboard()->clear();
  }

  QString cell(int row, int column) { return grid.flex()->gridModel()->index(row - 1, column).data().toString(); }
  QStringList rowCells(int row) {
    QStringList cells;
    for (int c = 1; c <= 5; ++c) cells << cell(row, c);
    return cells;
  }
  QString header(int column) { return grid.flex()->gridModel()->headerData(column, Qt::Horizontal).toString(); }

  QLineEdit* txtEdit() { return grid.findChild<QLineEdit*>(QStringLiteral("TxtEdit")); }
  bool editorOpen() { return !txtEdit()->isHidden(); }
  // Opens the editor on a cell by typing its first character, then types the rest and the end key.
  void typeInto(int row, int column, const QString& text, Qt::Key end = Qt::Key_Return) {
    grid.flex()->setCurrentCell(row, column);
    QTest::keyClick(grid.flex(), Qt::Key_Return);  // opens on the cell's text
    ASSERT_TRUE(editorOpen());
    txtEdit()->clear();
    QTest::keyClicks(txtEdit(), text);
    QTest::keyClick(txtEdit(), end);
  }
  void select(int row, int column, int rowSel, int colSel) {
    grid.flex()->setCurrentCell(row, column);
    grid.flex()->setSelectionCorner(rowSel, colSel);
  }
  void ctrl(Qt::Key key) { QTest::keyClick(grid.flex(), key, Qt::ControlModifier); }
  QString clipboard() { return QApplication::clipboard()->text(); }

  ScriptedMessages::Guard scripted;
  AreaFlexGrid grid;
};

}  // namespace areagridtest
