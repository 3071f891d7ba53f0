#pragma once
// One statistics sheet as it is shown and printed: the page size, the title, header and body grids
// at their places, the three footer lines and the page numbering. Every position is twips on the
// page; the window draws it on screen at these positions and the print job prints it one to one.

#include "common/gui/sheets/SheetGrid.h"
#include "common/gui/sheets/SheetPrinting.h"

#include <QVector>

namespace statistics {

// The grid and printing primitives of the shared sheet engine.
using namespace sheets;

/// A footer line: its text, font and top-left corner on the page (twips).
struct SheetLabel {
  QString text;
  SheetFont font;
  double left = 0;
  double top = 0;
};

/// The page number of a sheet. Margins in centimetres; style 0 the number between two blanks on each
/// side, 1 between "- " and " -", 2 between "．" and " ．"; position 0 left, 1 right, 2 centre,
/// 3 alternating (placed as 0 on a one-page sheet).
struct PageNumbering {
  bool on = false;
  int first = 1;
  int style = 2;
  int position = 2;
  float leftMargin = 0;
  float bottomMargin = 0;
  float fontSize = 9.75f;  // points, in 宋体 not bold
};

struct StatisticsSheet {
  qint32 width = 0;  // the page, twips
  qint32 height = 0;
  SheetGrid title;
  SheetGrid head;
  SheetGrid body;
  QVector<SheetLabel> labels;
  PageNumbering pageNumber;
  HeadRule headRule;
};

/// The page-number text of a start page in a style; any other style gives the number alone.
QString pageNumberText(int first, int style);
/// The X of the page number's start (twips) for a position, the left margin and the body's width in
/// twips and the text's width; any other position gives 0.
qint32 pageNumberX(int position, qint32 leftMargin, qint32 bodyWidth, double textWidth);

/// Draws the whole sheet on a painter in device units (screen, printer or PDF): the header, the
/// body directly under it, the title, the thick frame round header and body, the page number and
/// the footer lines. The page number is left out when its line is not below the body or not above
/// `pageLimit` (twips: the printer page's height; the sheet's own height on screen).
void drawSheet(QPainter& painter, printing::PrinterTextState& state, const StatisticsSheet& sheet, double pageLimit);

}  // namespace statistics
