/*
 * Keeps the cells of a sheet in one row-major vector, each cell either as a text or as an exact
 * decimal sum. mSummed tells which of the two is current: setText switches a cell to its text and
 * add() to its sum, while text() and number() read whichever applies.
 */
#include "veltrane/statistics/compute/StatTable.h"

#include "common/core/db/DbErrorText.h"

namespace stats {

// mRows and mColumns are declared before the vectors, so their clamped values are ready when
// mCells is sized from them. A negative size gives an empty table.
StatTable::StatTable(int rows, int columns)
    : mRows(qMax(rows, 0)),
      mColumns(qMax(columns, 0)),
      mCells(size_t(mRows) * size_t(mColumns)),
      mSums(mCells.size()),
      mSummed(mCells.size(), false) {}

QString StatTable::text(int row, int column) const {
  if (!inside(row, column)) return QString();
  const size_t cell = at(row, column);
  return mSummed[cell] ? mSums[cell].toString() : mCells[cell];
}

void StatTable::setText(int row, int column, const QString& text) {
  if (!inside(row, column)) return;
  mCells[at(row, column)] = text;
  mSummed[at(row, column)] = false;
}

money::Decimal StatTable::number(int row, int column) const {
  if (inside(row, column) && mSummed[at(row, column)]) return mSums[at(row, column)];
  return money::Decimal::val(text(row, column));
}

// The sum stays a number between adds: the same value as the text written back and read again.
void StatTable::add(int row, int column, const money::Decimal& amount) {
  if (!inside(row, column)) return;
  const size_t cell = at(row, column);
  mSums[cell] = number(row, column) + amount;
  mSummed[cell] = true;
}

void StatTable::clear() {
  for (QString& cell : mCells) cell.clear();
  // Old sums stay in mSums, but with the flags off neither text() nor number() reads them.
  mSummed.assign(mSummed.size(), false);
}

std::vector<std::vector<QString>> StatTable::rows() const {
  std::vector<std::vector<QString>> all(static_cast<size_t>(mRows));
  for (int r = 0; r < mRows; ++r)
    for (int c = 0; c < mColumns; ++c) all[size_t(r)].push_back(text(r, c));
  return all;
}

QString statFailureText(const db::DbResult& failure) {
  return db::errorText(failure);
}

}  // namespace stats
