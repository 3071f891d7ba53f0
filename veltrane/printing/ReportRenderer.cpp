/*
 * Draws a bound layout with a QPainter, either whole on the screen over the outlines of its
 * sheets, or one sheet at a time on paper. Both ways scale the painter to twips and shift it by
 * the print offset; drawCell and drawCase then work out a rectangle, draw its borders and have the
 * text fitted into it. The Surface argument carries the differences between screen and paper.
 * Layout, geometry and bound texts are read from the engine and must be ready beforehand.
 */
#include "veltrane/printing/ReportRenderer.h"

#include "common/core/runtime/VbNumbers.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/SheetBands.h"
#include "veltrane/printing/TextFitting.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace report {

namespace {

constexpr double kScreenWidening = 1.03;
constexpr double kRemarkWidening = 3241;  // twips the licence copy's remark rows reach to the right

/// Sets the painter to draw in twips at the zoom, shifted by the print offset.
void beginTwips(QPainter& painter, double zoom) {
  const QPaintDevice* device = painter.device();
  const double dpiX = device ? device->logicalDpiX() : 96.0;
  const double dpiY = device ? device->logicalDpiY() : 96.0;
  // An inch is 1440 twips, so at 96 dpi and zoom 1 a length of 1440 comes out 96 pixels long. The
  // offset itself is added by the callers, with translate.
  painter.scale(dpiX / 1440.0 * zoom, dpiY / 1440.0 * zoom);
}

QPointF offsetTwips(QPointF offsetMm) {
  // The painter's y grows downward while a positive offset means up, hence the minus sign: (10, 5)
  // mm becomes (567, −283.5) twips.
  return {offsetMm.x() * kTwipsPerMm, -offsetMm.y() * kTwipsPerMm};
}

/// The remark rows of the licence copy (layouts 12 and 18): column 2 of the last remarkLines rows
/// above row 26 (43) reaches further right.
bool isRemarkCell(const ReportEngine& e, int column, int row) {
  if (e.remarkLines <= 0 || column != 2) return false;
  const int last = e.reportId == 12 ? 26 : e.reportId == 18 ? 43 : 0;
  // With 3 remark lines in layout 12 the rows above 23 and up to 26 qualify, that is 24, 25 and
  // 26. Other layouts have last = 0 and no remark cells.
  return last > 0 && row > last - e.remarkLines && row <= last;
}

}  // namespace

void ReportRenderer::drawView(QPainter& painter, double zoom, QPointF offsetMm) const {
  const ReportEngine& e = mEngine;
  painter.save();
  beginTwips(painter, zoom);
  QPen grid(QColor(0xC0, 0xC0, 0xC0));
  // A cosmetic pen keeps its width in pixels, so the sheet lines do not thicken with the zoom.
  grid.setCosmetic(true);
  painter.setPen(grid);
  const double width = e.pagesAcross * e.printWidth, height = e.pagesDown * e.printHeight;
  for (int i = 0; i < e.pagesAcross; ++i)
    painter.drawLine(QPointF(e.printWidth * i, 0), QPointF(e.printWidth * i, height));
  for (int j = 0; j < e.pagesDown; ++j)
    painter.drawLine(QPointF(0, e.printHeight * j), QPointF(width, e.printHeight * j));

  // The shift comes after the sheet lines, so the offset moves the layout against the sheets, as
  // it does on paper.
  painter.translate(offsetTwips(offsetMm));
  for (int c = 1; c <= e.header.fColS; ++c)
    for (int r = 1; r <= e.header.fRowS; ++r) drawCell(painter, c, r, {}, Surface::Screen);
  for (int k = 1; k <= e.header.fCaseNumber && k < int(e.reportCases.size()); ++k)
    drawCase(painter, k, Surface::Screen);
  painter.restore();
}

void ReportRenderer::drawSheet(QPainter& painter, const SheetBands& bands, int rowBand, int columnBand,
                               QPointF offsetMm) const {
  const ReportEngine& e = mEngine;
  const BandList& rows = bands.rows;
  const BandList& columns = bands.columns;
  // drawCell subtracts this from the cell positions in the layout, which moves the cells of later
  // bands back onto their own sheet.
  const QPointF origin(columns[columnBand].origin, rows[rowBand].origin);
  painter.save();
  beginTwips(painter, 1.0);
  painter.translate(offsetTwips(offsetMm));
  // The carried cells are those noted on the preceding band; for band 1 that is entry 0.
  for (const QPoint& cell : rows[rowBand - 1].carried) drawCell(painter, cell.x(), cell.y(), origin, Surface::Paper);
  for (const QPoint& cell : columns[columnBand - 1].carried)
    drawCell(painter, cell.x(), cell.y(), origin, Surface::Paper);
  // The next band's first index is the exclusive end: if band 1 starts at row 1 and band 2 at row
  // 20, band 1 draws rows 1 to 19. The last band therefore needs an entry after it.
  for (int r = rows[rowBand].firstIndex; r < rows[rowBand + 1].firstIndex; ++r)
    for (int c = columns[columnBand].firstIndex; c < columns[columnBand + 1].firstIndex; ++c)
      drawCell(painter, c, r, origin, Surface::Paper);
  // The boxes stand on the layout's first sheets; the sheets below them carry on the grid's rows.
  if (rowBand == 1)
    for (int k = 1; k <= e.header.fCaseNumber && k < int(e.reportCases.size()); ++k)
      drawCase(painter, k, Surface::Paper);
  painter.restore();
}

