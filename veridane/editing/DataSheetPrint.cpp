#include "veridane/editing/DataSheetPrint.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"
#include "forms/frame/BoxAccess.h"
#include "veridane/editing/AreaSketch.h"
#include "veridane/editing/EditorSheet.h"
#include "veridane/shell/helpers/CellSketch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

namespace editing {

namespace {

constexpr float kScaleX = 1.2f;
constexpr float kScaleY = 1.5f;

// The printed box of a control in twips of the sheet.
QRect printedBox(const QWidget* control, double twipsPerPixel) {
  const QRect r = control->geometry();
  const auto tw = [twipsPerPixel](int pixels) { return qint32(std::lround(pixels * twipsPerPixel)); };
  const qint32 left = Map_Print_X(tw(r.x()), kScaleX);
  const qint32 top = Map_Print_Y(tw(r.y()), kScaleY);
  return {left, top, qint32(std::lround(kScaleX * tw(r.width()))), qint32(std::lround(kScaleY * tw(r.height())))};
}

void printText(QPainter& painter, const QRect& twipsBox, double dpi, const QString& text, Qt::Alignment align,
               bool top) {
  if (text.isEmpty()) return;
  const double px = dpi / 1440;
  const QRect box(int(twipsBox.x() * px), int(twipsBox.y() * px), int(twipsBox.width() * px),
                  int(twipsBox.height() * px));
  const WrappedText wrapped = Wrap_Print_Text(painter, box.width(), box.height(), text);
  QFont font = painter.font();
  font.setPointSizeF(wrapped.pointSize);
  painter.setFont(font);
  const int lineHeight = painter.fontMetrics().height();
  const int total = lineHeight * int(wrapped.lines.size());
  const int pad = int(20 * px);
  int y = top ? box.y() + pad : box.y() + (box.height() - total) / 2;
  for (const QString& line : wrapped.lines) {
    const int width = painter.fontMetrics().horizontalAdvance(line);
    int x = box.x() + pad;
    if (align & Qt::AlignHCenter) x = box.x() + (box.width() - width) / 2;
    if (align & Qt::AlignRight) x = box.right() - width - pad;
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), line);
    y += lineHeight;
  }
}

QFont printFont(const QString& family, double size, bool bold) {
  QFont font(ui::substituteFontFamily(family));
  font.setPointSizeF(size);
  font.setBold(bold);
  return font;
}

void printControl(QPainter& painter, double dpi, double twipsPerPixel, QWidget* control) {
  const QRect box = printedBox(control, twipsPerPixel);
  const double enlarged = control->font().pointSizeF() * 1.143;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    const QString caption = label->text().trimmed();
    static const QStringList kUnits = {QStringLiteral("万吨/年"), QStringLiteral("亿立方米/年"),
                                       QStringLiteral("万立方米/年"), QStringLiteral("股份制")};
    painter.setFont(printFont(QStringLiteral("仿宋_GB2312"), enlarged, label->font().bold()));
    printText(painter, box, dpi, kUnits.contains(caption) ? caption : label->text(), label->alignment(), false);
  } else if (auto* tick = qobject_cast<QCheckBox*>(control)) {
    painter.setFont(printFont(QStringLiteral("仿宋_GB2312"), enlarged, tick->font().bold()));
    printText(painter, box, dpi, (tick->isChecked() ? QStringLiteral("√ ") : QStringLiteral("□ ")) + tick->text(),
              Qt::AlignLeft, false);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // Code lists print their names only: the text after the first ".".
    QString text = combo->currentText();
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) text = text.mid(dot + 1);
    painter.setFont(printFont(QStringLiteral("宋体"), combo->font().pointSizeF(), false));
    printText(painter, box, dpi, text.trimmed(), Qt::AlignLeft, false);
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    painter.setFont(printFont(line->font().family(), enlarged, line->font().bold()));
    QString text = line->text();
    while (text.endsWith(u' ')) text.chop(1);
    printText(painter, box, dpi, text, line->alignment(), false);
  } else if (auto* multi = qobject_cast<MultiLineBox*>(control)) {
    painter.setFont(printFont(multi->font().family(), enlarged, multi->font().bold()));
    QString text = multi->text();
    while (text.endsWith(u' ')) text.chop(1);
    printText(painter, box, dpi, text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")), Qt::AlignLeft, true);
  }
}

}  // namespace

