/*
 * Shows a ResultTable in a table view through a model that keeps only a record count of its own.
 * Table row 0 feeds the horizontal header, so model row r is table row r + 1. The table is changed
 * first and the view told afterwards, by refresh() for a change of the whole or showAppended() for
 * new records at the end. Between that notice and the next layout, mPending remembers whether the
 * layout can be cut short.
 */
#include "veltrane/query/ResultGrid.h"

#include "common/gui/ui/Twips.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace query {

int ResultGridModel::rowCount(const QModelIndex& parent) const {
  // Answers with the announced count, not the table's present size, since Qt requires a row count
  // to change only between its begin and end calls.
  return parent.isValid() ? 0 : mShown;
}

int ResultGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mTable.columns();
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return mTable.cell(index.row() + 1, index.column());
  if (role == Qt::TextAlignmentRole && index.column() == 0) return int(Qt::AlignCenter);
  return {};
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole && orientation == Qt::Horizontal) return mTable.cell(0, section);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultGridModel::refresh() {
  beginResetModel();
  mShown = std::max(0, mTable.rows() - 1);
  endResetModel();
}

void ResultGridModel::showAppended() {
  const int records = mTable.rows() - 1;
  if (records <= mShown) return;
  // Qt takes an inclusive range: with 50 rows shown and 80 records in the table, rows 50 to 79 are
  // inserted.
  beginInsertRows({}, mShown, records - 1);
  mShown = records;
  endInsertRows();
}

ResultGrid::ResultGrid(ResultTable& table, const QStringList& sortLabels, QWidget* parent)
    : QTableView(parent),
      mTable(table),
      mModel(new ResultGridModel(table, this)),
      mSortMenu(new QMenu(QStringLiteral("排序"), this)) {
  setModel(mModel);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(280, this));
  setEditTriggers(NoEditTriggers);
  setSelectionMode(ContiguousSelection);
  QAction* ascending = mSortMenu->addAction(sortLabels.value(0));
  QAction* descending = mSortMenu->addAction(sortLabels.value(1));
  connect(ascending, &QAction::triggered, this, [this] {
    mTable.sortRows(wholeColumnSelected(), true);
    refresh();
  });
  connect(descending, &QAction::triggered, this, [this] {
    mTable.sortRows(wholeColumnSelected(), false);
    refresh();
  });
}

void ResultGrid::refresh() {
  // The model reset clears the selection, so the column is noted first and selected again at the
  // end; without that, the sort items would be disabled after one sort.
  const int column = wholeColumnSelected();
  mModel->refresh();
  const double points = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
  for (int c = 0; c < mTable.columns(); ++c) {
    const int chars = mTable.widthChars(c);
    setColumnHidden(c, chars == 0);
    // A twip is a twentieth of a point, so each character gets half the font size: 9 points and 10
    // characters give 900 twips, or 45 points.
    setColumnWidth(c, c == 0 ? ui::twipsToPixels(300, this) : ui::twipsToPixels(points * chars * 10, this));
  }
  if (column > 0) selectColumn(column);
}

void ResultGrid::showAppended() {
  const int last = mModel->rowCount() - 1;
  // Out of sight only when the last row shown so far already lies wholly below the viewport.
  const bool below = last >= 0 && rowViewportPosition(last) >= viewport()->height();
  mModel->showAppended();
  if (mModel->rowCount() == last + 1) return;
  // A full layout already due is never downgraded: rows appended out of sight while More is
  // pending leave it at More.
  mPending = below && mPending != Pending::More ? Pending::RowsBelow : Pending::More;
}

void ResultGrid::reset() {
  mPending = Pending::More;
  QTableView::reset();
}

void ResultGrid::doItemsLayout() {
  // The mark is spent on one layout; a later one that Qt asks for on other grounds finds Nothing
  // and runs in full.
  const Pending pending = std::exchange(mPending, Pending::Nothing);
  if (pending != Pending::RowsBelow) return QTableView::doItemsLayout();
  // The rows in sight stay as they are drawn; only the scroll bar follows the rows added below them.
  updateGeometries();
}

void ResultGrid::toggleSelectedRows() {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  const QModelIndex current = currentIndex();
  if (selected.isEmpty() && !current.isValid()) return;
  int low = current.isValid() ? current.row() : selected.first().row();
  int high = low;
  for (const QModelIndex& index : selected) {
    low = std::min(low, index.row());
    high = std::max(high, index.row());
  }
  // The span runs from the lowest to the highest row and includes the current cell; adding 1 steps
  // over the heading row.
  mTable.toggleTicks(low + 1, high + 1);
  mModel->refresh();
  emit ticksChanged();
}

int ResultGrid::wholeColumnSelected() const {
  const QModelIndexList columns = selectionModel() ? selectionModel()->selectedColumns() : QModelIndexList{};
  if (columns.size() != 1 || mTable.rows() < 2) return -1;
  return columns.first().column() > 0 ? columns.first().column() : -1;
}

void ResultGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return;  // the right button keeps the selection for the sort menu
  QTableView::mousePressEvent(event);
}

void ResultGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton) {
    showSortMenu(event->globalPosition().toPoint());
    return;
  }
  if (indexAt(event->position().toPoint()).isValid()) toggleSelectedRows();
}

void ResultGrid::showSortMenu(const QPoint& globalPosition) {
  const bool whole = wholeColumnSelected() > 0;
  for (QAction* action : mSortMenu->actions()) action->setEnabled(whole);
  mSortMenu->popup(globalPosition);
}

}  // namespace query
