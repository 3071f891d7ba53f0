#include "common/gui/sheets/SheetPrinting.h"

#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

double dpi(const QPainter& painter, bool horizontal) {
  const QPaintDevice* device = painter.device();
  if (!device) return 96.0;
  return horizontal ? device->logicalDpiX() : device->logicalDpiY();
}

// Left edges of the columns and tops of the rows, twips, from the grid's left and the given top.
QVector<qint32> columnLefts(const SheetGrid& grid) {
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
  const double first = printerTextWidth(printer.painter, lines.front());
  const double height = printerLineHeight(printer.painter);
  double y = at.y;
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) y = wholeTwips(y + height);
    const qint32 offset = centre ? wholeTwips((first - printerTextWidth(printer.painter, lines[i])) / 2) : 0;
    printing::PrintTextAt(printer.painter, printer.state, font.name, font.size, font.bold, at.x + offset, qint32(y),
                          lines[i]);
  }
}

// A text printed in one call: its lines start one under the other at the first line's X.
void printOneCall(const SheetPrinter& printer, const SheetFont& font, const CellPlacement& at, const QString& text) {
  printLines(printer, font, at, text, false);
}

CellPlacement place(const SheetPrinter& printer, const CellRect& cell, QString& text, float size, int alignment) {
  if (printer.placement) return printer.placement(printer.painter, cell, text, size, alignment);
  return Print_Cell_Text(printer.painter, cell, text, size, alignment);
}

// The font size at which a one-line text fits between the cell's borders (20 twips inside each):
// `size` when it fits already, else a smaller one, so that a long label stays inside its cell
// instead of running over the next one.
float fittingSize(QPainter& painter, const CellRect& cell, const QString& text, float size) {
  const double room = cell.right - cell.left - 40;
  if (room <= 0) return size;
  setPrinterFontSize(painter, size);
  const double width = printerTextWidth(painter, text);
  if (width <= room) return size;
  float fitted = float(std::floor(size * room / width * 4) / 4);  // in quarter points
  for (; fitted > 1; fitted -= 0.25f) {
    setPrinterFontSize(painter, fitted);
    if (printerTextWidth(painter, text) <= room) break;
  }
  return std::max(fitted, 1.0f);
}

// The smallest size a text of several lines is set in to stay within its row.
constexpr float kSmallestLines = 4;

// The placement of a cell's text that stays within the cell's height: a text the placement breaks
// into more lines than the row holds is set half a point smaller at a time (down to kSmallestLines),
// broken again from its own words each time.
CellPlacement placeWithinRow(const SheetPrinter& printer, const CellRect& cell, QString& text, SheetFont& font,
                             int alignment) {
  const QString original = text;
  CellPlacement at = place(printer, cell, text, font.size, alignment);
  const double room = cell.bottom - cell.top;
  while (at.lines > 1 && at.lines * printerLineHeight(printer.painter) > room && font.size > kSmallestLines) {
    font.size = std::max(kSmallestLines, font.size - 0.5f);
    text = original;
    at = place(printer, cell, text, font.size, alignment);
  }
  return at;
}

// Whether a placed text breaks a line between two Latin letters or digits: a number (a licence
// number, an amount) cut in two.
bool breaksANumber(const QString& placed) {
  const auto inNumber = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
  for (qsizetype at = placed.indexOf(QChar(13)); at > 0 && at + 1 < placed.size();
       at = placed.indexOf(QChar(13), at + 1))
    if (inNumber(placed.at(at - 1)) && inNumber(placed.at(at + 1))) return true;
  return false;
}

// A body cell whose placement cuts a number in two (a run of letters and digits longer than the
// cell's line) is set a quarter point smaller at a time, broken again from its own words each time,
// until the number stays whole on one line (down to kSmallestLines).
void keepNumbersWhole(const SheetPrinter& printer, const CellRect& cell, const QString& original, QString& text,
                      SheetFont& font, int alignment, CellPlacement& at) {
  if (original.contains(QChar(13))) return;
  while (breaksANumber(text) && font.size > kSmallestLines) {
    font.size = std::max(kSmallestLines, font.size - 0.25f);
    text = original;
    at = place(printer, cell, text, font.size, alignment);
  }
}

