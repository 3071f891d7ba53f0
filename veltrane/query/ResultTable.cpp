#include "veltrane/query/ResultTable.h"

#include <algorithm>

namespace query {

void ResultTable::reset(const QStringList& headings) {
  mColumns = int(headings.size()) + 1;
  mCells.clear();
  mCells.push_back(QStringList{QString()} + headings);
  mWidths.assign(size_t(mColumns), 10);
}

void ResultTable::addRow(const QStringList& cells) {
  QStringList row;
  row.reserve(mColumns);
  row << QString();
  for (qsizetype i = 0; i < cells.size() && row.size() < mColumns; ++i) row << cells.at(i);
  while (row.size() < mColumns) row << QString();
  mCells.push_back(std::move(row));
}

void ResultTable::addFullRow(QStringList&& row) {
  row.resize(mColumns);
  mCells.push_back(std::move(row));
}

QString ResultTable::cell(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= mColumns) return {};
  return mCells[size_t(row)].at(column);
}

void ResultTable::setCell(int row, int column, const QString& text) {
  if (row < 0 || row >= rows() || column < 0 || column >= mColumns) return;
  mCells[size_t(row)][column] = text;
}

int ResultTable::widthChars(int column) const {
  return column >= 0 && column < int(mWidths.size()) ? mWidths[size_t(column)] : 0;
}

void ResultTable::setWidthChars(int column, int chars) {
  if (column >= 0 && column < int(mWidths.size())) mWidths[size_t(column)] = chars;
}

void ResultTable::toggleTicks(int from, int to) {
  for (int row = std::max(1, std::min(from, to)); row <= std::max(from, to) && row < rows(); ++row)
    setCell(row, 0, ticked(row) ? QString() : kTick);
}

QList<int> ResultTable::tickedRows() const {
  QList<int> out;
  for (int row = 1; row < rows(); ++row)
    if (ticked(row)) out << row;
  return out;
}

namespace {

/// The grid's generic comparison: two numbers by value, otherwise as texts.
bool genericLess(const QString& a, const QString& b) {
  bool aNumber = false;
  bool bNumber = false;
  const double x = a.trimmed().toDouble(&aNumber);
  const double y = b.trimmed().toDouble(&bNumber);
  if (aNumber && bNumber) return x < y;
  return a.compare(b) < 0;
}

}  // namespace

void ResultTable::sortRows(int column, bool ascending) {
  if (column < 1 || column >= mColumns || rows() < 3) return;
  std::stable_sort(mCells.begin() + 1, mCells.end(), [&](const QStringList& a, const QStringList& b) {
    return ascending ? genericLess(a.at(column), b.at(column)) : genericLess(b.at(column), a.at(column));
  });
}

QList<qint32> ResultTable::tickedSerials(int limit) const {
  QList<qint32> out;
  for (int row = 1; row < rows() && out.size() < limit; ++row) {
    if (!ticked(row)) continue;
    bool ok = false;
    const qint32 serial = cell(row, mColumns - 1).trimmed().toInt(&ok);
    if (ok) out << serial;
  }
  return out;
}

}  // namespace query
