#pragma once
// Result lists printed as lines of text aligned with blanks: a title, a date line and one line per
// licence, in the print font of 宋体 (MRR Serif CJK SC, whose text a PDF reader copies as printed).
// The columns stand where a face of half-width Latin and full-width Chinese characters would put
// them: every run of text that follows two or more blanks starts at its GBK byte offset times half
// the width of a Chinese character, so that padding by GBK byte length lines the columns up.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace documents {

/// The monospaced face (a Chinese character two Latin characters wide) of the summaries the list
/// windows show on screen; printing does not use it.
QString listFontFamily();

/// The pieces of a list line as printed: each run of text with the GBK byte offset it starts at.
/// A run ends before two or more blanks; single blanks stay inside it. Blank lines give none.
QList<std::pair<int, QString>> listLineRuns(const QString& line);

/// The text followed by blanks up to the given number of GBK bytes (unchanged when already longer).
QString padToBytes(const QString& text, int bytes);

/// One list line: 3 blanks, the licence padded to 15 bytes, the holder padded to `width` bytes (its
/// first `width` characters trimmed; when that is longer than `width` bytes, its first width / 2 − 3
/// characters and "..."), 3 blanks and the first `width` characters of the last column, trimmed.
QString listRowLine(const QString& licence, const QString& holder, const QString& last, int width);

/// Prints the lines as one job on A4 portrait, the first three (an empty line, the title, an empty
/// line) in the bold title font of 21 points, the rest at 9.2 points, over as many sheets as they
/// need; the PDF printer proposes the title (the second line, trimmed) as the file's name.
/// "打印机未安装！" without a printer; the paper question when the printer refuses A4 portrait;
/// then `question` (when not empty: No prints nothing); "打印机未准备好" when printing fails. True
/// when the list was printed.
bool printTextList(printing::ProgramPrinter& printer, bool paperManual, const QStringList& lines, QWidget* parent,
                   const QString& question = {});

}  // namespace documents
