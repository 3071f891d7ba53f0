#pragma once
// The rule for pages the programs draw themselves as sheets (the list windows' page views, drawn by
// the sheet engine cell by cell, each cell's box before its text): every text drawn inside a framed
// cell stays inside that cell, and shows whole there. The page is drawn once into
// a recording device that notes each text (where its glyphs fall, cut by the painter's clip) and each
// straight line; a cell's border that runs through a text's glyphs shows a text past its cell (over
// the heading, the next row or the next column). A cell's text broken into lines between two Latin
// letters or digits (a licence number split as "130100261000" / "2") is a number its cell cuts in two.

#include <QString>
#include <optional>

class QWidget;

namespace screencheck {

/// Whether the widget is such a page (by its class: the list windows' pages).
bool drawsSheet(const QWidget* widget);

/// The first text of the page drawn across a cell's border, with where it falls and the border;
/// nullopt when every text stays inside its cell.
std::optional<QString> textOutsideItsCell(QWidget* page);

/// The first text of the page that its cell cuts (drawn clipped to the cell, part of its glyphs
/// left out: a long name centred in a row too low for its lines), with what shows of it; nullopt
/// when every text shows whole.
std::optional<QString> textCutInItsCell(QWidget* page);

/// The first text of the page whose lines break inside a run of Latin letters and digits (a
/// licence number, an amount), with the two lines; nullopt when every number stays on one line.
std::optional<QString> numberBrokenInItsCell(QWidget* page);

}  // namespace screencheck
