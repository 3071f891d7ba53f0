/*
 * Prints a result text as a headed list over as many sheets as it needs. Print_Result sets the
 * paper, opens a session and its first sheet, and takes the text apart with Next_Line, moving to a
 * new sheet near the bottom. The print position lives in one text state shared by all lines, and
 * the paper is restored once the session has finished.
 */
#include "veltrane/spatial/OverlapPrintout.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/PrintTextAt.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"

namespace spatial {

namespace {

const QString kFont = QStringLiteral("宋体");

void printLine(QPainter& painter, printing::PrinterTextState& state, float size, bool bold, const QString& text) {
  printing::PrintTextAt(painter, state, kFont, size, bold, 0, qint32(state.currentY), text);
}

}  // namespace

QString Next_Line(const QString& text, int& position) {
  const qsizetype feed = position >= 1 ? text.indexOf(QLatin1Char('\n'), position - 1) : -1;
  if (feed < 0) {
    position = 0;
    return {};
  }
  const QString line = text.mid(position - 1, feed - (position - 1) + 1);
  // position counts from 1, feed from 0, hence the 2. For "ab", a line feed and "c", position 1
  // finds feed 2, returns three characters and moves to 4, the "c".
  position = int(feed) + 2;
  return line;
}

bool Print_Result(printing::ProgramPrinter& printer, const QString& text, const QDate& today, bool paperManual,
                  QWidget* parent) {
  if (!printing::PrepareJobPaper(printer, 9, 1, paperManual, parent)) return false;
  printing::PrintSession session(printer, QStringLiteral("采矿权重叠检查结果表"));
  QPainter* painter = session.beginSheet();
  const auto fail = [parent, &session] {
    // Someone who cancelled the job knows why nothing came out, so only real failures are
    // announced.
    if (!session.cancelled())
      ui::notify(parent, QStringLiteral("打印机未准备好"), ui::MsgIcon::Critical, QStringLiteral("打印错误"));
    return false;
  };
  if (!painter) return fail();
  printing::PrinterTextState state;
  printLine(*painter, state, 12, true, QString());
  printLine(*painter, state, 21, true, QString(8, QLatin1Char(' ')) + QStringLiteral("采矿权重叠检查结果表"));
  printLine(*painter, state, 21, true, QString());
  printLine(*painter, state, 9.2f, false,
            QString(40, QLatin1Char(' ')) +
                QStringLiteral("打印日期 : %1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
  printLine(*painter, state, 9.2f, false, QString());
  const double bottom = printer.scaleHeight();
  int position = 1;
  while (true) {
    QString line = Next_Line(text, position);
    // The line's own CR LF is dropped: one line spacing.
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Keeps the last 300 units of the sheet free. A height of 0 or less turns page breaks off.
    if (bottom > 0 && state.currentY > bottom - 300) {
      if (!session.endSheet()) return fail();
      // Each sheet has its own painter; the former pointer must not be used after endSheet.
      painter = session.beginSheet();
      if (!painter) return fail();
      state.currentY = 0;
    }
    printLine(*painter, state, 9.2f, false, QString(15, QLatin1Char(' ')) + line);
    if (position == 0) break;
  }
  if (!session.endSheet() || !session.finish()) return fail();
  printing::RestorePaper(printer, paperManual);
  return true;
}

}  // namespace spatial
