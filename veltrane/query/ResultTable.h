#pragma once
// The contents of a query window's result grid (Flex1), without widgets: row 0 the column headings,
// rows 1 to rows() - 1 one record each; column 0 the tick column ("√" in a ticked row), columns 1 to
// columns() - 1 the selected fields in select order, the last one 申请序号 where the window lists it.
// The grid view, the outputs and the tests all read this one object.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace query {

inline const QString kTick = QStringLiteral("√");

class ResultTable {
 public:
  /// Empties the grid and sets its headings (columns 1 to n); column 0 has an empty heading.
  void reset(const QStringList& headings);
  /// Adds a record: the texts of columns 1 to n (the tick column starts empty).
  void addRow(const QStringList& cells);
  /// The same from the texts of every column, the tick column's first; the list is taken over.
  void addFullRow(QStringList&& row);

  int rows() const { return int(mCells.size()); }  // Rows: the heading row included
  int columns() const { return mColumns; }         // Cols: the tick column included
  QString cell(int row, int column) const;
  void setCell(int row, int column, const QString& text);

  /// Width of a column in characters (0: hidden, as the query screen hides 申请序号).
  int widthChars(int column) const;
  void setWidthChars(int column, int chars);

  bool ticked(int row) const { return cell(row, 0) == kTick; }
  /// Toggles the tick of every record row from `from` to `to` (either order; row 0 is left alone).
  void toggleTicks(int from, int to);
  /// Grid rows holding a tick, in grid order.
  QList<int> tickedRows() const;

  /// Sorts the record rows by a column in the generic order (numbers by value before or after texts
  /// compared as texts), whole rows moving with their ticks.
  void sortRows(int column, bool ascending);

  /// The last column's values of the first `limit` ticked rows, in grid order (the 申请序号 of the
  /// picker's "选定退出"). A value that is no number is skipped.
  QList<qint32> tickedSerials(int limit) const;

 private:
  std::vector<QStringList> mCells;  // row 0 the headings
  std::vector<int> mWidths;
  int mColumns = 1;
};

}  // namespace query
