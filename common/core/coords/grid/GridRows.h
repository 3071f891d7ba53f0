#pragma once
// The rows of the coordinate grid, as the grid control and the verification tool's grid number them:
// row 0 is the header, rows 1 to dataRows() the data rows, and the last row (dataRows() + 1) the
// entry row, which is always empty. A data row is a point row (point number, x, y) or a block-end row
// ("*" in the point-number column) that closes the points above it and carries the block's four
// values. Column 0 holds the row number of each data row and is never edited or copied.
//
// Cells are held as text exactly as the grid shows them: geographic values in packed degrees
// (DDD.MMSS), plane values in metres. A cell filled from a stored string also keeps the stored text,
// which value() gives until the cell is changed, so an unedited grid gives back what it was given.

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace coords::grid {

enum GridColumn : int {
  ColRowNo = 0,    // 序号
  ColPointNo = 1,  // 拐点号, "*" on a block-end row
  ColX = 2,        // X or longitude; 起标高 on a block-end row
  ColY = 3,        // Y or latitude; 止标高 on a block-end row
  ColLabel = 4,    // 矿体标识 (block-end rows only)
  ColNature = 5    // 性质 (block-end rows only)
};
inline constexpr int kColumnCount = 6;
inline constexpr int kFirstCellColumn = ColPointNo;
inline constexpr int kLastCellColumn = ColNature;

/// The coordinate type (ZB_Type): 0 plane rectangular, any other value geographic.
inline constexpr int kPlaneType = 0;
inline constexpr int kGeographicType = 1;

/// The most data rows a grid holds (its row counters are 16-bit).
inline constexpr int kMaxDataRows = 32767;

class GridRows {
 public:
  /// The grid's row count (Rows): header, data rows and the entry row; 2 for an empty grid.
  int rowCount() const { return int(mRows.size()) + 2; }
  int dataRows() const { return int(mRows.size()); }
  int entryRow() const { return dataRows() + 1; }
  bool isDataRow(int row) const { return row >= 1 && row <= dataRows(); }

  /// Columns 1 to 5 of a data row as held; column 0 of a data row its row number; "" for the header
  /// row, the entry row and anything outside the grid.
  QString cell(int row, int column) const;
  /// Sets column 1 to 5 of a data row; ignored for any other cell. A text other than the one shown
  /// drops the cell's stored text.
  void setCell(int row, int column, const QString& text);
  /// Sets a cell filled from a stored string: the text shown and the text stored.
  void setLoadedCell(int row, int column, const QString& shown, const QString& stored);
  /// The cell's value: its stored text while the cell is unchanged since it was loaded, else cell().
  QString value(int row, int column) const;

  /// True for a block-end row: its point number, without surrounding blanks, is "*".
  bool isBlockEnd(int row) const;

  /// Sets the number of data rows: new rows are empty, surplus rows go from the end.
  void setDataRows(int count);
  /// Inserts empty data rows before a row (1 to entryRow(); the entry row appends).
  void insertEmptyRows(int before, int count);
  /// Removes data rows first ... first + count - 1 (clipped to the data rows); the rows below move up.
  void removeRows(int first, int count);
  void clear() { mRows.clear(); }

  /// A block-end row whose 性质 is empty (after trimming blanks) gets "1": an empty 性质 counts as 1.
  void fillEmptyNature(int row);

 private:
  struct Row {
    std::array<QString, kLastCellColumn> shown;
    std::array<std::optional<QString>, kLastCellColumn> stored;
  };
  QList<Row> mRows;
};

}  // namespace coords::grid
