/*
 * Storage behind a loaded layout: one flat array of cells, and the edges and sizes of columns and
 * rows. Both classes must be reset to the layout's dimensions before they are filled.
 */
#include "veltrane/printing/ReportLayout.h"

namespace report {

void CellGrid::reset(int maxColumn, int maxRow) {
  // One negative bound turns both into −1, so the product below is 0 and the grid holds no cells.
  mMaxColumn = maxColumn < 0 || maxRow < 0 ? -1 : maxColumn;
  mMaxRow = maxColumn < 0 || maxRow < 0 ? -1 : maxRow;
  mCells.assign(size_t(mMaxColumn + 1) * size_t(mMaxRow + 1), ReportCell());
}

bool CellGrid::contains(int column, int row) const {
  return column >= 0 && row >= 0 && column <= mMaxColumn && row <= mMaxRow;
}

ReportCell& CellGrid::at(int column, int row) {
  // Cells of one column lie together: with a maximum row of 4, (2, 3) is element 2 × 5 + 3 = 13.
  return mCells.at(size_t(column) * size_t(mMaxRow + 1) + size_t(row));
}

const ReportCell& CellGrid::at(int column, int row) const {
  return mCells.at(size_t(column) * size_t(mMaxRow + 1) + size_t(row));
}

void GridGeometry::reset(int columns, int rows) {
  mLeft.assign(size_t(qMax(columns, 0) + 1), 0);
  mWidth = mLeft;
  mTop.assign(size_t(qMax(rows, 0) + 1), 0);
  mHeight = mTop;
}

void GridGeometry::setColumn(int column, double left, double width) {
  if (column <= 0 || column >= int(mLeft.size())) return;
  mLeft[size_t(column)] = left;
  mWidth[size_t(column)] = width;
}

void GridGeometry::setRow(int row, double top, double height) {
  if (row <= 0 || row >= int(mTop.size())) return;
  mTop[size_t(row)] = top;
  mHeight[size_t(row)] = height;
}

}  // namespace report
