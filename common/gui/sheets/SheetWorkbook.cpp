#include "common/gui/sheets/SheetWorkbook.h"

#include "common/core/files/XlsxSheetWriter.h"
#include "common/gui/ui/ProgramSetup.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

using Style = xlsx::XlsxSheetWriter::Style;

// The worksheet's units: column width in characters, row height in points, from twips.
double columnWidth(qint32 twips) {
  return twips * 25.4 / 1440 / 2.3;
}
double rowHeight(qint32 twips) {
  return twips * 2.762 * 25.4 / 1440;
}

Style gridStyle(const SheetFont& font, bool wrap, bool border, bool text = true) {
  Style style;
  style.fontName = font.name;
  style.fontSize = font.size;
  style.bold = font.bold;
  style.wrap = wrap;
  style.border = border;
  style.text = text;
  style.numbers = !text;
  return style;
}

bool textColumn(const WorkbookOptions& options, int column) {
  return options.textColumns.isEmpty() || options.textColumns.value(column);
}

// A body text that opens with `blankLead` blanks marks a cell that holds no text of its own.
QString bodyText(const QString& text, const WorkbookOptions& options, bool joinedAcross) {
  if (options.blankLead <= 0 || joinedAcross || text.size() < options.blankLead) return text;
  for (int i = 0; i < options.blankLead; ++i)
    if (text.at(i) != QLatin1Char(' ')) return text;
  return QString();
}

// The grid's alignment codes 0-8 as the worksheet's; any other code leaves the alignment alone.
void align(Style& style, int preset) {
  if (preset < 0 || preset > 8) return;
  static const xlsx::XlsxSheetWriter::HAlign kH[] = {
      xlsx::XlsxSheetWriter::HAlign::Left, xlsx::XlsxSheetWriter::HAlign::Centre, xlsx::XlsxSheetWriter::HAlign::Right};
  static const xlsx::XlsxSheetWriter::VAlign kV[] = {
      xlsx::XlsxSheetWriter::VAlign::Top, xlsx::XlsxSheetWriter::VAlign::Centre, xlsx::XlsxSheetWriter::VAlign::Bottom};
  style.hAlign = kH[preset / 3];
  style.vAlign = kV[preset % 3];
}

// A cell's line breaks (CR) as the worksheet's (LF), which show only with wrapping on.
QString cellText(const QString& text, Style& style) {
  QString out = text;
  out.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(QChar(13), QChar(10));
  if (out.contains(QChar(10))) style.wrap = true;
  return out;
}

void writeBlock(xlsx::XlsxSheetWriter& sheet, int r0, int c0, int r1, int c1, const QString& text, Style style) {
  const QString value = cellText(text, style);
  sheet.mergeText(r0, c0, r1, c1, value, style);
}

// The height in points a wrapped text needs in a cell `widthTwips` wide: its lines, each broken to
// the width at the cell's font, at the font's line spacing.
double wrappedHeight(const QString& text, const SheetFont& font, qint32 widthTwips) {
  QImage points(1, 1, QImage::Format_Mono);  // one pixel a point
  points.setDotsPerMeterX(2835);
  points.setDotsPerMeterY(2835);
  QFont face(ui::substituteFontFamily(font.name));
  face.setPointSizeF(font.size);
  face.setBold(font.bold);
  const QFontMetricsF metrics(face, &points);
  const double room = std::max(1.0, widthTwips / 20.0 - 6);  // less the cell's inner margins
  int lines = 0;
  for (const QString& line : QString(text).replace(QChar(13), QChar(10)).split(QChar(10)))
    lines += std::max(1, int(std::ceil(metrics.horizontalAdvance(line) / room)));
  return lines * metrics.lineSpacing() + 4;
}

// Rows r0 to r1 grown, the last of them, so that together they hold `needed` points.
void growRows(QVector<double>& heights, int r0, int r1, double needed) {
  double has = 0;
  for (int r = r0; r <= r1; ++r) has += heights[r];
  if (needed > has) heights[r1] += needed - has;
}

