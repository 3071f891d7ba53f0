#include "veltrane/query/ResultTable.h"

#include "common/core/db/RowCursor.h"

#include <algorithm>
#include <numeric>

namespace query {

void ResultTable::reset(const QStringList& headings, CellMaker maker) {
  mHeadings = headings;
  mValues.clear();
  mOrder.clear();
  mTicked.clear();
  mTexts.clear();
  mWidths.assign(size_t(columns()), 10);
  mMaker = std::move(maker);
}

// A listing keeps nothing per record beside its values until the clerk sorts or ticks: the grid order
// is the read order and a record past the ticks' end is not ticked.
void ResultTable::noteAdded() {
  if (mOrder.empty()) return;
  for (int record = int(mOrder.size()); record < mValues.rows(); ++record) mOrder.push_back(record);
}

void ResultTable::addRow(const QStringList& cells) {
  QStringList texts = cells.mid(0, columns() - 1);
  while (texts.size() < columns() - 1) texts << QString();
  mTexts[mValues.rows()] = std::move(texts);
  mValues.append(std::vector<QVariant>());
  noteAdded();
}

void ResultTable::addRecord(const std::vector<QVariant>& values) {
  mValues.append(values);
  noteAdded();
}

int ResultTable::addRecords(db::RowCursor& cursor, int count) {
  const int added = cursor.readValues(count, mValues);
  noteAdded();
  return added;
}

int ResultTable::recordAt(int row) const {
  if (row < 1 || row >= rows()) return -1;
  return mOrder.empty() ? row - 1 : mOrder[size_t(row - 1)];
}

QString ResultTable::cell(int row, int column) const {
  if (column < 0 || column >= columns()) return {};
  if (row == 0) return column == 0 ? QString() : mHeadings.at(column - 1);
  const int record = recordAt(row);
  if (record < 0) return {};
  if (column == 0) return isTicked(record) ? kTick : QString();
  if (const auto texts = mTexts.find(record); texts != mTexts.end()) return texts->second.at(column - 1);
  return mMaker && column <= mValues.columns(record) ? mMaker(column, mValues.value(record, column - 1)) : QString();
}

void ResultTable::setCell(int row, int column, const QString& text) {
  if (column < 0 || column >= columns()) return;
  if (row == 0) {
    if (column > 0) mHeadings[column - 1] = text;
    return;
  }
  const int record = recordAt(row);
  if (record < 0) return;
  if (column == 0) {
    tickOf(record) = text == kTick;
    return;
  }
  auto texts = mTexts.find(record);
  if (texts == mTexts.end()) {
    // The record's texts are made once, when one of its cells is written.
    QStringList made;
    for (int c = 1; c < columns(); ++c) made << cell(row, c);
    texts = mTexts.emplace(record, std::move(made)).first;
  }
  texts->second[column - 1] = text;
}

int ResultTable::widthChars(int column) const {
  return column >= 0 && column < int(mWidths.size()) ? mWidths[size_t(column)] : 0;
}

void ResultTable::setWidthChars(int column, int chars) {
  if (column >= 0 && column < int(mWidths.size())) mWidths[size_t(column)] = chars;
}

bool ResultTable::ticked(int row) const {
  return isTicked(recordAt(row));
}

bool ResultTable::isTicked(int record) const {
  return record >= 0 && size_t(record) < mTicked.size() && mTicked[size_t(record)];
}

char& ResultTable::tickOf(int record) {
  if (size_t(record) >= mTicked.size()) mTicked.resize(size_t(mValues.rows()), 0);
  return mTicked[size_t(record)];
}

void ResultTable::toggleTicks(int from, int to) {
  for (int row = std::max(1, std::min(from, to)); row <= std::max(from, to) && row < rows(); ++row) {
    char& tick = tickOf(recordAt(row));
    tick = !tick;
  }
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
  if (column < 1 || column >= columns() || rows() < 3) return;
  // Each cell's text and number are made once, not once for every comparison; the records' order
  // is sorted, the records stay where they are.
  if (mOrder.empty()) {
    mOrder.resize(size_t(mValues.rows()));
    std::iota(mOrder.begin(), mOrder.end(), 0);
  }
  std::vector<SortKey> keys(size_t(mValues.rows()));
  for (int row = 1; row < rows(); ++row) {
    SortKey& key = keys[size_t(recordAt(row))];
    key.text = cell(row, column);
    key.number = key.text.trimmed().toDouble(&key.isNumber);
  }
  std::stable_sort(mOrder.begin(), mOrder.end(), [&](int a, int b) {
    return ascending ? genericLess(keys[size_t(a)], keys[size_t(b)]) : genericLess(keys[size_t(b)], keys[size_t(a)]);
  });
}

QList<qint32> ResultTable::tickedSerials(int limit) const {
  QList<qint32> out;
  for (int row = 1; row < rows() && out.size() < limit; ++row) {
    if (!ticked(row)) continue;
    bool ok = false;
    const qint32 serial = cell(row, columns() - 1).trimmed().toInt(&ok);
    if (ok) out << serial;
  }
  return out;
}

}  // namespace query
