#pragma once
// The contents of a query window's result grid (Flex1), without widgets: row 0 the column headings,
// rows 1 to rows() - 1 one record each; column 0 the tick column ("√" in a ticked row, else ""),
// columns 1 to columns() - 1 the selected fields in select order, the last one 申请序号 where the
// window lists it. The grid view, the outputs and the tests all read this one object.
//
// A record read from the database keeps its values and the table makes a cell's text when the cell is
// read (the grid asks for the rows it draws), so that a long listing holds no texts it never shows.

#include "common/core/db/ValueRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>
#include <vector>

namespace db {
class RowCursor;
}

namespace query {

inline const QString kTick = QStringLiteral("√");

class ResultTable {
 public:
  /// The text of a record's column (1 to n) from its value.
  using CellMaker = std::function<QString(int column, const QVariant& value)>;

  /// Empties the grid and sets its headings (columns 1 to n); column 0 has an empty heading. The
  /// maker gives the texts of the records added as values.
  void reset(const QStringList& headings, CellMaker maker = {});
  /// Adds a record: the texts of columns 1 to n (the tick column starts empty).
  void addRow(const QStringList& cells);
  /// Adds a record from the values of columns 1 to n, in order (the tick column starts empty); the
  /// maker gives their texts when they are read. A value missing at the end reads as "".
  void addRecord(const std::vector<QVariant>& values);
  /// Adds up to count further records from the cursor, in the same way; the number added.
  int addRecords(db::RowCursor& cursor, int count);

  int rows() const { return mValues.rows() + 1; }            // Rows: the heading row included
  int columns() const { return int(mHeadings.size()) + 1; }  // Cols: the tick column included
  QString cell(int row, int column) const;
  /// Writes a cell's text; in the tick column a tick ("√") or none (any other text).
  void setCell(int row, int column, const QString& text);

  /// Width of a column in characters (0: hidden, as the query screen hides 申请序号).
  int widthChars(int column) const;
  void setWidthChars(int column, int chars);

  bool ticked(int row) const;
  /// Toggles the tick of every record row from `from` to `to` (either order; row 0 is left alone).
  void toggleTicks(int from, int to);
  /// Grid rows holding a tick, in grid order.
  QList<int> tickedRows() const;

  /// Sorts the record rows by a column in the generic order (two numbers by value, otherwise as
  /// texts), whole rows moving with their ticks; rows of equal cells keep their order.
  void sortRows(int column, bool ascending);

  /// The last column's values of the first `limit` ticked rows, in grid order (the 申请序号 of the
  /// picker's "选定退出"). A value that is no number is skipped.
  QList<qint32> tickedSerials(int limit) const;

 private:
  /// The record shown in a grid row (1 ..); -1 for the heading row or one out of range.
  int recordAt(int row) const;
  /// The tick of a record (false past the ticks kept), and the place to write it.
  bool isTicked(int record) const;
  char& tickOf(int record);
  /// Puts the records added to mValues since the last one noted at the end of a sorted order.
  void noteAdded();

  QStringList mHeadings;
  db::ValueRows mValues;                        // every record's values (none for a record added as texts)
  std::vector<int> mOrder;                      // the records in grid order; empty while that is the read order
  std::vector<char> mTicked;                    // by record, up to the last one ever ticked
  std::unordered_map<int, QStringList> mTexts;  // by record: the texts of one added as texts or written to
  std::vector<int> mWidths;
  CellMaker mMaker;
};

}  // namespace query