void writeBody(xlsx::XlsxSheetWriter& sheet, const SheetGrid& body, int firstRow, const WorkbookOptions& options) {
  for (int c = 0; c < body.cols(); ++c) sheet.setColumnWidth(c, columnWidth(body.colWidth(c)));
  // A row grows to hold the wrapped text of its cells: a long name, centred in a row of fixed height,
  // would print with its first and last lines cut.
  QVector<double> heights(body.rows());
  for (int r = 0; r < body.rows(); ++r) heights[r] = rowHeight(body.rowHeight(r));
  QVector<bool> done(body.rows() * body.cols(), false);
  for (int r = 0; r < body.rows(); ++r) {
    for (int c = 0; c < body.cols(); ++c) {
      if (done[r * body.cols() + c]) continue;
      done[r * body.cols() + c] = true;
      const QString text = body.text(r, c);
      int right = c;
      while (right + 1 < body.cols() && body.mergeRow(r) && body.text(r, right + 1) == text)
        done[r * body.cols() + ++right] = true;
      int bottom = r;
      while (right == c && bottom + 1 < body.rows() && body.mergeCol(c) && body.text(bottom + 1, c) == text)
        done[++bottom * body.cols() + c] = true;
      const bool oneLine = !text.contains(QChar(13)) && !text.contains(QChar(10));
      Style style = gridStyle(body.font, !(options.shrinkSingleLines && oneLine), true, textColumn(options, c));
      style.shrink = !style.wrap;
      align(style, body.colAlignment(c));
      const QString shown = bodyText(text, options, right > c);
      writeBlock(sheet, firstRow + r, c, firstRow + bottom, right, shown, style);
      if (style.wrap && !shown.isEmpty()) {
        qint32 width = 0;
        for (int k = c; k <= right; ++k) width += body.colWidth(k);
        growRows(heights, r, bottom, wrappedHeight(shown, body.font, width));
      }
    }
  }
  for (int r = 0; r < body.rows(); ++r) sheet.setRowHeight(firstRow + r, heights[r]);
}

// The body column at which header column 0 ends, when the header has fewer columns and its first
// column is exactly as wide as the first body columns; else 0.
int headOffset(const SheetGrid& head, const SheetGrid& body) {
  if (head.cols() >= body.cols()) return 0;
  qint32 total = 0;
  for (int k = 0; k < body.cols(); ++k) {
    total += body.colWidth(k);
    if (total == head.colWidth(0)) return k;
  }
  return 0;
}

void writeHead(xlsx::XlsxSheetWriter& sheet, const SheetGrid& head, const SheetGrid& body, int firstRow,
               const WorkbookOptions& options) {
  for (int r = 0; r < head.rows(); ++r) sheet.setRowHeight(firstRow + r, rowHeight(head.rowHeight(r)));
  const int offset = headOffset(head, body);
  const auto firstColumn = [offset](int c) { return c == 0 ? 0 : c + offset; };
  const auto lastColumn = [offset](int c) { return c + offset; };
  QVector<bool> done(head.rows() * head.cols(), false);
  for (int r = 0; r < head.rows(); ++r) {
    for (int c = 0; c < head.cols(); ++c) {
      if (done[r * head.cols() + c]) continue;
      done[r * head.cols() + c] = true;
      const QString text = head.text(r, c);
      int right = c;
      while (right + 1 < head.cols() && head.text(r, right + 1) == text) done[r * head.cols() + ++right] = true;
      int bottom = r;
      const bool down = right == c || options.headJoinsDownAfterAcross;
      while (down && bottom + 1 < head.rows() && head.text(bottom + 1, c) == text) {
        ++bottom;
        for (int k = c; k <= right; ++k) done[bottom * head.cols() + k] = true;
      }
      Style style = gridStyle(head.font, true, true, textColumn(options, firstColumn(c)));
      align(style, CentreCentre);
      writeBlock(sheet, firstRow + r, firstColumn(c), firstRow + bottom, lastColumn(right), text, style);
    }
  }
}

