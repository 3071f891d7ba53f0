#pragma once
// The text of a PDF written by a print test, read back with pdftotext and pdfinfo (poppler-utils).

#include <QString>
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
