#pragma once
// The result grid `Flex1` of the query windows: a view of a ResultTable whose heading row is the
// table's row 0 and whose first column holds the ticks. A left click on a record toggles its tick, a
// drag toggles every row it spans; a click on a column heading selects the column, and the right
// button then offers the sort menu "排序" (its items enabled only while one whole column is selected).

#include "veltrane/query/ResultTable.h"

#include <QAbstractTableModel>
#include <QTableView>

class QMenu;

namespace query {

class ResultGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ResultGridModel(ResultTable& table, QObject* parent = nullptr)
      : QAbstractTableModel(parent), mTable(table) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  /// Tells the view that the table changed as a whole.
  void refresh();
  /// Tells the view about the records added at the table's end since the last refresh or append.
  void showAppended();

 private:
  ResultTable& mTable;
  int mShown = 0;  // the records the view knows of
};

class ResultGrid : public QTableView {
  Q_OBJECT
 public:
  /// sortLabels: the texts of the two sort items ("升序排序"/"降序排序" or "升序"/"降序").
  ResultGrid(ResultTable& table, const QStringList& sortLabels, QWidget* parent = nullptr);

  ResultTable& table() { return mTable; }
  ResultGridModel* gridModel() const { return mModel; }
  QMenu* sortMenu() const { return mSortMenu; }
  /// Brings the view in step after the table changed (widths from the table, in the grid's font).
  void refresh();
  /// Shows the records added at the table's end since the last refresh or append. Rows that come
  /// below the rows in sight change only the scroll bar: the grid is not drawn again for them.
  void showAppended();
  void reset() override;
  /// Toggles the ticks of the rows the selection spans (a click on a record row or a drag).
  void toggleSelectedRows();
  /// The column selected whole, or -1 (what enables the sort items).
  int wholeColumnSelected() const;

 signals:
  void ticksChanged();

 protected:
  void doItemsLayout() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void showSortMenu(const QPoint& globalPosition);

  ResultTable& mTable;
  ResultGridModel* mModel;
  QMenu* mSortMenu;
  // What the view's next layout follows: nothing yet, rows appended out of sight alone, or more.
  enum class Pending { Nothing, RowsBelow, More };
  Pending mPending = Pending::Nothing;
};

}  // namespace query
