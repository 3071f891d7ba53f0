/*
 * Keeps the data rows in a list, while the header and the entry row exist only as row numbers.
 * Each cell pairs its shown text with an optional stored text: setLoadedCell sets both, setCell
 * drops the stored one on a change, and value() prefers it where present. Row and column numbers
 * start at 1 here, list and array indexes at 0.
 */
#include "common/core/coords/grid/GridRows.h"

#include "common/core/helpers/TextHelpers.h"

namespace coords::grid {

QString GridRows::cell(int row, int column) const {
  if (!isDataRow(row)) return {};
  if (column == ColRowNo) return QString::number(row);
  if (column < kFirstCellColumn || column > kLastCellColumn) return {};
  return mRows[row - 1].shown[size_t(column - 1)];
}

void GridRows::setCell(int row, int column, const QString& text) {
  if (!isDataRow(row) || column < kFirstCellColumn || column > kLastCellColumn) return;
  Row& cells = mRows[row - 1];
  // Writing back the text already shown is no edit and must not cost the cell its stored text.
  if (cells.shown[size_t(column - 1)] == text) return;
  cells.shown[size_t(column - 1)] = text;
  cells.stored[size_t(column - 1)].reset();
}

void GridRows::setLoadedCell(int row, int column, const QString& shown, const QString& stored) {
  if (!isDataRow(row) || column < kFirstCellColumn || column > kLastCellColumn) return;
  mRows[row - 1].shown[size_t(column - 1)] = shown;
  mRows[row - 1].stored[size_t(column - 1)] = stored;
}

QString GridRows::value(int row, int column) const {
  if (isDataRow(row) && column >= kFirstCellColumn && column <= kLastCellColumn)
    if (const std::optional<QString>& stored = mRows[row - 1].stored[size_t(column - 1)]) return *stored;
  return cell(row, column);
}

bool GridRows::isBlockEnd(int row) const {
  return isDataRow(row) && strings::TrimBlanks(mRows[row - 1].shown[0]) == u"*";
}

void GridRows::setDataRows(int count) {
  count = qMax(0, count);
  if (count < dataRows()) mRows.resize(count);
  while (dataRows() < count) mRows.append(Row{});
}

void GridRows::insertEmptyRows(int before, int count) {
  if (count <= 0) return;
  before = qBound(1, before, entryRow());
  mRows.insert(before - 1, count, Row{});
}

void GridRows::removeRows(int first, int count) {
  first = qMax(1, first);
  // With 5 data rows, first 4 and count 10 give last 5, so two rows go.
  const int last = qMin(dataRows(), first + count - 1);
  if (last < first) return;
  mRows.remove(first - 1, last - first + 1);
}

void GridRows::fillEmptyNature(int row) {
  // Judged by value(), so a cell loaded from an empty text but shown as "0" is filled too. The
  // stored text has to go, or value() would still give the empty one.
  if (isBlockEnd(row) && strings::TrimBlanks(value(row, ColNature)).isEmpty()) {
    mRows[row - 1].stored[size_t(ColNature - 1)].reset();
    mRows[row - 1].shown[size_t(ColNature - 1)] = QStringLiteral("1");
  }
}

}  // namespace coords::grid
