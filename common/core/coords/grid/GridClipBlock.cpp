/*
 * Writes a rectangle of grid cells as clipboard text and reads such text back in two stages.
 * readGridClipBlock splits off an optional header and leaves the data lines uncut. pasteRows or
 * pasteBlock then cuts each line with clipLineCells and writes the cells; the caller picks between
 * them, and ClipPaste::blockMode tells what the header asks for.
 */
#include "common/core/coords/grid/GridClipBlock.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

namespace coords::grid {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The header's two columns; false when an "=" does not stand before its ";".
bool readHeader(const QString& line, ClipPaste& paste) {
  const qsizetype eq1 = line.indexOf(u'=');
  const qsizetype semi1 = line.indexOf(u';');
  if (eq1 < 0 || semi1 < 0 || eq1 > semi1) return false;
  // The second pair is searched behind the first ";", so ENDCOL must be closed by its own ";":
  // "STACOL=2;ENDCOL=3;" reads as 2 and 3.
  const qsizetype eq2 = line.indexOf(u'=', semi1 + 1);
  const qsizetype semi2 = line.indexOf(u';', semi1 + 1);
  if (eq2 < 0 || semi2 < 0 || eq2 > semi2) return false;
  paste.firstColumn = vb::val(line.mid(eq1 + 1, semi1 - eq1 - 1));
  paste.lastColumn = vb::val(line.mid(eq2 + 1, semi2 - eq2 - 1));
  return true;
}

}  // namespace

QString makeGridClipBlock(const GridRows& rows, const CellRange& range) {
  QString text = QStringLiteral("STACOL=%1;ENDCOL=%2;ROWS=%3")
                     .arg(range.firstColumn)
                     .arg(range.lastColumn)
                     .arg(range.bottom - range.top + 1) +
                 kCrLf;
  for (int row = range.top; row <= range.bottom; ++row) {
    QStringList cells;
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
      const QString cell = rows.cell(row, column);
      cells << (cell.isEmpty() ? QStringLiteral(" ") : cell);
    }
    text += cells.join(u',') + kCrLf;
  }
  return text;
}

ClipPaste readGridClipBlock(const QString& clipboardText) {
  ClipPaste paste;
  QString text = strings::TrimBlanks(clipboardText);
  if (text.isEmpty()) {
    paste.status = ClipPaste::Status::Empty;
    return paste;
  }
  // Keeps removeLast from dropping a real line: "1,2" becomes "1,2" plus LF, splits into "1,2" and
  // "", and only the "" goes.
  if (!text.endsWith(u'\n') && !text.endsWith(u'\r')) text += u'\n';
  QStringList lines = text.split(u'\n');
  lines.removeLast();  // the piece after the last LF is not a line
  if (!lines.isEmpty() && lines.first().contains(QStringLiteral("STACOL="))) {
    if (!readHeader(lines.first(), paste)) {
      paste.status = ClipPaste::Status::BadHeader;
      return paste;
    }
    paste.hasHeader = true;
    lines.removeFirst();
  }
  paste.lines = lines;
  return paste;
}

QStringList clipLineCells(const QString& line) {
  QStringList cells = line.split(u',');
  QString& last = cells.last();
  // Splitting at LF leaves the CR of a CR LF line end in the last piece.
  const qsizetype cr = last.indexOf(u'\r');
  if (cr >= 0) last.truncate(cr);
  for (QString& cell : cells) cell = strings::TrimBlanks(cell);
  return cells;
}

int pasteRows(GridRows& rows, int at, const QStringList& lines) {
  int inserted = 0;
  for (const QString& line : lines) {
    // The first line without a comma ends the paste even if more lines follow; rows already
    // inserted stay.
    if (!line.contains(u',') || rows.dataRows() >= kMaxDataRows) break;
    // Counting up from at keeps the order of the lines: three lines pasted at row 4 become rows 4,
    // 5 and 6.
    const int row = at + inserted;
    rows.insertEmptyRows(row, 1);
    const QStringList cells = clipLineCells(line);
    for (int i = 0; i < cells.size() && i < kLastCellColumn; ++i) {
      const bool endMark = cells[i] == u"*" || cells[i] == u"标高";
      rows.setCell(row, kFirstCellColumn + i, endMark ? QStringLiteral("*") : cells[i]);
    }
    ++inserted;
  }
  return inserted;
}

int pasteBlock(GridRows& rows, int row, int firstColumn, const QStringList& lines) {
  int written = 0;
  for (const QString& line : lines) {
    // Tested for each line, so block mode never adds rows. Unlike pasteRows, it writes "标高" as it
    // stands.
    if (!rows.isDataRow(row + written)) break;
    const QStringList cells = clipLineCells(line);
    for (int i = 0; i < cells.size() && firstColumn + i <= kLastCellColumn; ++i)
      rows.setCell(row + written, firstColumn + i, cells[i]);
    ++written;
  }
  return written;
}

}  // namespace coords::grid
