#pragma once
// Printer primitives of the printouts that draw themselves instead of through a report layout (fee
// notices, statistics sheets): a line with a cached pen, the end of the print document, and
// centimetres in twips. They share the printer state of PrintTextAt (common/helpers/PrintTextAt.h)
// and its coordinate form: twips from the page's origin on a painter in device units.

#include "common/gui/helpers/PrintTextAt.h"

#include <QtGlobal>

class QPainter;

namespace printing {

/// Draws a line from (x1, y1) to (x2, y2), twips. The pen (style: 0 solid, 1 dash, 2 dot,
/// 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid inside; width in device pixels) is set only when
/// style or width differs from the cached ones, which then take the new values.
void PrnLine(QPainter& painter, printing::PrinterTextState& state, qint16 style, qint16 width, qint32 x1, qint32 y1,
             qint32 x2, qint32 y2);

/// Ends the print document, which sends it to the printer (or writes the file). False when the
/// printer reports a failure.
bool PrnEndDoc(QPainter& painter);

/// Centimetres in twips (cm × 1440 / 2.54), rounded half to even: 1 gives 567, 29.7 gives 16838.
/// A result outside the 16-bit range (about ±57.8 cm) gives 0.
qint16 CmToTwips(float cm);

}  // namespace printing
