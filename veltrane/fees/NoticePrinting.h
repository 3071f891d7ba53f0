#pragma once
// Printing a collection notice: the notice's own cell-text placement (60 twips inside on the left,
// texts broken to fit their cells) bound to the sheet engine's grid routines, and the page with its
// upper and lower copy.

#include "common/gui/sheets/SheetPrinting.h"
#include "veltrane/fees/NoticeContent.h"

class QPainter;
namespace printing {
struct PrinterTextState;
}

namespace printing {
class ProgramPrinter;
}

namespace fees {

/// Breaks `text` (line feeds removed, carriage returns kept as line breaks) so that every line fits
/// `width` − 60 twips in the painter's current font, between any two characters but those of a run of
/// Latin letters and digits (a licence number), which goes down whole unless it starts its line; a
/// character wider than that stands alone on its line. Returns the number of lines.
int Wrap_Cell_Text(const QPainter& painter, qint32 width, QString& text);

/// The notice's placement of a text in a cell (twips): sets the font size, breaks the text and
/// returns where its first line goes by the alignment code (0-8) and the number of lines.
sheets::CellPlacement Print_Cell_Text(QPainter& painter, const sheets::CellRect& cell, QString& text, float size,
                                      int alignment);

/// The grid routines of the notice: the sheet engine's with the notice's placement; further lines of
/// a cell merged over rows are centred under the first only in a centred column.
void Print_Title_Grid(QPainter& painter, printing::PrinterTextState& state, const sheets::SheetGrid& grid, qint32 top);
void Print_Body_Grid(QPainter& painter, printing::PrinterTextState& state, const sheets::SheetGrid& grid, qint32 top);

/// Draws both copies of the laid-out and checked notice on one page (painter in device units from
/// the printable area's origin). Leaves the title grid's rows 1 and 2 with the lower copy's texts.
void drawNotice(QPainter& painter, NoticeKind kind, const NoticeBoxes& boxes, NoticeGrids& grids);

/// Prints the notice as one page on the program printer (or its PDF file). A job that fails is
/// aborted, never left open; returns false then, and the caller reports it.
bool Print_Notice(printing::ProgramPrinter& printer, NoticeKind kind, const NoticeBoxes& boxes, NoticeGrids& grids);

}  // namespace fees
