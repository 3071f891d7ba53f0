/*
 * Holds a table as one row-by-row list of cells, with separate lists for row heights, column
 * widths, merge flags and column alignments. resize sets the dimensions and brings these lists to
 * the same lengths, so the accessors need only a range check before they index. Merge flags are
 * just stored here; the printing and workbook code reads them when it joins neighbours with equal
 * texts.
 */
#include "common/gui/sheets/SheetGrid.h"

#include <numeric>

namespace sheets {

namespace {
constexpr qint32 kDefaultRowHeight = 255;
constexpr qint32 kDefaultColWidth = 960;
}  // namespace

SheetGrid::SheetGrid(int rows, int cols) {
  resize(rows, cols);
}

void SheetGrid::resize(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  // Each cell gets its own copy of the font as it is now, so a later change to the grid's font
  // does not reach existing cells.
  QVector<Cell> cells(rows * cols, Cell{QString(), font, 0});
  for (int r = 0; r < std::min(rows, mRows); ++r) {
    for (int c = 0; c < std::min(cols, mCols); ++c) {
      // index still uses the old mCols, so the dimensions may change only after this loop: going
      // from 3 to 5 columns, cell (1, 2) moves from 5 to 7.
      cells[r * cols + c] = mCells[index(r, c)];
    }
  }
  mCells = cells;
  mRows = rows;
  mCols = cols;
  // Only added entries take the default; a row dropped and added again does not get its old height
  // back.
  mRowHeights.resize(rows, kDefaultRowHeight);
  mMergeRows.resize(rows, false);
  mColWidths.resize(cols, kDefaultColWidth);
  mMergeCols.resize(cols, false);
  mColAlignments.resize(cols, 0);
}

qint32 SheetGrid::rowHeight(int row) const {
  return row >= 0 && row < mRows ? mRowHeights[row] : 0;
}
void SheetGrid::setRowHeight(int row, qint32 twips) {
  if (row >= 0 && row < mRows) mRowHeights[row] = twips;
}
qint32 SheetGrid::colWidth(int col) const {
  return col >= 0 && col < mCols ? mColWidths[col] : 0;
}
void SheetGrid::setColWidth(int col, qint32 twips) {
  if (col >= 0 && col < mCols) mColWidths[col] = twips;
}
qint32 SheetGrid::height() const {
  return std::accumulate(mRowHeights.begin(), mRowHeights.end(), qint32(0));
}
qint32 SheetGrid::width() const {
  return std::accumulate(mColWidths.begin(), mColWidths.end(), qint32(0));
}

QString SheetGrid::text(int row, int col) const {
  return inside(row, col) ? mCells[index(row, col)].text : QString();
}
void SheetGrid::setText(int row, int col, const QString& text) {
  if (inside(row, col)) mCells[index(row, col)].text = text;
}

bool SheetGrid::mergeRow(int row) const {
  return row >= 0 && row < mRows && mMergeRows[row];
}
void SheetGrid::setMergeRow(int row, bool merge) {
  if (row >= 0 && row < mRows) mMergeRows[row] = merge;
}
bool SheetGrid::mergeCol(int col) const {
  return col >= 0 && col < mCols && mMergeCols[col];
}
void SheetGrid::setMergeCol(int col, bool merge) {
  if (col >= 0 && col < mCols) mMergeCols[col] = merge;
}

int SheetGrid::colAlignment(int col) const {
  return col >= 0 && col < mCols ? mColAlignments[col] : 0;
}
void SheetGrid::setColAlignment(int col, int alignment) {
  if (col >= 0 && col < mCols) mColAlignments[col] = alignment;
}
SheetFont SheetGrid::cellFont(int row, int col) const {
  // Outside the grid the answer is the grid's current font.
  return inside(row, col) ? mCells[index(row, col)].font : font;
}
void SheetGrid::setCellFont(int row, int col, const SheetFont& cellFont) {
  if (inside(row, col)) mCells[index(row, col)].font = cellFont;
}
int SheetGrid::cellAlignment(int row, int col) const {
  return inside(row, col) ? mCells[index(row, col)].alignment : 0;
}
void SheetGrid::setCellAlignment(int row, int col, int alignment) {
  if (inside(row, col)) mCells[index(row, col)].alignment = alignment;
}

void SheetGrid::clearTexts() {
  // The cells themselves stay, so setText can refill the grid without a resize.
  for (Cell& cell : mCells) cell.text.clear();
}

}  // namespace sheets
