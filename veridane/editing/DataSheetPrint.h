#pragma once
// Print_Data_Sheet: one page of a record editor printed on one A4 portrait sheet as it lies on
// screen: the sheet's rules, every caption, box, tick box and combo of the page at its place scaled
// to the paper (x: 1.2 × x + 800, y: 1.5 × y + 1200 twips), each text wrapped into its printed box
// and shrunk until it fits, and on the sketch page the area sketch.

#include "veridane/editing/AreaSketch.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace veridane::editing {

struct SheetLayout;

/// Where a text stands across its box, and down it.
enum class PrintAlign { Left = 0, Right = 1, Centre = 2 };
enum class PrintVAlign { Top = 0, Middle = 2 };

/// What Wrap_Print_Text made of a text: its lines, the font size they fit at, and where the first
/// line starts in the box (device pixels from the box's top-left corner).
struct WrappedText {
  QStringList lines;
  double pointSize = 0;
  int xOffset = 0;
  int yOffset = 0;
};

/// Wrap_Print_Text: the text broken into lines that fit a box of width × height (device pixels)
/// with the painter's font, the size lowered by half a point until every character and every line
/// fits (1 point at the least). CR LF ends a line; a lone CR is dropped; a text ending in CR LF has
/// an empty last line. The first line starts 20 twips in from the left or right edge, or centred;
/// at the top 20 twips down, or the lines centred as a block.
WrappedText Wrap_Print_Text(QPainter& painter, int width, int height, const QString& text,
                            PrintAlign align = PrintAlign::Left, PrintVAlign vAlign = PrintVAlign::Middle);

/// The page drawn with the painter (device pixels at dpi), its controls first, then the rules of
/// the layout (may be null), then the sketch when one is given. A control's "Tag" property may
/// carry print codes (PrintCodes.h).
void Print_Page_Controls(QPainter& painter, double dpi, QWidget* page, const SheetLayout* layout,
                         const std::function<void(QPainter&, const SketchTarget&)>& sketch);

/// The print command: A4 portrait (the paper put back afterwards), the paper check, the page and
/// "输出完毕!". Without a printer: "未安装打印机！" and no success message. False when nothing printed.
/// The job (and a PDF's proposed file) is named pageName.
bool Print_Data_Sheet(printing::ProgramPrinter& printer, QWidget* page, const SheetLayout* layout,
                      const std::function<void(QPainter&, const SketchTarget&)>& sketch, const QString& pageName,
                      QWidget* parent);

}  // namespace veridane::editing