WrappedText Wrap_Print_Text(QPainter& painter, int width, int height, const QString& text) {
  WrappedText result;
  QFont font = painter.font();
  double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.5;
  while (true) {
    font.setPointSizeF(size);
    const QFontMetrics metrics(font, painter.device());
    QStringList lines{QString()};
    bool tooWide = false;
    for (qsizetype i = 0; i < text.size() && !tooWide; ++i) {
      const QChar c = text.at(i);
      if (c == u'\r') {
        if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
          lines << QString();
          ++i;
        }
        continue;
      }
      const int w = metrics.horizontalAdvance(c);
      if (w > width && c != u' ') {
        tooWide = true;
      } else if (metrics.horizontalAdvance(lines.last() + c) > width) {
        lines << QString(c);
      } else {
        lines.last() += c;
      }
    }
    const bool fits = !tooWide && qsizetype(metrics.height()) * lines.size() <= height;
    if (fits || size <= 1) {
      result.lines = lines;
      result.pointSize = size;
      return result;
    }
    size -= 0.5;
    if (size < 1) size = 1;
  }
}

void Print_Page_Controls(QPainter& painter, double dpi, QWidget* page, const SheetLayout* layout,
                         const std::function<void(QPainter&, const SketchTarget&)>& sketch) {
  const double twipsPerPixel = 1440.0 / page->logicalDpiX();
  const double px = dpi / 1440;
  painter.save();
  painter.setPen(QPen(Qt::black, 2));
  const QList<QWidget*> controls = page->findChildren<QWidget*>();
  for (QWidget* control : controls) {
    if (!control->isVisibleTo(page)) continue;
    // Controls inside a sub-sheet (the sketch page's captions) print at their place on the page.
    QWidget* holder = control->parentWidget();
    if (holder != page && holder->parentWidget() != page) continue;
    if (holder != page) {
      const QPoint offset = holder->pos();
      const QRect old = control->geometry();
      control->setGeometry(old.translated(offset));
      printControl(painter, dpi, twipsPerPixel, control);
      control->setGeometry(old);
    } else {
      printControl(painter, dpi, twipsPerPixel, control);
    }
  }
  if (layout && !layout->frame.isEmpty()) {
    const auto x = [px](double twips) { return int(Map_Print_X(qint32(twips), kScaleX) * px); };
    const auto y = [px](double twips) { return int(Map_Print_Y(qint32(twips), kScaleY) * px); };
    const QRectF& f = layout->frame;
    painter.drawRect(QRect(QPoint(x(f.left()), y(f.top())), QPoint(x(f.right()), y(f.bottom()))));
    for (const SheetBand& band : layout->bands) {
      painter.drawLine(x(f.left()), y(band.bottom), x(f.right()), y(band.bottom));
      for (const int rule : band.rules) painter.drawLine(x(rule), y(band.top), x(rule), y(band.bottom));
    }
  }
  if (sketch) {
    SketchTarget target;
    target.twipsPerPixelX = target.twipsPerPixelY = 1440 / dpi;
    target.print = true;
    target.printScaleX = kScaleX;
    target.printScaleY = kScaleY;
    sketch(painter, target);
  }
  painter.restore();
}

bool Print_Data_Sheet(printing::ProgramPrinter& printer, QWidget* page, const SheetLayout* layout,
                      const std::function<void(QPainter&, const SketchTarget&)>& sketch, QWidget* parent) {
  printing::SetJobPaper(printer, printing::PaperA4, printing::Portrait, false);
  const auto done = [&printer](bool printed) {
    printing::RestorePaper(printer, false);
    return printed;
  };
  const QSizeF paper = printer.device().pageLayout().fullRectPoints().size();
  if (paper.width() * 20 < 1440 / 25.4 * 209 || paper.height() * 20 < 1440 / 25.4 * 296) {
    ui::notify(parent, QStringLiteral("打印机页面设置不正确(应设置为A4[纵向]大小)..."), ui::MsgIcon::Warning,
               QStringLiteral("错误"));
    return done(false);
  }
  if (printer.printerCount() == 0) {
    // Nothing printed: no success message follows.
    ui::information(parent, QStringLiteral("未安装打印机！"));
    return done(false);
  }
  printing::PrintSession session(printer);
  QPainter* painter = session.beginSheet();
  if (!painter) {
    ui::critical(parent, session.error());
    return done(false);
  }
  Print_Page_Controls(*painter, printer.device().resolution(), page, layout, sketch);
  session.endSheet();
  if (!session.finish()) {
    ui::critical(parent, session.error());
    return done(false);
  }
  ui::information(parent, QStringLiteral("输出完毕!"));
  return done(true);
}

}  // namespace editing
