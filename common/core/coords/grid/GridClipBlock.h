#pragma once
// GridClipBlock, the plain text in which the coordinate grids of the main program and of the
// verification tool exchange blocks of cells through the system clipboard:
//   STACOL=<first column>;ENDCOL=<last column>;ROWS=<rows> CR LF
//   one line per row: the cells of the first to the last column as the grid holds them (not
//   trimmed), an empty cell as one blank, joined by ","; every line ended by CR LF.
// Columns are grid columns 1 to 5. Cells are neither quoted nor escaped: a "," inside a cell splits
// it in two when pasted. A paste is lenient: without a header all lines are whole rows; LF-only line
// ends, a missing last line end and blanks around cells are accepted; ROWS is never read.

#include "common/core/coords/grid/GridRows.h"

#include <QString>
#include <QStringList>

namespace coords::grid {

/// A rectangle of cells in grid numbering: rows top to bottom, columns first to last.
struct CellRange {
  int top = 1;
  int bottom = 1;
  int firstColumn = 1;
  int lastColumn = 1;
};

/// The clipboard text of the cells of the range.
QString makeGridClipBlock(const GridRows& rows, const CellRange& range);

/// A clipboard text read for pasting.
struct ClipPaste {
  enum class Status {
    Ok,
    Empty,     // nothing but blanks: "没有定义可拷贝的块数据..."
    BadHeader  // a header whose "=" does not stand before its ";": "剪切板中数据不符合要求..."
  };
  Status status = Status::Ok;
  bool hasHeader = false;
  double firstColumn = kFirstCellColumn;  // the header's STACOL and ENDCOL, read as numbers
  double lastColumn = kLastCellColumn;
  QStringList lines;  // the data lines after the header, each without its LF (a CR may remain)

  /// Block mode (cells are overwritten): a header whose columns are not whole rows. Otherwise the
  /// lines are inserted as rows.
  bool blockMode() const { return hasHeader && !(firstColumn == kFirstCellColumn && lastColumn == kLastCellColumn); }
};

/// Reads a clipboard text: blanks around it are dropped, an LF is appended when it ends with neither
/// LF nor CR, and the lines are the pieces up to each LF.
ClipPaste readGridClipBlock(const QString& clipboardText);

/// The cells of one pasted line: cut at each ",", blanks around each piece removed, the last piece
/// also cut at a CR.
QStringList clipLineCells(const QString& line);

/// Row mode: inserts the lines as data rows before the row `at` (the entry row appends), one row per
/// line, until a line without ","; pieces fill columns 1 to 5 (more are dropped) and a piece "*" or
/// "标高" is written "*". Stops when the grid is full. Returns the number of rows inserted.
int pasteRows(GridRows& rows, int at, const QStringList& lines);

/// Block mode: overwrites the cells of the data rows from `row` down, one row per line, beginning
/// at firstColumn; pieces beyond column 5 and lines beyond the last data row are dropped; the other
/// cells keep their values. Returns the number of rows written.
int pasteBlock(GridRows& rows, int row, int firstColumn, const QStringList& lines);

}  // namespace coords::grid
