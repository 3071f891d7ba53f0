/*
 * Draws a sheet page through the shared grid printers and the printer text primitives, with
 * positions in twips. drawSheet sets the order: the grids first, then the thick frame over their
 * edges, then the page number and the footer lines. One painter is carried through all the steps,
 * so a font or pen set in one step is still there in the next.
 */
#include "veltrane/statistics/StatisticsSheet.h"

#include "common/gui/printing/PrinterPrimitives.h"

#include <QPainter>

namespace statistics {

namespace {

// The frame of pen width 4 round header and body, drawn straight on the painter (the pen cache
// keeps its width 1).
void drawOuterFrame(QPainter& painter, const StatisticsSheet& sheet) {
  // The corners come from two grids, top left from the header and bottom right from the body, so
  // both must already be placed and sized.
  const qint32 x0 = wholeTwips(sheet.head.left);
  const qint32 y0 = wholeTwips(sheet.head.top);
  const qint32 x1 = wholeTwips(sheet.body.left + sheet.body.width());
  const qint32 y1 = wholeTwips(sheet.body.top + sheet.body.height());
  // A state of its own keeps the forced pen change out of the caller's cached values.
  printing::PrinterTextState thick;
  thick.drawWidth = 0;  // forces PrnLine to set the pen of width 4 on the first edge
  printing::PrnLine(painter, thick, 0, 4, x0, y0, x0, y1);
  printing::PrnLine(painter, thick, 0, 4, x0, y0, x1, y0);
  printing::PrnLine(painter, thick, 0, 4, x1, y0, x1, y1);
  printing::PrnLine(painter, thick, 0, 4, x0, y1, x1, y1);
  QPen pen = painter.pen();
  pen.setWidth(1);
  painter.setPen(pen);
}

void drawPageNumber(QPainter& painter, printing::PrinterTextState& state, const StatisticsSheet& sheet,
                    double pageLimit) {
  const PageNumbering& number = sheet.pageNumber;
  if (!number.on) return;
  setPrinterFontName(painter, QStringLiteral("宋体"));
  setPrinterFontSize(painter, number.fontSize);
  QFont font = painter.font();
  font.setBold(false);
  painter.setFont(font);
  const QString text = pageNumberText(number.first, number.style);
  // The line height depends on the painter's current font, so the font is set before this.
  const qint32 y = wholeTwips(sheet.height - printing::CmToTwips(number.bottomMargin) - printerLineHeight(painter));
  // Both bounds are strict: a number that would start at the body's lower edge or at the page
  // limit is dropped without a message.
  if (!(sheet.body.top + sheet.body.height() < y && y < pageLimit)) return;
  const qint32 x = pageNumberX(number.position, printing::CmToTwips(number.leftMargin), sheet.body.width(),
                               printerTextWidth(painter, text));
  printing::PrintTextAt(painter, state, QStringLiteral("宋体"), number.fontSize, false, x, y, text);
}

}  // namespace

QString pageNumberText(int first, int style) {
  const QString n = QString::number(first);
  switch (style) {
    case 0:
      return QStringLiteral("  ") + n + QStringLiteral("  ");
    case 1:
      return QStringLiteral("- ") + n + QStringLiteral(" -");
    case 2:
      return QStringLiteral("．") + n + QStringLiteral(" ．");
    default:
      return n;
  }
}

qint32 pageNumberX(int position, qint32 leftMargin, qint32 bodyWidth, double textWidth) {
  // With margin 500, body 10000 and text 400, position 0 gives 900, position 1 gives 9700 and
  // position 2 gives 5300.
  switch (position) {
    case 0:
    case 3:
      return wholeTwips(leftMargin + textWidth);
    case 1:
      return wholeTwips(bodyWidth + leftMargin - 2 * textWidth);
    case 2:
      return wholeTwips((bodyWidth - textWidth) / 2 + leftMargin);
    default:
      return 0;
  }
}

void drawSheet(QPainter& painter, printing::PrinterTextState& state, const StatisticsSheet& sheet, double pageLimit) {
  const SheetPrinter printer{painter, state, {}};
  const qint32 headTop = wholeTwips(sheet.head.top);
  Print_Head_Grid(printer, sheet.head, headTop, sheet.headRule);
  // The body is hung on the header's lower edge, while the frame and the page number read
  // body.top, so the two have to agree.
  Print_Body_Grid(printer, sheet.body, wholeTwips(sheet.head.top + sheet.head.height()));
  Print_Title_Grid(printer, sheet.title, wholeTwips(sheet.title.top));
  drawOuterFrame(painter, sheet);
  drawPageNumber(painter, state, sheet, pageLimit);
  for (const SheetLabel& label : sheet.labels) {
    printing::PrintTextAt(painter, state, label.font.name, label.font.size, label.font.bold, wholeTwips(label.left),
                          wholeTwips(label.top), label.text);
  }
}

}  // namespace statistics
