#pragma once
// Prints a SheetGrid on a printer page through PrintTextAt and PrnLine: the title grid (no borders,
// each cell in its own font) and the body grid (a box around every printed cell, the grid's font).
// Where a cell's text stands inside the cell is left to a placement the caller passes in, so each
// printout keeps its own margins and line breaking. A framed cell's text stays inside the cell: lines
// that its row cannot hold are set smaller, and what still runs past the cell's edges is cut there.

#include "common/gui/helpers/PrintTextAt.h"
#include "common/gui/sheets/SheetGrid.h"

#include <functional>

class QPainter;

namespace sheets {

/// A cell rectangle on the page, twips.
struct CellRect {
  qint32 left = 0;
  qint32 top = 0;
  qint32 right = 0;
  qint32 bottom = 0;
};

/// Where the first line of a cell's text goes (twips) and how many lines the text has.
struct CellPlacement {
  qint32 x = 0;
  qint32 y = 0;
  int lines = 1;
};

/// Places a text in a cell: sets the printer's font size (points) on the painter, may rewrite the
/// text (line breaks are carriage returns) and returns the first line's position and the line count.
/// It prints nothing. An empty placement in a SheetPrinter means Print_Cell_Text.
using CellTextPlacement =
    std::function<CellPlacement(QPainter& painter, const CellRect& cell, QString& text, float size, int alignment)>;

/// The printer, its cached state, and the placement the grid routines use.
struct SheetPrinter {
  QPainter& painter;
  printing::PrinterTextState& state;
  CellTextPlacement placement;
  /// The further lines of a cell merged over several rows: false centres them under the first line,
  /// true does so only in alignment 4 (centre, centre) and starts them at the first line's X otherwise.
  bool centreMergedLinesOnlyAtCentre = false;
  /// The further lines of every cell start at the first line's X, centred under it only in alignment 4
  /// (the Veridane lists); overrides centreMergedLinesOnlyAtCentre.
  bool centreLinesOnlyAtCentre = false;
  /// A body cell merged down over several rows that this hook takes as a picture (an area sketch): it
  /// draws the picture into the cell and returns true, and the cell gets its box and no text.
  std::function<bool(QPainter& painter, const CellRect& cell, const QString& text)> mergedDownPicture{};
};

/// How the header grid joins its cells. The plain rule joins along a row (any equal texts, empty
/// ones too) and, only when nothing joined along the row, down a column; a row-joined cell prints in
/// one call before its box. The block rule also takes the following rows whose cell in the block's
/// first column holds the same text, over all the block's columns, and prints every box first and
/// its text line by line.
struct HeadRule {
  bool blocks = false;
  /// A single-line cell of the last row that joined nothing prints bold (the issuance statistics).
  bool boldLastRow = false;
  /// Joins along a row only where the row is flagged to merge (the Veridane lists' headings).
  bool acrossOnlyInMergingRows = false;
};

/// 1 + the number of carriage returns in `text` (a text ending in one counts an empty last line).
int Count_Lines(const QString& text);

/// The statistics placement: sets the printer's font size, and returns where the first line of
/// `text` starts for the alignment (0-8; any other is placed as 0) with a 20-twip inset (`leftInset`
/// on the left), the block
/// of all lines counted at the height of "中" and the width of the first line. The text is left as
/// it is.
CellPlacement Print_Cell_Text(QPainter& painter, const CellRect& cell, QString& text, float size, int alignment,
                              qint32 leftInset = 20);

/// Prints every cell of `grid` with no borders, its left edge at grid.left (to whole twips), its
/// top at `top` (twips). In a row flagged to merge, a cell takes in the following cells whose text
/// equals its own (empty texts included). Each cell or run prints its whole text with one
/// PrintTextAt in the first cell's own font, placed with that cell's size and alignment.
void Print_Title_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top);

/// Prints every cell of `grid` with a box around it, placed as in Print_Title_Grid, in the grid's
/// font and the column alignments. A cell takes in the following cells of a merging row whose text
/// equals its own and is not empty; only when it took in none, the cells below it in a merging
/// column with the same non-empty text.
void Print_Body_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top);

/// Prints the header grid with a box around every printed cell, in the grid's font and the column
/// alignments, joining cells by `rule`.
void Print_Head_Grid(const SheetPrinter& printer, const SheetGrid& grid, qint32 top, const HeadRule& rule = {});

/// Draws a cell's border lines with PrnLine in the given style and width: kind 0 the full box
/// (left, top, bottom, right edges), 1 top, bottom and right, 2 left, top and bottom, 3 left, bottom
/// and right, 4 left, top and right; any other kind nothing.
void Draw_Cell_Border(QPainter& painter, printing::PrinterTextState& state, qint16 style, qint16 width,
                      const CellRect& cell, qint16 kind);

/// Sets the printer font's family (through the font substitutions) or size (points) directly,
/// leaving the PrintTextAt cache alone.
void setPrinterFontName(QPainter& painter, const QString& name);
void setPrinterFontSize(QPainter& painter, float points);
/// Width of `text` and the line height (the height of "中") in the printer's current font, twips.
double printerTextWidth(const QPainter& painter, const QString& text);
double printerLineHeight(const QPainter& painter);
/// Twips to the nearest whole number, an exact half to the even one.
qint32 wholeTwips(double twips);

}  // namespace sheets
