#include "veltrane/query/ResultTable.h"

#include <algorithm>
#include <numeric>

namespace query {

void ResultTable::reset(const QStringList& headings, CellMaker maker) {
  mColumns = int(headings.size()) + 1;
  mRows.clear();
  mRows.push_back({QString(), headings, {}});
  mWidths.assign(size_t(mColumns), 10);
  mMaker = std::move(maker);
}

void ResultTable::addRow(const QStringList& cells) {
  QStringList texts = cells.mid(0, mColumns - 1);
  while (texts.size() < mColumns - 1) texts << QString();
  mRows.push_back({QString(), std::move(texts), {}});
}

void ResultTable::addValues(db::RowValues values) {
  mRows.push_back({QString(), {}, std::move(values)});
}

QString ResultTable::cell(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= mColumns) return {};
  const Row& r = mRows[size_t(row)];
  if (column == 0) return r.tick;
  if (!r.texts.isEmpty()) return r.texts.at(column - 1);
  return mMaker && column <= r.values.count() ? mMaker(column, r.values.value(column - 1)) : QString();
}

void ResultTable::makeTexts(Row& row) const {
  if (!row.texts.isEmpty()) return;
  row.texts.reserve(mColumns - 1);
  for (int column = 1; column < mColumns; ++column)
    row.texts << (mMaker && column <= row.values.count() ? mMaker(column, row.values.value(column - 1)) : QString());
  row.values = {};
}

void ResultTable::setCell(int row, int column, const QString& text) {
  if (row < 0 || row >= rows() || column < 0 || column >= mColumns) return;
  Row& r = mRows[size_t(row)];
  if (column == 0) {
    r.tick = text;
    return;
  }
  makeTexts(r);
  r.texts[column - 1] = text;
}

int ResultTable::widthChars(int column) const {
  return column >= 0 && column < int(mWidths.size()) ? mWidths[size_t(column)] : 0;
}

void ResultTable::setWidthChars(int column, int chars) {
  if (column >= 0 && column < int(mWidths.size())) mWidths[size_t(column)] = chars;
}

bool ResultTable::ticked(int row) const {
  return row >= 0 && row < rows() && mRows[size_t(row)].tick == kTick;
}

void ResultTable::toggleTicks(int from, int to) {
  for (int row = std::max(1, std::min(from, to)); row <= std::max(from, to) && row < rows(); ++row)
    mRows[size_t(row)].tick = ticked(row) ? QString() : kTick;
}

QList<int> ResultTable::tickedRows() const {
  QList<int> out;
  for (int row = 1; row < rows(); ++row)
    if (ticked(row)) out << row;
  return out;
}

namespace {

/// A cell as the generic order compares it: by value when it reads as a number.
struct SortKey {
  QString text;
  bool isNumber = false;
  double number = 0;
};

/// The grid's generic comparison: two numbers by value, otherwise as texts.
bool genericLess(const SortKey& a, const SortKey& b) {
  if (a.isNumber && b.isNumber) return a.number < b.number;
  return a.text.compare(b.text) < 0;
}

}  // namespace

void ResultTable::sortRows(int column, bool ascending) {
  if (column < 1 || column >= mColumns || rows() < 3) return;
  // Each cell's text and number are made once, not once for every comparison.
  std::vector<SortKey> keys(mRows.size());
  for (int row = 1; row < rows(); ++row) {
    SortKey& key = keys[size_t(row)];
    key.text = cell(row, column);
    key.number = key.text.trimmed().toDouble(&key.isNumber);
  }
  std::vector<size_t> order(mRows.size() - 1);
  std::iota(order.begin(), order.end(), size_t(1));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return ascending ? genericLess(keys[a], keys[b]) : genericLess(keys[b], keys[a]);
  });
  std::vector<Row> sorted;
  sorted.reserve(mRows.size());
  sorted.push_back(std::move(mRows.front()));
  for (const size_t row : order) sorted.push_back(std::move(mRows[row]));
  mRows = std::move(sorted);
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