// Keeps what is drawn inside one cell while it lives; the painter's own clip comes back afterwards.
// (No save and restore: the printer's font cache must keep seeing the painter's font.)
class CellClip {
 public:
  CellClip(QPainter& painter, const CellRect& cell) : mPainter(painter), mHad(painter.hasClipping()) {
    if (mHad) mOld = painter.clipRegion();
    const double x = dpi(painter, true) / 1440.0, y = dpi(painter, false) / 1440.0;
    painter.setClipRect(QRectF(QPointF(cell.left * x, cell.top * y), QPointF(cell.right * x, cell.bottom * y)),
                        mHad ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  ~CellClip() {
    if (mHad)
      mPainter.setClipRegion(mOld);
    else
      mPainter.setClipping(false);
  }
  CellClip(const CellClip&) = delete;
  CellClip& operator=(const CellClip&) = delete;

 private:
  QPainter& mPainter;
  bool mHad;
  QRegion mOld;
};

// The cells one printed cell covers: columns c..right and rows r..bottom.
struct Span {
  int right;
  int bottom;
};

enum class Join { Head, Body, Block };

// Joins the cell (r, c) with its neighbours by the rule, marking every covered cell as printed.
Span join(const SheetGrid& grid, int r, int c, Join rule, bool acrossOnlyInMergingRows, QVector<bool>& printed) {
  const int cols = grid.cols();
  const QString text = grid.text(r, c);
  const auto mark = [&](int row, int col) { printed[row * cols + col] = true; };
  const auto acrossOk = [&](int col) {
    if (grid.text(r, col) != text) return false;
    if (acrossOnlyInMergingRows && !grid.mergeRow(r)) return false;
    return rule != Join::Body || (grid.mergeRow(r) && !text.isEmpty());
  };
  int right = c;
  while (right + 1 < cols && acrossOk(right + 1)) mark(r, ++right);
  int bottom = r;
  const auto downOk = [&](int row) {
    if (grid.text(row, c) != text) return false;
    return rule != Join::Body || (grid.mergeCol(c) && !text.isEmpty());
  };
  if (right == c || rule == Join::Block) {
    while (bottom + 1 < grid.rows() && downOk(bottom + 1)) {
      ++bottom;
      for (int col = c; col <= right; ++col) mark(bottom, col);
    }
  }
  return {right, bottom};
}

// Whether the further lines of a cell are centred under its first line.
bool centreFurtherLines(const SheetPrinter& printer, Join rule, bool mergedDown, int alignment) {
  if (printer.centreLinesOnlyAtCentre) return alignment == CentreCentre;
  return rule != Join::Body || !mergedDown || !printer.centreMergedLinesOnlyAtCentre || alignment == CentreCentre;
}

// The walk of the framed grids: every cell not yet covered starts a printed cell, joined by the rule.
void printFramedGrid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top, Join rule,
                     const HeadRule& head = {}) {
  setPrinterFontName(printer.painter, grid.font.name);
  const QVector<qint32> lefts = columnLefts(grid);
  const QVector<qint32> tops = rowTops(grid, top);
  QVector<bool> printed(grid.rows() * grid.cols(), false);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      if (printed[r * grid.cols() + c]) continue;
      printed[r * grid.cols() + c] = true;
      const Span span = join(grid, r, c, rule, head.acrossOnlyInMergingRows, printed);
      QString text = grid.text(r, c);
      const CellRect cell{lefts[c], tops[r], lefts[span.right + 1], tops[span.bottom + 1]};
      const bool mergedDown = span.bottom > r && span.right == c;
      if (rule == Join::Body && mergedDown && printer.mergedDownPicture &&
          printer.mergedDownPicture(printer.painter, cell, text)) {
        Draw_Cell_Border(printer.painter, printer.state, 0, 1, cell, 0);
        continue;
      }
      const int alignment = grid.colAlignment(c);
      SheetFont font = grid.font;
      const QString original = text;
      CellPlacement at = placeWithinRow(printer, cell, text, font, alignment);
      if (rule == Join::Body) keepNumbersWhole(printer, cell, original, text, font, alignment, at);
      if (rule == Join::Body && at.lines == 1) {
        const float size = fittingSize(printer.painter, cell, text, font.size);
        if (size < font.size) at = place(printer, cell, text, font.size = size, alignment);
      }
      // A text too long for its cell even so is cut at the cell's edges, never drawn over its neighbours.
      if (span.right > c && rule != Join::Block) {
        {
          const CellClip clip(printer.painter, cell);
          printOneCall(printer, font, at, text);
        }
        Draw_Cell_Border(printer.painter, printer.state, 0, 1, cell, 0);
        continue;
      }
      Draw_Cell_Border(printer.painter, printer.state, 0, 1, cell, 0);
      const CellClip clip(printer.painter, cell);
      if (at.lines > 1) {
        printLines(printer, font, at, text, centreFurtherLines(printer, rule, span.bottom > r, alignment));
        continue;
      }
      const bool single = span.right == c && span.bottom == r;
      if (head.boldLastRow && r == grid.rows() - 1 && (single || rule == Join::Block)) font.bold = true;
      printing::PrintTextAt(printer.painter, printer.state, font.name, font.size, font.bold, at.x, at.y, text);
    }
  }
}

}  // namespace

