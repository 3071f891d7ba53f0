#pragma once
// The list page engine: draws one page of a list (grids, area sketches, frame, page number) and
// prints a range of pages as one printer document. Both list windows host it.

#include "common/gui/helpers/PrintTextAt.h"
#include "common/gui/sheets/SheetPrinting.h"
#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"

class QPainter;

namespace printing {
class ProgramPrinter;
}

namespace veridane::lists {

/// Count_Lines: the number of lines of a cell text in a box `width` twips wide. A text holding carriage
/// returns keeps its lines, however wide; any other is broken, character by character, before the
/// first character that makes its line wider than width − 60 twips in the painter's current font (a
/// character wider than that on its own stands alone on its line). An empty text has one line; a box
/// narrower than 60 twips breaks nothing.
int Count_Lines(const QPainter& painter, qint32 width, QString& text);

/// Place_Cell_Text: sets the font size, wraps the text (Count_Lines) and places its first line for
/// the alignment code, 60 twips in from the left, 20 from the top, bottom and right.
sheets::CellPlacement Place_Cell_Text(QPainter& painter, const sheets::CellRect& cell, QString& text, float size,
                                      int alignment);

/// The page number's text for page number n of m pages in a style 0-3 (any other: n alone).
QString pageNumberText(qint16 style, int n, int m);

/// Draws page `pageIndex` of `doc` on a painter in device units (screen, printer or PDF) as the
/// print job prints it; `pageLimit` is the height (twips) the page number must start above.
void drawListPage(QPainter& painter, printing::PrinterTextState& state, const ListDocument& doc, int pageIndex,
                  const ListSet& set, const ListPageState& pages, double pageLimit);

/// Print_Report: pages pages.printFrom … pages.printTo of `doc` as one document on the program
/// printer (its paper already set by the host). False when the job could not be started or ended;
/// the error has then been shown.
bool Print_Report(printing::ProgramPrinter& printer, const ListDocument& doc, const ListSet& set,
                  const ListPageState& pages);

}  // namespace veridane::lists
