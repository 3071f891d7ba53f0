#pragma once
// The text of a PDF written by a print test, read back with pdftotext and pdfinfo (poppler-utils).

#include <QString>
#include <QStringList>
#include <utility>

/// For comparisons: pdftotext's output in Unicode compatibility form (some glyphs come back as
/// Kangxi radicals, ⼟ for 土; full-width colons as ':') with all white space removed, so that a
/// text broken over lines still matches. Every page, or page `page` (from 1) alone; empty when the
/// file cannot be read.
QString pdfTextJoined(const QString& path, int page = 0);
/// The number of pages (pdfinfo); -1 when the file cannot be read.
int pdfPages(const QString& path);
/// The PDF's text in its layout and its number of pages (pdftotext ends every page with a form
/// feed); an empty text and 0 when pdftotext fails.
std::pair<QString, int> pdfTextAndPages(const QString& path);

/// Whether a printout's PDF reads back as it was bound, as a clerk copying or searching its text
/// meets it; each fault found, in words, empty when none. The checks:
/// - every font of the file is one of the print fonts (MRR Serif/Sans CJK SC), whose character maps
///   give each glyph back its common character;
/// - no character of the text is a radical or compatibility look-alike of a common one (⼈ for 人),
///   as an installed CJK face gives back;
/// - each bound text is found as bound: on one line where it holds no blank (a number of 8 or more
///   digits always so: broken across lines it cannot be searched), else within a block that pdftotext
///   reads as lines of the page, never only with blanks taken out between its letters, nor with blanks
///   between its letters where the page's layout is read (letter-spaced: its letters spread apart).
/// A missing file is one fault, and so is a file without text when texts were bound.
QStringList pdfReadBackFaults(const QString& path, const QStringList& bound = {});
