#pragma once
// `BGlist`, the block list of the sketch frame: one row per block with its tick "√" (column 0), its
// elevations "起标高,止标高" (column 1, "标 高"), its area in km² (column 2, "面积"), a cell painted in
// its colour (column 3, "颜色") and, in a hidden column 4, its block number, which moves with the row.
// Rows are numbered from 1 as in the grid (the header is row 0). A left press makes the pressed cell
// current before it is reported; a right press is reported as it is.

#include "common/core/coords/grid/GridBlocks.h"
#include "forms/grid/SketchRenderer.h"

#include <QTableWidget>

namespace forms {

class BlockList : public QTableWidget {
  Q_OBJECT
 public:
  enum Column { ColTick = 0, ColElevation = 1, ColArea = 2, ColColour = 3, ColBlock = 4 };

  explicit BlockList(QWidget* parent = nullptr);

  /// Five columns and no row (the header only).
  void setUp();
  /// Fill_BGlist: one ticked row per record, in block order, aligned left.
  void fill(const QList<coords::grid::Block_Rec>& blocks);
  /// The row count with the header row (BGlist.Rows).
  int listRows() const { return rowCount() + 1; }

  bool ticked(int row) const;
  void setTicked(int row, bool on);
  int blockOf(int row) const;
  QRgb colourOf(int row) const;
  void setColour(int row, QRgb colour);
  /// Moves a row to the bottom: its texts and colour go last, the rows below move up by one.
  void moveToBottom(int row);
  /// The rows in list order for the sketch.
  QList<SketchListRow> sketchRows() const;

  /// The current cell, in list numbering (row from 1; 0 when there is none).
  int currentListRow() const { return currentRow() + 1; }
  void setCurrentListCell(int row, int column);

 signals:
  /// A mouse button went down at the viewport position y (after a left press made its cell current).
  void mouseDown(Qt::MouseButton button, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTableWidgetItem* cellItem(int row, int column);
};

}  // namespace forms
