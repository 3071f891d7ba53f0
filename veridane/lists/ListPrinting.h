#pragma once
// The list page engine: draws one page of a list (grids, area sketches, frame, page number) and
// prints a range of pages as one printer document. Both list windows host it.

#include "common/gui/helpers/PrintTextAt.h"
#include "veridane/lists/ListDocument.h"
#include "veridane/lists/ListSettings.h"

class QPainter;

namespace printing {
class ProgramPrinter;
}

namespace lists {

/// Draws page `pageIndex` of `doc` on a painter in device units (screen, printer or PDF) as the
/// print job prints it; `pageLimit` is the height (twips) the page number must start above.
void drawListPage(QPainter& painter, PrinterTextState& state, const ListDocument& doc, int pageIndex,
                  const ListSet& set, const ListPageState& pages, double pageLimit);

/// Print_Report: pages pages.printFrom … pages.printTo of `doc` as one document on the program
/// printer (its paper already set by the host). False when the job could not be started or ended;
/// the error has then been shown.
bool Print_Report(printing::ProgramPrinter& printer, const ListDocument& doc, const ListSet& set,
                  const ListPageState& pages);

}  // namespace lists