// First and last worksheet column of each title column, laid over the body columns by width. A
// title column left no room (the columns before it already reach the body's end) gets first > last.
QVector<QPair<int, int>> titleColumns(const SheetGrid& title, const SheetGrid& body) {
  const int lastBody = body.cols() - 1;
  QVector<QPair<int, int>> spans(title.cols(), {0, lastBody});
  qint32 width = 0;
  for (int i = 0; i + 1 < title.cols(); ++i) {
    width += title.colWidth(i);
    qint32 total = 0;
    int k = 0;
    while (k < body.cols() && (total += body.colWidth(k)) <= width) ++k;
    spans[i].second = std::min(k - 1, lastBody);
    spans[i + 1].first = k;
  }
  return spans;
}

void writeTitle(xlsx::XlsxSheetWriter& sheet, const SheetGrid& title, const SheetGrid& body) {
  const QVector<QPair<int, int>> spans = titleColumns(title, body);
  for (int r = 0; r < title.rows(); ++r) {
    sheet.setRowHeight(r, rowHeight(title.rowHeight(r)));
    for (int c = 0; c < title.cols(); ++c) {
      const QString text = title.text(r, c);
      int last = c;
      if (title.mergeRow(r))
        while (last + 1 < title.cols() && title.text(r, last + 1) == text) ++last;
      const int first = spans[c].first;
      const int end = spans[last].second;
      if (first <= end) {
        Style style = gridStyle(title.cellFont(r, c), false, false);
        align(style, title.cellAlignment(r, c));
        writeBlock(sheet, r, first, r, end, text, style);
      }
      c = last;
    }
  }
}

QString columnLetters(int column) {
  QString letters;
  if (column > 26) letters += QChar('a' + (column - 1) / 26 - 1);
  letters += QChar('a' + (column - 1) % 26);
  return letters;
}

}  // namespace

QString Excel_Range(int firstRow, int firstCol, int lastRow, int lastCol) {
  QString range = columnLetters(firstCol) + QString::number(firstRow);
  if (lastCol != 0) range += QStringLiteral(":") + columnLetters(lastCol) + QString::number(lastRow);
  return range;
}

bool Flex_To_Excel(const QString& path, const SheetGrid& head, const SheetGrid& title, const SheetGrid& body,
                   const QString& sheetName, const xlsx::XlsxSheetWriter::PageSetup& page, QString* error) {
  WorkbookOptions options;
  options.shrinkSingleLines = true;
  options.page = page;
  return Grids_To_Excel(path, title, head, {body}, sheetName, options, error);
}

bool Grids_To_Excel(const QString& path, const SheetGrid& title, const SheetGrid& head,
                    const QVector<SheetGrid>& bodies, const QString& sheetName, const WorkbookOptions& options,
                    QString* error) {
  xlsx::XlsxSheetWriter sheet(path, sheetName);
  const SheetGrid first = bodies.isEmpty() ? SheetGrid() : bodies.front();
  if (sheet.isOpen()) {
    xlsx::XlsxSheetWriter::PageSetup page = options.page;
    if (options.repeatHead && head.rows() > 0) {
      page.repeatFirstRow = title.rows();
      page.repeatLastRow = title.rows() + head.rows() - 1;
    }
    if (page != xlsx::XlsxSheetWriter::PageSetup{}) sheet.setPageSetup(page);
    const int top = title.rows() + head.rows();
    int total = 0;
    for (const SheetGrid& body : bodies) total += body.rows();
    if (options.progress) options.progress(0, total);
    int row = top;
    for (const SheetGrid& body : bodies) {
      writeBody(sheet, body, row, options);
      row += body.rows();
      if (options.progress) options.progress(row - top, total);
    }
    writeHead(sheet, head, first, title.rows(), options);
    writeTitle(sheet, title, first);
  }
  const bool written = sheet.close();
  if (!written && error) *error = sheet.error();
  return written;
}

}  // namespace sheets
