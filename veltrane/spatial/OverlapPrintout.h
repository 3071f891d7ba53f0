#pragma once
// The A4 printout of the overlap window's result text ("采矿权重叠检查结果表"), to the printer or, when
// the printer is set to one, a PDF file.

#include <QDate>
#include <QString>

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace spatial {

/// Next_Line: the text from position (from 1) up to and including the next line feed, and the
/// position after it; "" and 0 when no line feed follows.
QString Next_Line(const QString& text, int& position);

/// Print_Result: asks for A4 portrait (the paper question when the printer refuses; No ends it),
/// prints the heading, the date line and every line of the text that ends with a line feed (15
/// blanks before each; text after the last line feed is not printed), one line spacing, a new sheet
/// when one is full. A printer failure shows "打印机未准备好". False when nothing was printed.
bool Print_Result(printing::ProgramPrinter& printer, const QString& text, const QDate& today, bool paperManual,
                  QWidget* parent);

}  // namespace spatial
