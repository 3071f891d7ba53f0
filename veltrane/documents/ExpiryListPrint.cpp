#include "veltrane/documents/ExpiryListPrint.h"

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
  QFont font(expiryListFontFamily());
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

QString expiryListFontFamily() {
  return QStringLiteral("Noto Sans Mono CJK SC");
}

bool printExpiryList(printing::ProgramPrinter& printer, bool paperManual, const QString& title,
                     const QList<ExpiryRow>& rows, QWidget* parent) {
  if (printer.printerCount() == 0) {
    ui::notify(parent, QStringLiteral("打印机未安装！"), ui::MsgIcon::None);
    return false;
  }
  if (!printing::PrepareJobPaper(printer, printing::PaperA4, printing::Portrait, paperManual, parent)) return false;
  printing::PrintSession session(printer);
  const bool printed = drawLines(session, expiryListLines(title, rows, QDate::currentDate()));
  printing::RestorePaper(printer, paperManual);
  if (!printed) ui::critical(parent, QStringLiteral("打印机未准备好"), QStringLiteral("打印错误"));
  return printed;
}

}  // namespace documents
