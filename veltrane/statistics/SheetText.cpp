/*
 * Flattens the body grid row by row into text lines, the first column included, and hands the
 * finished list to the file writer; a grid without rows gives an empty list.
 */
#include "veltrane/statistics/SheetText.h"

namespace statistics {

QStringList sheetTextLines(const SheetGrid& body) {
  QStringList lines;
  for (int r = 0; r < body.rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < body.cols(); ++c) cells << QString(body.text(r, c)).replace(QChar(13), QChar(' '));
    lines << QStringLiteral(" ") + cells.join(QChar(','));
  }
  return lines;
}

TextFile::Result Put_Text(const QString& path, const SheetGrid& body) {
  return TextFile::writeLines(path, sheetTextLines(body));
}

}  // namespace statistics
