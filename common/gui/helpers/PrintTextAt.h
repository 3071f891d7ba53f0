#pragma once
// The text primitive of the fee notices and statistics printouts: text at a position given in twips,
// changing the printer font only when it differs from the one last set.

#include <QString>

class QPainter;

namespace printing {

/// The printer font last set, the current print position and the pen that PrnLine set last. A
/// print job
/// starts with a fresh state, so that its first call sets the font and the pen cache claims the
/// printer's own pen: style 0 (solid), width 1.
struct PrinterTextState {
  QString fontName;
  float fontSize = 0;
  bool bold = false;
  double currentX = 0;  // twips
  double currentY = 0;  // twips
  qint16 drawStyle = 0;
  qint16 drawWidth = 1;  // device pixels
};

/// Prints text with its top-left corner at (x, y), in twips from the page's origin, on a painter
/// that draws in device units (no scaling transform). Sets the font (name through the font
/// substitutions, size in points, bold) when any of the three differs from the state, then prints
/// and moves the current position to the start of the next line, as the printer did.
void PrintTextAt(QPainter& painter, PrinterTextState& state, const QString& fontName, float fontSize, bool bold,
                 qint32 x, qint32 y, const QString& text);

}  // namespace printing
