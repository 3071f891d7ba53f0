#include "veltrane/documents/TextListPrint.h"

#include "common/core/text/Gbk.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"

#include <QFontMetrics>
#include <QPainter>

namespace documents {

namespace {

constexpr int kTitleLines = 3;  // an empty line, the title, an empty line

QFont listFont(double pointSize, bool bold) {
  QFont font(listFontFamily());
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setStyleHint(QFont::TypeWriter);
  return font;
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
    painter->drawText(0, y + QFontMetrics(painter->font(), painter->device()).ascent(), lines[i]);
    y += lineHeight;
  }
  return session.endSheet() && session.finish();
}

}  // namespace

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
  printing::PrintSession session(printer);
  const bool printed = drawLines(session, lines);
  printing::RestorePaper(printer, paperManual);
  if (!printed && !session.cancelled())
    ui::critical(parent, QStringLiteral("打印机未准备好"), QStringLiteral("打印错误"));
  return printed;
}

}  // namespace documents
