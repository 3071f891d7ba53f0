/*
 * Draws lines, closes the document and converts centimetres for printouts that paint directly.
 * PrnLine relies on a PrinterTextState that the caller carries from one call to the next, paired
 * with the same painter.
 */
#include "common/gui/printing/PrinterPrimitives.h"

#include "common/core/runtime/VbNumbers.h"
#include "common/gui/ui/Twips.h"

#include <QPainter>
#include <QPen>

namespace printing {

namespace {

Qt::PenStyle penStyleOf(qint16 style) {
  switch (style) {
    case 1:
      return Qt::DashLine;
    case 2:
      return Qt::DotLine;
    case 3:
      return Qt::DashDotLine;
    case 4:
      return Qt::DashDotDotLine;
    case 5:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace

void PrnLine(QPainter& painter, printing::PrinterTextState& state, qint16 style, qint16 width, qint32 x1, qint32 y1,
             qint32 x2, qint32 y2) {
  // The cache is compared, not the painter's real pen: with a fresh state, style 0 and width 1
  // draw with whatever pen the painter already has.
  if (style != state.drawStyle || width != state.drawWidth) {
    QPen pen(Qt::black);
    pen.setStyle(penStyleOf(style));
    pen.setWidth(width);
    painter.setPen(pen);
    state.drawStyle = style;
    state.drawWidth = width;
  }
  const QPaintDevice* device = painter.device();
  painter.drawLine(ui::twipsToPixels(x1, device), ui::twipsToPixels(y1, device), ui::twipsToPixels(x2, device),
                   ui::twipsToPixels(y2, device));
}

bool PrnEndDoc(QPainter& painter) {
  // An inactive painter has nothing to end and counts as success.
  return !painter.isActive() || painter.end();
}

qint16 CmToTwips(float cm) {
  // For example, 2.5 cm is 1417.32 twips and gives 1417.
  const std::optional<qint16> twips = vb::cInt(double(cm) * 1440.0 / 2.54);
  return twips.value_or(0);
}

}  // namespace printing
