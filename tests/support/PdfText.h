#pragma once
// The text of a PDF written by a print test, read back with pdftotext (poppler-utils).

#include <QString>
#include <utility>

/// The PDF's text in its layout and its number of pages (pdftotext ends every page with a form
/// feed); an empty text and 0 when pdftotext fails.
std::pair<QString, int> pdfTextAndPages(const QString& path);
