/*
 * Serves a CheckList to Qt views as a table. Texts, alignment, colours and headings are fetched
 * from the list at each request and no copy is held, so the list must outlive the model. Views
 * learn of changes through the model's signals: setColourMode has the present cells redrawn,
 * reload makes views start over.
 */
#include "veridane/checks/CheckListModel.h"

#include <QBrush>
#include <QFont>

namespace checks {

CheckListModel::CheckListModel(CheckList& list, QObject* parent) : QAbstractTableModel(parent), mList(list) {}

int CheckListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mList.rowCount();
}

int CheckListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mList.columnCount();
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return mList.cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter |
                                 (mList.columns().at(index.column()).left ? Qt::AlignLeft : Qt::AlignHCenter));
    case Qt::BackgroundRole:
      // Column 0 keeps the fixed column's colour.
      if (index.column() == 0) return QBrush(QColor(240, 240, 240));
      return QBrush(mList.rowColour(index.row(), mColourMode));
    default:
      return {};
  }
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return mList.columns().value(section).heading;
  if (role == Qt::FontRole) {
    QFont font;
    font.setBold(true);
    font.setItalic(true);
    return font;
  }
  return {};
}

void CheckListModel::setColourMode(qint16 mode) {
  mColourMode = mode;
  // With no rows the corner indexes would be invalid, so nothing is emitted; the new mode still
  // applies to rows shown later.
  if (mList.rowCount() > 0) emit dataChanged(index(0, 0), index(mList.rowCount() - 1, mList.columnCount() - 1));
}

// The empty reset makes views ask for sizes and cells again, which a changed row or column count
// needs.
void CheckListModel::reload() {
  beginResetModel();
  endResetModel();
}

}  // namespace checks
