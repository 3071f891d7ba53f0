#include "veridane/lists/ListPrinting.h"

namespace lists {

// The engine is being written; until then a page draws nothing and no job is printed.
void drawListPage(QPainter&, PrinterTextState&, const ListDocument&, int, const ListSet&, const ListPageState&,
                  double) {}

bool Print_Report(printing::ProgramPrinter&, const ListDocument&, const ListSet&, const ListPageState&) {
  return false;
}

}  // namespace lists
