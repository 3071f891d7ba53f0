/*
 * Presents a ListGrid to a table view without copying its rows: each query reads the list through
 * the reference. A change made in the list therefore reaches the view only when the model
 * announces it, so callers change the list first and call reload afterwards.
 */
#include "veridane/checks/ListGridModel.h"

#include <QBrush>
#include <QFont>

namespace veridane::checks {

ListGridModel::ListGridModel(const ListGrid& list, QObject* parent) : QAbstractTableModel(parent), mList(list) {}

int ListGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a table have no children.
  return parent.isValid() ? 0 : mList.rowCount();
}

int ListGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mList.columnCount();
}

QVariant ListGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return mList.cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | mList.columns().at(index.column()).alignment);
    case Qt::BackgroundRole:
      // Column 0 keeps the fixed column's colour.
      if (index.column() == 0) return QBrush(QColor(240, 240, 240));
      return QBrush(mList.rowColour(index.row(), mColourMode));
    default:
      return {};
  }
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // value() gives an empty heading for a section outside the layout; the line feed makes a
  // two-line heading break.
  if (role == Qt::DisplayRole) return mList.columns().value(section).heading.replace(u'\r', u'\n');
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
  if (role == Qt::FontRole) {
    QFont font;
    font.setBold(true);
    font.setItalic(true);
    return font;
  }
  return {};
}

void ListGridModel::setColourMode(qint16 mode) {
  mColourMode = mode;
  // An empty list has no last row to name, so nothing is announced for it.
  if (mList.rowCount() > 0) emit dataChanged(index(0, 0), index(mList.rowCount() - 1, mList.columnCount() - 1));
}

void ListGridModel::reload() {
  // The reset also clears the view's selection and current cell; a caller that wants to keep a
  // highlight must set it again.
  beginResetModel();
  endResetModel();
}

}  // namespace veridane::checks
