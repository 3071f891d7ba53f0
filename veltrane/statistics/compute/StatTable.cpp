#include "veltrane/statistics/compute/StatTable.h"

#include "common/core/db/DbErrorText.h"

namespace stats {

StatTable::StatTable(int rows, int columns)
    : mRows(qMax(rows, 0)), mColumns(qMax(columns, 0)), mCells(size_t(mRows) * size_t(mColumns)) {}

QString StatTable::text(int row, int column) const {
  return inside(row, column) ? mCells[size_t(row) * size_t(mColumns) + size_t(column)] : QString();
}

void StatTable::setText(int row, int column, const QString& text) {
  if (inside(row, column)) mCells[size_t(row) * size_t(mColumns) + size_t(column)] = text;
}

Decimal StatTable::number(int row, int column) const {
  return Decimal::val(text(row, column));
}

void StatTable::add(int row, int column, const Decimal& amount) {
  if (inside(row, column)) setText(row, column, (number(row, column) + amount).toString());
}

void StatTable::clear() {
  for (QString& cell : mCells) cell.clear();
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
