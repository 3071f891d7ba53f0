#pragma once
// The rules of the coordinate grid's row and block commands that do not depend on a window: which
// rows a deletion takes, which columns can be copied, the deletion question and the coordinate type
// detected after a paste.

#include "common/core/coords/grid/GridRows.h"

#include <QString>

namespace coords::grid {

/// A run of data rows.
struct RowSpan {
  int first = 1;
  int count = 0;
};

/// The data rows of a selection from row top to row bottom: to the row before the bottom when the
/// bottom is the entry row. count is 0 when the selection holds no data row.
RowSpan selectedDataRows(const GridRows& rows, int top, int bottom);

/// True when a block of these columns can be copied: whole rows (1 to 5) or a block that ends before
/// column 4 (1, 1-2, 1-3, 2, 2-3, 3).
bool copyableColumns(int firstColumn, int lastColumn);

/// The question before deleting rows: "确认删除当前记录行的数据！" for one row, else
/// "确认删除从当前记录行以上<n>行数据！" (selection upwards) or "...以下<n>行数据！".
QString deleteQuestion(int count, bool upwards);

/// The coordinate type of pasted values: plane when 1 000 000 < x < 10 000 000 and
/// 10 000 000 < y < 100 000 000 (strict bounds), else geographic.
int pastedCoordType(double x, double y);

}  // namespace coords::grid
