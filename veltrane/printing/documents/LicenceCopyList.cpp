/*
 * Lays the blocks of an area out as rows of a two-column list and cuts the remark into lines that
 * fit a given width. LayOutCopyList walks the blocks with a running offset, the position of the
 * current block's label; placePoint shifts that offset whenever a point would land in rows kept
 * free. RemarkLines is independent of the layout, but its line count feeds the freeRows of the
 * caller.
 */
#include "veltrane/printing/documents/LicenceCopyList.h"

#include "veltrane/printing/TextFitting.h"
#include "veltrane/printing/documents/CoordRows.h"

#include <QFontMetricsF>

namespace documents {

namespace {

void put(CopyList& list, int position, const QString& text) {
  if (position < 0) return;
  if (position >= int(list.rows.size())) list.rows.resize(size_t(position) + 1);
  list.rows[size_t(position)] = text;
}

/// The first-page rules for a point at pos (k from 1): the offset moves past the rows kept free at
/// the foot of a column; a first point that moves leaves no label behind at a column's last row.
int placePoint(int off, int k, int h, int keep) {
  // With h 24 and keep 2, a later point reaching position 22 moves to 24, the top of column 2.
  // Later points advance one row at a time, so equality catches them; a first point can jump past
  // the foot with its block's offset and needs the range test.
  const int pos = off + k;
  const int foot1 = h - keep, foot2 = 2 * h - keep;
  int lastRow = -1;
  if (pos == foot1 || (k == 1 && pos > foot1 && pos <= h)) {
    off += keep;
    lastRow = h - 1;
  } else if (pos == foot2 || (k == 1 && pos > foot2 && pos <= 2 * h)) {
    off += keep;
    lastRow = 2 * h - 1;
  }
  // A first point at 22 has offset 21, which becomes 23, the column's last row; one more step puts
  // the label at 24 and the point at 25.
  if (k == 1 && lastRow >= 0 && off == lastRow) off = lastRow + 1;
  return off;
}

}  // namespace

CopyList LayOutCopyList(const coords::AreaCoord& area, int columnHeight, int freeRows) {
  CopyList list;
  const int h = columnHeight, keep = freeRows;
  const bool severalBlocks = area.declaredBlockCount() > 1;
  int off = 0;
  for (const coords::AreaBlock& block : area.blocks()) {
    const int n = int(block.points.size());
    int labelAt = off;
    for (int k = 1; k <= n; ++k) {
      const coords::AreaPoint& point = block.points.at(k - 1);
      off = placePoint(off, k, h, keep);
      // Taken after placePoint, so the label moves along with the first point.
      if (k == 1) labelAt = off;
      put(list, off + k, PointRow(point));
      list.heading = CoordHeading(IsPlanePoint(point));
    }
    put(list, labelAt, BlockLabel(block));
    if (severalBlocks) {
      const int p = off + n + 1;
      // The elevation line obeys the same free rows; its position is computed again below because
      // off may have changed.
      if (p == h - keep || p == 2 * h - keep) off += keep;
      put(list, off + n + 1, ElevationLine(block));
    }
    // Label, n points, elevation line and empty row: a block of 4 points at 0 puts the next label
    // at 7.
    off += n + 3;
    list.points += n;
  }
  list.count = qMax(0, off - 1);
  return list;
}

QStringList RemarkLines(const QString& remark, double widthTwips, int maxLines) {
  const QFontMetricsF metrics(report::ReportFont(QStringLiteral("宋体"), 10.5, false, false));
  QStringList lines;
  QString line;
  qsizetype i = 0;
  while (i < remark.size()) {
    const QChar c = remark.at(i);
    if (c == QLatin1Char('\r')) {
      lines << line;
      line.clear();
      i += 2;  // the carriage return and the character after it
      continue;
    }
    // A character that does not fit is tried again on a new line. The test for an empty line lets
    // a character wider than the limit through, otherwise the loop would never advance.
    if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > widthTwips) {
      lines << line;
      line.clear();
      continue;
    }
    line += c;
    ++i;
  }
  if (!line.isEmpty()) lines << line;
  if (lines.size() > maxLines) {
    lines = lines.mid(0, maxLines);
    QString& last = lines.last();
    const QString more = QStringLiteral("……");
    while (!last.isEmpty() && metrics.horizontalAdvance(last + more) > widthTwips) last.chop(1);
    last += more;
  }
  return lines;
}

}  // namespace documents
