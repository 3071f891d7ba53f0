#pragma once
// Reading the PDF files of the map sheet tests: page count and size (pdfinfo), text (pdftotext),
// a page rendered to an image (pdftoppm), and measures of coloured runs on it.

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace mapprint::test {

/// pdfinfo's "Pages:" (-1 when the file cannot be read) and "Page size:" lines.
int pdfPages(const QString& pdf);
QString pdfPageSize(const QString& pdf);
QString pdfText(const QString& pdf);
/// The first page at dpi pixels per inch; a null image when pdftoppm is missing or fails.
QImage pdfImage(const QString& pdf, int dpi);
/// The first and last column of a row (or row of a column) close to the colour; -1, -1 for none.
std::pair<int, int> runInRow(const QImage& image, int row, const QColor& colour);
std::pair<int, int> runInColumn(const QImage& image, int column, const QColor& colour);
/// The middles of the runs of pixels close to the colour along a row (lines crossing it), in columns.
std::vector<double> runMiddlesInRow(const QImage& image, int row, const QColor& colour);
/// True when the tools the PDF checks need are installed.
bool pdfToolsInstalled();

}  // namespace mapprint::test
