#include "forms/grid/FlexGridModel.h"

#include <QApplication>
#include <QPalette>

using namespace coords::grid;

namespace {

Qt::Alignment columnAlignment(int column) {
  return (column == ColX || column == ColY) ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter;
}

}  // namespace

namespace forms {

FlexGridModel::FlexGridModel(const GridRows& rows, QObject* parent)
    : QAbstractTableModel(parent), mRows(rows), mShownRows(rows.rowCount() - 1) {
  for (int c = 0; c < kColumnCount; ++c) mHeaders << QString();
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mShownRows;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  const int column = index.column();
  const QPalette palette = QApplication::palette();
  const bool selected = column >= kFirstCellColumn && row >= mSelection.top && row <= mSelection.bottom &&
                        column >= mSelection.firstColumn && column <= mSelection.lastColumn &&
                        !(row == mCurrentRow && column == mCurrentColumn);
  switch (role) {
    case Qt::DisplayRole:
      return mRows.cell(row, column);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(columnAlignment(column));
    case Qt::BackgroundRole:
      if (column == ColRowNo) return palette.button();
      return selected ? palette.highlight() : palette.base();
    case Qt::ForegroundRole:
      if (column == ColRowNo) return palette.buttonText();
      return selected ? palette.highlightedText() : palette.text();
    default:
      return {};
  }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return mHeaders.value(section);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void FlexGridModel::setHeader(int column, const QString& text) {
  if (column < 0 || column >= kColumnCount || mHeaders[column] == text) return;
  mHeaders[column] = text;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void FlexGridModel::setHighlight(const CellRange& selection, int currentRow, int currentColumn) {
  mSelection = selection;
  mCurrentRow = currentRow;
  mCurrentColumn = currentColumn;
  if (mShownRows > 0) emit dataChanged(index(0, 0), index(mShownRows - 1, kColumnCount - 1));
}

void FlexGridModel::sync() {
  const int wanted = mRows.rowCount() - 1;
  if (wanted > mShownRows) {
    beginInsertRows({}, mShownRows, wanted - 1);
    mShownRows = wanted;
    endInsertRows();
  } else if (wanted < mShownRows) {
    beginRemoveRows({}, wanted, mShownRows - 1);
    mShownRows = wanted;
    endRemoveRows();
  }
  if (mShownRows > 0) emit dataChanged(index(0, 0), index(mShownRows - 1, kColumnCount - 1));
}

}  // namespace forms
