#pragma once
// The text layout of report cells and boxes: a text is broken into lines character by character,
// every character measured, and its font shrunk until the lines fit the height; then the lines are
// aligned by the text style code and written. All lengths are twips in the painter's logical
// coordinates (the renderer sets the scale), so the same layout serves screen, printer and PDF.
//
// Style codes: 0-2 top, 3-5 middle, 6-8 bottom, each left / centred / right; 9 middle with the
// characters of each line spread over the whole width; any other code is taken as 0.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace report {

/// The font of a cell or box at a size in points: the family through the program's font
/// substitutions (宋体, 黑体), its size as a pixel size in twips (1 point = 20 twips).
QFont ReportFont(const QString& name, double points, bool bold, bool italic);

struct FittedText {
  QFont font;
  double fontSize = 0;    // points, after shrinking
  double rowSpacing = 0;  // twips, after shrinking
  double lineHeight = 0;  // twips: one em of the font plus the row spacing
  QStringList lines;
  std::vector<double> widths;  // twips, one per line
  /// True when the text did not fit even at the smallest size (0.5 point): it is then written from
  /// the top and cut at the rectangle's edge.
  bool cut = false;
};

/// Breaks the text into lines no wider than width (a carriage return plus line feed also breaks;
/// a character wider than the line stands alone on its line; as printed Chinese, a closing mark such
/// as "，" or "）" never starts a line and an opening mark never ends one: up to two characters go
/// down with it) and lowers the font by 0.5 point and
/// the row spacing by a tenth until lines × line height ≤ height. Empty text gives no lines.
FittedText FitText(const QString& text, double width, double height, const QString& fontName, double fontSize,
                   bool bold, bool italic, double rowSpacing);

/// Writes fitted text in rect, aligned by style; usableWidth is the width the lines were fitted to
/// (the preview allows 3 % more than the rectangle). Sets the painter's font.
void DrawFittedText(QPainter& painter, const FittedText& text, const QRectF& rect, double usableWidth, int style);

}  // namespace report
