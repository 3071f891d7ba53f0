#pragma once
// The text of a PDF file for comparisons: pdftotext's output in Unicode compatibility form (some
// glyphs come back as Kangxi radicals, ⼟ for 土; full-width colons as ':') with all white space
// removed, so that a text broken over lines still matches.

#include <QString>

/// The text of every page, or of page `page` (from 1) alone; empty when the file cannot be read.
QString pdfTextJoined(const QString& path, int page = 0);
/// The number of pages (pdfinfo); -1 when the file cannot be read.
int pdfPages(const QString& path);
