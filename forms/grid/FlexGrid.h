#pragma once
// The coordinate grid `Area_Flex`: a view of the grid rows with a fixed header row and a fixed
// row-number column, which keeps the current cell (Row, Col) and the other corner of the selection
// (RowSel, ColSel) itself, as the delete and clipboard commands need both. The cells are never edited
// in place: the grid control lays its cell editors over them.
//
// Mouse: a left press makes the cell current and starts a selection that a drag or a Shift+press
// extends; a press on the row-number column selects whole rows (columns 1 to 5); a right press only
// reports its position. Keys: arrows, Home, End, Page Up and Page Down move the current cell (with
// Shift they move the selection's other corner); other keys are offered to the control first.
// Rows and columns are grid numbers: rows 1 to rows() - 1 (the last is the entry row), columns 1 to 5.

#include "common/core/coords/grid/GridClipBlock.h"
#include "common/core/coords/grid/GridRows.h"

#include <QKeyEvent>
#include <QTableView>

namespace forms {

class FlexGridModel;

class FlexGrid : public QTableView {
  Q_OBJECT
 public:
  /// The rows stay owned by the caller and must outlive the grid.
  explicit FlexGrid(const coords::grid::GridRows& rows, QWidget* parent = nullptr);

  FlexGridModel* gridModel() const { return mModel; }

  int row() const { return mRow; }
  int col() const { return mCol; }
  int rowSel() const { return mRowSel; }
  int colSel() const { return mColSel; }
  /// The grid's row count (Rows): header, data rows and the entry row.
  int rows() const;
  /// The selection as a rectangle (top, bottom, first and last column).
  coords::grid::CellRange selection() const;
  /// True when the selection covers more than one cell.
  bool multiCellSelection() const { return mRow != mRowSel || mCol != mColSel; }

  /// Makes a cell current (clipped to the grid) and collapses the selection onto it; scrolls it into
  /// view without reporting a scroll.
  void setCurrentCell(int row, int column);
  /// Sets the selection's other corner (clipped to the grid).
  void setSelectionCorner(int rowSel, int colSel);

  /// Brings the view in step after the rows changed; keeps the current cell inside the grid.
  void syncRows();
  /// The rectangle of a cell in the viewport's coordinates.
  QRect cellRect(int row, int column) const;

 signals:
  /// The current cell is about to move by the mouse or the keyboard (LeaveCell), or a mouse button
  /// was pressed on the grid.
  void leaveCell();
  /// A key went down; set handled to keep the grid from acting on it.
  void keyDown(QKeyEvent* event, bool& handled);
  /// A character was typed (text of the key), or Enter ("\r").
  void keyTyped(const QString& text);
  void cellDoubleClicked();
  void rightPressed(const QPoint& globalPosition);
  void gotFocus();
  /// The user scrolled the grid.
  void scrolled();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool navigate(QKeyEvent* event);
  void updateHighlight();
  int clampRow(int row) const;
  static int clampColumn(int column);

  FlexGridModel* mModel;
  int mRow = 1;
  int mCol = 1;
  int mRowSel = 1;
  int mColSel = 1;
  bool mDragging = false;
  bool mRowDrag = false;  // dragging over the row-number column
  bool mQuietScroll = false;
};

}  // namespace forms