void ReportRenderer::drawCell(QPainter& painter, int column, int row, QPointF origin, Surface surface) const {
  const ReportEngine& e = mEngine;
  if (!e.reportCells.contains(column, row)) return;
  const ReportCell& cell = e.reportCells.at(column, row);
  if (cell.covered) return;
  if (surface == Surface::Paper && cell.fSourceType == SourceNotPrinted) return;
  const GridGeometry& g = e.geometry;
  const bool merged = cell.fCellType == kMergedCell;
  // Position comes from the geometry for every cell, but a merged cell brings the size of its
  // whole span, where the geometry would give only its first column and row.
  const QRectF rect(g.left(column) - origin.x(), g.top(row) - origin.y(), merged ? cell.fWidth : g.width(column),
                    merged ? cell.fHeight : g.height(row));
  // Drawn before the test for empty text, so that empty cells keep their lines.
  drawBorders(painter, rect, cell.fSideStyle, false);
  if (cell.fText.isEmpty()) return;
  const double b = cell.fBrimSpacing;
  QRectF textRect = rect.adjusted(b, b, -b, -b);
  // Only the text area is widened; the borders above keep the cell's own rectangle.
  if (isRemarkCell(e, column, row)) textRect.setRight(textRect.right() + kRemarkWidening);
  drawText(painter, cell, textRect, surface);
}

void ReportRenderer::drawCase(QPainter& painter, int index, Surface surface) const {
  const ReportEngine& e = mEngine;
  const ReportCase& box = e.reportCases[size_t(index)];
  if (surface == Surface::Paper) {
    // In a layout with a letterhead, printHeading alone decides about that box, and the source
    // type is not consulted for any box. In the other layouts a box marked as not printed stays
    // off the paper. The screen shows them all.
    const int letterhead = LetterheadBox(e.reportId);
    if (letterhead > 0 && index == letterhead && !e.printHeading) return;
    if (letterhead == 0 && box.fSourceType == SourceNotPrinted) return;
  }
  const QRectF rect(box.fLeft, box.fTop, box.fWidth, box.fHeight);
  drawBorders(painter, rect, box.fSideStyle, surface == Surface::Screen);
  if (box.hidden || box.fText.isEmpty()) return;
  const double b = box.fBrimSpacing;
  drawText(painter, box, rect.adjusted(b, b, -b, -b), surface);
}

void ReportRenderer::drawBorders(QPainter& painter, const QRectF& rect, const QString& sides, bool onlyOnes) const {
  // Pen widths are in twips here, so one pixel is the inverse of the scale: 15 twips at 96 dpi and
  // zoom 1. The fallback avoids dividing by a zero scale.
  const double pixel = painter.worldTransform().m11() > 0 ? 1.0 / painter.worldTransform().m11() : 1.0;
  const QLineF lines[4] = {{rect.topLeft(), rect.topRight()},
                           {rect.bottomLeft(), rect.bottomRight()},
                           {rect.topLeft(), rect.bottomLeft()},
                           {rect.topRight(), rect.bottomRight()}};
  // The digits follow the order of lines, and a string shorter than four leaves the remaining
  // sides open. "1020" gives a top line of 1 pixel and a left line of 2; with onlyOnes set, just
  // the top line remains.
  for (int k = 0; k < 4 && k < sides.size(); ++k) {
    const QChar side = sides.at(k);
    int width = side.isDigit() ? side.digitValue() : 0;
    if (onlyOnes) width = side == QLatin1Char('1') ? 1 : 0;
    if (width <= 0) continue;
    painter.setPen(QPen(Qt::black, width * pixel, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(lines[k]);
  }
}

void ReportRenderer::drawText(QPainter& painter, const ReportText& item, QRectF textRect, Surface surface) const {
  // An empty font name or size is drawn in 宋体 9 points, on the screen and on paper alike.
  const QString name = item.fFontName.isEmpty() ? QStringLiteral("宋体") : item.fFontName;
  const double size = item.fFontSize.isEmpty() ? 9.0 : vb::val(item.fFontSize);
  // Margins wider than the box make the width negative, and abs turns it positive again: 100 twips
  // with margins of 60 give −20, then 20. On the screen a width of 2000 counts as 2060, so texts
  // are fitted a little more loosely there.
  const double usable = std::abs(textRect.width()) * (surface == Surface::Screen ? kScreenWidening : 1.0);
  const FittedText fitted =
      FitText(item.fText, usable, textRect.height(), name, size, item.fFontBold, item.fFontItalic, item.fRowSpacing);
  painter.setPen(Qt::black);
  // Takes the same usable width as FitText, so the lines are placed against the width they were
  // fitted to.
  DrawFittedText(painter, fitted, textRect, usable, item.fTextStyle);
}

}  // namespace report
