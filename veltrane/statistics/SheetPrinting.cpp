/*
 * Prints grids cell by cell in twips. Column and row sizes are summed into edges, neighbours with
 * equal text are joined into one rectangle, the printer's placement function gives the text
 * position, and PrintTextAt and PrnLine do the output. The title grid merges along rows only and
 * draws no borders; the body grid merges both ways and draws them. Text is measured in the
 * painter's current font, so that font must be set beforehand.
 */
#include "veltrane/statistics/SheetPrinting.h"

#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace statistics {

namespace {

double dpi(const QPainter& painter, bool horizontal) {
  const QPaintDevice* device = painter.device();
  if (!device) return 96.0;
  return horizontal ? device->logicalDpiX() : device->logicalDpiY();
}

// Left edges of the columns and tops of the rows, twips, from the grid's left and the given top.
QVector<qint32> columnLefts(const SheetGrid& grid) {
  // One entry more than there are columns: lefts[c + 1] is the right edge of column c, also for
  // the last one.
  QVector<qint32> lefts(grid.cols() + 1);
  lefts[0] = wholeTwips(grid.left);
  for (int c = 0; c < grid.cols(); ++c) lefts[c + 1] = lefts[c] + grid.colWidth(c);
  return lefts;
}
QVector<qint32> rowTops(const SheetGrid& grid, qint32 top) {
  QVector<qint32> tops(grid.rows() + 1);
  tops[0] = top;
  for (int r = 0; r < grid.rows(); ++r) tops[r + 1] = tops[r] + grid.rowHeight(r);
  return tops;
}

// A text of several lines, line by line: each further line one line height lower, its X the first
// line's X plus the centring offset when `centre` holds.
void printLines(const SheetPrinter& printer, const SheetFont& font, const CellPlacement& at, const QString& text,
                bool centre) {
  const QStringList lines = text.split(QChar(13));
  // split returns at least one element even for an empty text, so front() is valid.
  const double first = printerTextWidth(printer.painter, lines.front());
  const double height = printerLineHeight(printer.painter);
  double y = at.y;
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) y = wholeTwips(y + height);
    const qint32 offset = centre ? wholeTwips((first - printerTextWidth(printer.painter, lines[i])) / 2) : 0;
    PrintTextAt(printer.painter, printer.state, font.name, font.size, font.bold, at.x + offset, qint32(y), lines[i]);
  }
}

}  // namespace

void Print_Title_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top) {
  setPrinterFontName(printer.painter, grid.font.name);
  const QVector<qint32> lefts = columnLefts(grid);
  const QVector<qint32> tops = rowTops(grid, top);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      QString text = grid.text(r, c);
      int last = c;
      // Empty neighbours join too, which does not show because no borders are drawn here. The loop
      // then goes on after the joined cells.
      if (grid.mergeRow(r)) {
        while (last + 1 < grid.cols() && grid.text(r, last + 1) == text) ++last;
      }
      const CellRect cell{lefts[c], tops[r], lefts[last + 1], tops[r + 1]};
      const SheetFont font = grid.cellFont(r, c);
      const CellPlacement at = printer.placement(printer.painter, cell, text, font.size, grid.cellAlignment(r, c));
      PrintTextAt(printer.painter, printer.state, font.name, font.size, font.bold, at.x, at.y, text);
      c = last;
    }
  }
}

void Print_Body_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top) {
  setPrinterFontName(printer.painter, grid.font.name);
  const QVector<qint32> lefts = columnLefts(grid);
  const QVector<qint32> tops = rowTops(grid, top);
  // Flags indexed r * cols + c keep cells covered by an earlier merge from being printed again
  // when the loop reaches them.
  QVector<bool> printed(grid.rows() * grid.cols(), false);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      if (printed[r * grid.cols() + c]) continue;
      printed[r * grid.cols() + c] = true;
      QString text = grid.text(r, c);
      int right = c;
      // Joining to the right comes first, and a cell that grew that way is not extended downward.
      // Empty cells stay single, so each keeps its own border.
      while (right + 1 < grid.cols() && grid.mergeRow(r) && !text.isEmpty() && grid.text(r, right + 1) == text) {
        printed[r * grid.cols() + ++right] = true;
      }
      int bottom = r;
      while (right == c && bottom + 1 < grid.rows() && grid.mergeCol(c) && !text.isEmpty() &&
             grid.text(bottom + 1, c) == text) {
        printed[++bottom * grid.cols() + c] = true;
      }
      const CellRect cell{lefts[c], tops[r], lefts[right + 1], tops[bottom + 1]};
      const int alignment = grid.colAlignment(c);
      const CellPlacement at = printer.placement(printer.painter, cell, text, grid.font.size, alignment);
      const SheetFont& font = grid.font;
      if (right > c) {
        PrintTextAt(printer.painter, printer.state, font.name, font.size, font.bold, at.x, at.y, text);
        Draw_Cell_Border(printer.painter, printer.state, 0, 1, cell, 0);
        continue;
      }
      Draw_Cell_Border(printer.painter, printer.state, 0, 1, cell, 0);
      if (at.lines == 1) {
        PrintTextAt(printer.painter, printer.state, font.name, font.size, font.bold, at.x, at.y, text);
      } else {
        // Further lines start at the first line's X only if the cell was merged downward, the
        // printer's flag is set and the column is not CentreCentre.
        const bool centre = bottom == r || !printer.centreMergedLinesOnlyAtCentre || alignment == CentreCentre;
        printLines(printer, font, at, text, centre);
      }
    }
  }
}

// Kind 0 draws all four edges; 1 leaves out the left, 2 the right, 3 the top and 4 the bottom, and
// any other value draws nothing.
void Draw_Cell_Border(QPainter& painter, PrinterTextState& state, qint16 style, qint16 width, const CellRect& cell,
                      qint16 kind) {
  const bool left = kind == 0 || kind == 2 || kind == 3 || kind == 4;
  const bool topEdge = kind == 0 || kind == 1 || kind == 2 || kind == 4;
  const bool bottomEdge = kind == 0 || kind == 1 || kind == 2 || kind == 3;
  const bool right = kind == 0 || kind == 1 || kind == 3 || kind == 4;
  if (left) printing::PrnLine(painter, state, style, width, cell.left, cell.top, cell.left, cell.bottom);
  if (topEdge) printing::PrnLine(painter, state, style, width, cell.left, cell.top, cell.right, cell.top);
  if (bottomEdge) printing::PrnLine(painter, state, style, width, cell.left, cell.bottom, cell.right, cell.bottom);
  if (right) printing::PrnLine(painter, state, style, width, cell.right, cell.top, cell.right, cell.bottom);
}

void setPrinterFontName(QPainter& painter, const QString& name) {
  // Works on a copy of the current font, so the size set before is kept.
  QFont font = painter.font();
  font.setFamily(ui::substituteFontFamily(name));
  painter.setFont(font);
}

void setPrinterFontSize(QPainter& painter, float points) {
  QFont font = painter.font();
  font.setPointSizeF(points);
  painter.setFont(font);
}

double printerTextWidth(const QPainter& painter, const QString& text) {
  // Pixels become twips at 1440 to the inch: 300 pixels at 600 dpi are 720 twips.
  return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text) * 1440.0 / dpi(painter, true);
}

double printerLineHeight(const QPainter& painter) {
  return QFontMetricsF(painter.font(), painter.device()).height() * 1440.0 / dpi(painter, false);
}

qint32 wholeTwips(double twips) {
  // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
  return qint32(std::nearbyint(twips));
}

}  // namespace statistics
