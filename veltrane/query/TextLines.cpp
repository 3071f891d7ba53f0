/*
 * Flattens the ticked rows of a result grid, or all rows when none is ticked, into comma-joined
 * lines and writes them out.
 */
#include "veltrane/query/TextLines.h"

namespace query {

QStringList textLines(const ResultTable& table, bool withLastColumn) {
  QList<int> rows = table.tickedRows();
  if (rows.isEmpty())
    for (int row = 1; row < table.rows(); ++row) rows << row;
  // With 8 columns the last one written is 6, or 7 when withLastColumn is set.
  const int last = withLastColumn ? table.columns() - 1 : table.columns() - 2;
  QStringList lines;
  for (int row : rows) {
    QStringList cells;
    for (int column = 1; column <= last; ++column) cells << table.cell(row, column);
    lines << u' ' + cells.join(u',');
  }
  return lines;
}

TextFile::Result Put_Text(const ResultTable& table, const QString& path, bool withLastColumn) {
  return TextFile::writeLines(path, textLines(table, withLastColumn));
}

}  // namespace query
