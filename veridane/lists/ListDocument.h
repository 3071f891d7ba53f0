#pragma once
// The page model of a paged list of Veridane, as its window builds it and the list page engine
// prints, shows and exports it: the title grid on the first page, and per page a column-heading
// grid with the body grid directly below it, all at print size in twips on a page of the paper's
// size.

#include "common/gui/sheets/SheetGrid.h"
#include "common/gui/sheets/SheetPrinting.h"

#include <QString>
#include <QVector>
#include <array>

namespace veridane::lists {

/// A list font (the window's ListFonts): entry 0 the title font, entry 1 the list font.
struct ListFont {
  QString name = QStringLiteral("宋体");
  float size = 10.5f;  // points
  bool bold = false;
};

/// One page: `head` stands at its own left and top; `body` has the same left and its top at
/// head.top + head.height().
struct ListPage {
  sheets::SheetGrid head;
  sheets::SheetGrid body;
};

struct ListDocument {
  qint32 pageWidth = 0;  // the page picture, twips (A4 landscape 16832 × 11905, A3 23808 × 16834)
  qint32 pageHeight = 0;
  sheets::SheetGrid title;  // printed on the first page only, at its own left and top
  QVector<ListPage> pages;
  std::array<ListFont, 2> fonts;
};

/// A layout length in millimetres (designed for A3 landscape) as whole twips at the output scale:
/// mm × 1440 / 25.4 × scale, an exact half going to the even number.
inline qint32 layoutTwips(double mm, float scale) {
  return sheets::wholeTwips(mm * 1440 / 25.4 * double(scale));
}

/// A body cell that opens with this many blanks holds an area sketch: the rest of its text is the
/// project's coordinate string.
inline constexpr int kSketchLead = 100;

}  // namespace veridane::lists
