#pragma once
// Result lists printed as lines of text aligned with blanks: a title, a date line and one line per
// licence, in a monospaced font where a Chinese character is two Latin characters wide (Noto Sans
// Mono CJK SC), so that padding by GBK byte length lines the columns up.

#include <QString>
#include <QStringList>

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace documents {

/// The list font's family.
QString listFontFamily();

/// The text followed by blanks up to the given number of GBK bytes (unchanged when already longer).
QString padToBytes(const QString& text, int bytes);

/// One list line: 3 blanks, the licence padded to 15 bytes, the holder padded to `width` bytes (its
/// first `width` characters trimmed; when that is longer than `width` bytes, its first width / 2 − 3
/// characters and "..."), 3 blanks and the first `width` characters of the last column, trimmed.
QString listRowLine(const QString& licence, const QString& holder, const QString& last, int width);

/// Prints the lines as one job on A4 portrait, the first three (an empty line, the title, an empty
/// line) in the bold title font of 21 points, the rest at 9.2 points, over as many sheets as they
/// need: "打印机未安装！" without a printer; the paper question when the printer refuses A4 portrait;
/// then `question` (when not empty: No prints nothing); "打印机未准备好" when printing fails. True
/// when the list was printed.
bool printTextList(printing::ProgramPrinter& printer, bool paperManual, const QStringList& lines, QWidget* parent,
                   const QString& question = {});

}  // namespace documents
