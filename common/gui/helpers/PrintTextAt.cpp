/*
 * Draws one line of text at a position given in 1/1440 inch and keeps the font and the next print
 * position in the caller's state. At 600 dpi, x = 720 becomes pixel 300.
 */
#include "common/gui/helpers/PrintTextAt.h"

#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace printing {

namespace {

double dpiX(const QPainter& painter) {
  return painter.device() ? painter.device()->logicalDpiX() : 96.0;
}
double dpiY(const QPainter& painter) {
  return painter.device() ? painter.device()->logicalDpiY() : 96.0;
}

}  // namespace

void PrintTextAt(QPainter& painter, PrinterTextState& state, const QString& fontName, float fontSize, bool bold,
                 qint32 x, qint32 y, const QString& text) {
  // The font is set only when it differs from the state's, so the state must match what the
  // painter really uses.
  if (fontName != state.fontName || fontSize != state.fontSize || bold != state.bold) {
    QFont font(ui::substituteFontFamily(fontName));
    font.setPointSizeF(fontSize);
    font.setBold(bold);
    painter.setFont(font);
    state.fontName = fontName;
    state.fontSize = fontSize;
    state.bold = bold;
  }
  const QFontMetricsF metrics(painter.font(), painter.device());
  const QPointF topLeft(x * dpiX(painter) / 1440.0, y * dpiY(painter) / 1440.0);
  // drawText takes the baseline, so the ascent is added to make y the top of the text.
  painter.drawText(topLeft + QPointF(0, metrics.ascent()), text);
  state.currentX = 0;
  state.currentY = y + metrics.height() * 1440.0 / dpiY(painter);
}

}  // namespace printing
