#include "veltrane/documents/TextListPrint.h"

#include "common/core/text/Gbk.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace documents {

namespace {

constexpr int kTitleLines = 3;  // an empty line, the title, an empty line

QFont listFont(double pointSize, bool bold) {
  QFont font(ui::substituteFontFamily(QStringLiteral("宋体")));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

/// Draws one line with its top at y: each run at its byte offset times half a Chinese character and
/// as wide as its bytes times that (Latin letters, digits and dashes are drawn a little wider or
/// narrower than the face makes them), as a face of half-width Latin characters would print it.
void drawLine(QPainter& painter, int y, const QString& line) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double halfWidth = metrics.horizontalAdvance(QChar(u'中')) / 2;
  for (const auto& [offset, text] : listLineRuns(line)) {
    const double natural = metrics.horizontalAdvance(text);
    const double wanted = gbk::ansiByteLen(text) * halfWidth;
    painter.save();
    painter.translate(offset * halfWidth, y + metrics.ascent());
    if (natural > 0) painter.scale(std::clamp(wanted / natural, 0.5, 2.0), 1.0);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  }
}

/// Draws the lines over as many sheets as they need; false when the printer failed.
bool drawLines(printing::PrintSession& session, const QStringList& lines) {
  QPainter* painter = session.beginSheet();
  if (!painter) return false;
  const int pageHeight = painter->device()->height();
  int y = 0;
  for (int i = 0; i < lines.size(); ++i) {
    painter->setFont(i < kTitleLines ? listFont(21, true) : listFont(9.2, false));
    const int lineHeight = QFontMetrics(painter->font(), painter->device()).height();
    if (y + lineHeight > pageHeight) {
      if (!session.endSheet() || !(painter = session.beginSheet())) return false;
      painter->setFont(listFont(9.2, false));
      y = 0;
    }
    drawLine(*painter, y, lines[i]);
    y += lineHeight;
  }
  return session.endSheet() && session.finish();
}

}  // namespace

QList<std::pair<int, QString>> listLineRuns(const QString& line) {
  QList<std::pair<int, QString>> runs;
  int offset = 0;  // GBK bytes before position i
  int i = 0;
  while (i < line.size()) {
    if (line[i] == u' ') {
      ++offset;
      ++i;
      continue;
    }
    // Single blanks between words stay in the run; two or more, or blanks at the end, end it.
    int end = i + 1;
    while (end < line.size() && !(line[end] == u' ' && (end + 1 == line.size() || line[end + 1] == u' '))) ++end;
    const QString text = line.mid(i, end - i);
    runs.append({offset, text});
    offset += gbk::ansiByteLen(text);
    i = end;
  }
  return runs;
}

QString listFontFamily() {
  return QStringLiteral("Noto Sans Mono CJK SC");
}

QString padToBytes(const QString& text, int bytes) {
  return text + QString(qMax(0, bytes - gbk::ansiByteLen(text)), QLatin1Char(' '));
}

QString listRowLine(const QString& licence, const QString& holder, const QString& last, int width) {
  QString shown = holder.left(width).trimmed();
  if (gbk::ansiByteLen(shown) > width) shown = shown.left(width / 2 - 3) + QStringLiteral("...");
  return QStringLiteral("   ") + padToBytes(licence, 15) + padToBytes(shown, width) + QStringLiteral("   ") +
         last.left(width).trimmed();
}

bool printTextList(printing::ProgramPrinter& printer, bool paperManual, const QStringList& lines, QWidget* parent,
                   const QString& question) {
  if (printer.printerCount() == 0) {
    ui::notify(parent, QStringLiteral("打印机未安装！"), ui::MsgIcon::None);
    return false;
  }
  if (!printing::PrepareJobPaper(printer, printing::PaperA4, printing::Portrait, paperManual, parent)) return false;
  if (!question.isEmpty() && !ui::askYesNo(parent, question)) {
    printing::RestorePaper(printer, paperManual);
    return false;
  }
  printing::PrintSession session(printer, lines.value(1).trimmed());
  const bool printed = drawLines(session, lines);
  printing::RestorePaper(printer, paperManual);
  if (!printed && !session.cancelled())
    ui::critical(parent, QStringLiteral("打印机未准备好"), QStringLiteral("打印错误"));
  return printed;
}

}  // namespace documents