int Count_Lines(const QString& text) {
  return 1 + int(text.count(QChar(13)));
}

CellPlacement Print_Cell_Text(QPainter& painter, const CellRect& cell, QString& text, float size, int alignment,
                              qint32 leftInset) {
  setPrinterFontSize(painter, size);
  const int lines = Count_Lines(text);
  const QString first = lines == 1 ? text : text.left(text.indexOf(QChar(13)));
  const double width = printerTextWidth(painter, first);
  const double height = printerLineHeight(painter);
  if (alignment < 0 || alignment > 8) alignment = LeftTop;
  const double w = cell.right - cell.left;
  const double h = cell.bottom - cell.top;
  double x = cell.left + leftInset;
  if (alignment / 3 == 1) x = (w - width) / 2 + cell.left;
  if (alignment / 3 == 2) x = w - width + cell.left - 20;
  double y = cell.top + 20;
  if (alignment % 3 == 1) y = (h - lines * height) / 2 + cell.top;
  if (alignment % 3 == 2) y = h - lines * height + cell.top - 20;
  return CellPlacement{wholeTwips(x), wholeTwips(y), lines};
}

void Print_Title_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top) {
  setPrinterFontName(printer.painter, grid.font.name);
  const QVector<qint32> lefts = columnLefts(grid);
  const QVector<qint32> tops = rowTops(grid, top);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      QString text = grid.text(r, c);
      int last = c;
      if (grid.mergeRow(r)) {
        while (last + 1 < grid.cols() && grid.text(r, last + 1) == text) ++last;
      }
      const CellRect cell{lefts[c], tops[r], lefts[last + 1], tops[r + 1]};
      const SheetFont font = grid.cellFont(r, c);
      const CellPlacement at = place(printer, cell, text, font.size, grid.cellAlignment(r, c));
      printOneCall(printer, font, at, text);
      c = last;
    }
  }
}

void Print_Head_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top, const HeadRule& rule) {
  printFramedGrid(printer, grid, top, rule.blocks ? Join::Block : Join::Head, rule);
}

void Print_Body_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top) {
  printFramedGrid(printer, grid, top, Join::Body);
}

void Draw_Cell_Border(QPainter& painter, printing::PrinterTextState& state, qint16 style, qint16 width,
                      const CellRect& cell, qint16 kind) {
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
  return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text) * 1440.0 / dpi(painter, true);
}

double printerLineHeight(const QPainter& painter) {
  return QFontMetricsF(painter.font(), painter.device()).height() * 1440.0 / dpi(painter, false);
}

qint32 wholeTwips(double twips) {
  return qint32(std::nearbyint(twips));
}

}  // namespace sheets
