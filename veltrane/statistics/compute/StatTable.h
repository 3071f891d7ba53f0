#pragma once
// The figures of a statistics sheet as a computation leaves them: rows × columns of cell texts with
// the row and column meaning of the sheet's body (column 0, the row labels, is left to the window).
// Cells hold plain decimal texts; every addition reads the cell's number (empty counts 0) and writes
// the exact decimal sum back, so amounts never pass through binary fractions.

#include "common/core/db/DbError.h"
#include "common/core/runtime/Decimal.h"

#include <QString>
#include <functional>
#include <vector>

namespace stats {

class StatTable {
 public:
  StatTable() = default;
  StatTable(int rows, int columns);

  int rowCount() const { return mRows; }
  int columnCount() const { return mColumns; }
  /// The cell's text; "" outside the table.
  QString text(int row, int column) const;
  void setText(int row, int column, const QString& text);
  /// The cell's leading number (0 for an empty cell).
  money::Decimal number(int row, int column) const;
  /// Adds to the cell and writes the sum back as plain decimal text ("0" when it comes to 0).
  void add(int row, int column, const money::Decimal& amount);
  /// Empties every cell.
  void clear();
  /// Every row's texts, row by row (tests and the sheet's copy).
  std::vector<std::vector<QString>> rows() const;

 private:
  bool inside(int row, int column) const { return row >= 0 && row < mRows && column >= 0 && column < mColumns; }
  size_t at(int row, int column) const { return size_t(row) * size_t(mColumns) + size_t(column); }
  int mRows = 0;
  int mColumns = 0;
  std::vector<QString> mCells;
  // A cell that add() last wrote keeps its sum as a number; its text is the sum's plain text.
  std::vector<money::Decimal> mSums;
  std::vector<bool> mSummed;
};

/// Reports progress: rows handled so far of a table of `total` rows (0 when not counted).
using StatProgress = std::function<void(int handled, int total)>;

/// What a computation gives its window: the figures, or, when a query failed, the failure (the
/// figures are then all empty; the window shows the failure).
struct StatRun {
  StatTable table;
  db::DbResult failure;  // ok unless a query failed
  bool ok() const { return failure.ok; }
};

/// The text that tells the user a statistics query failed ("错误代码: ", the driver's number, and
/// its message).
QString statFailureText(const db::DbResult& failure);

}  // namespace stats
