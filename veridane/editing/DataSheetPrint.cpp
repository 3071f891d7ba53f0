#include "veridane/editing/DataSheetPrint.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/JobPaper.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/ProgramSetup.h"
#include "forms/frame/BoxAccess.h"
#include "veridane/editing/AreaSketch.h"
#include "veridane/editing/EditorSheet.h"
#include "veridane/editing/PrintCodes.h"
#include "veridane/shell/helpers/CellSketch.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <optional>

namespace veridane::editing {

namespace {

constexpr float kScaleX = 1.2f;
constexpr float kScaleY = 1.5f;

// One printed sheet: page twips of the controls mapped to device pixels of the sheet.
struct Sheet {
  QPainter& painter;
  double px;             // device pixels per twip of the sheet
  double twipsPerPixel;  // page twips per screen pixel

  int x(qint32 pageX) const { return int(std::lround(Map_Print_X(pageX, kScaleX) * px)); }
  int y(qint32 pageY) const { return int(std::lround(Map_Print_Y(pageY, kScaleY) * px)); }
  // Printed width and height of a box of the page, each rounded to a whole twip first.
  int width(int pageWidth) const { return int(std::lround(std::lround(double(kScaleX) * pageWidth) * px)); }
  int height(int pageHeight) const { return int(std::lround(std::lround(double(kScaleY) * pageHeight) * px)); }
  // A control's box on its page, twips.
  QRect pageBox(const QWidget* control) const {
    const QRect r = control->geometry();
    const auto tw = [this](int pixels) { return int(std::lround(pixels * twipsPerPixel)); };
    return {tw(r.x()), tw(r.y()), tw(r.width()), tw(r.height())};
  }
};

// Wrap_Print_Text's scan at one font size into lines; false when a character other than a blank is
// wider than the whole box. A character that wide stands on a line of its own.
bool wrapLines(const QFontMetrics& metrics, int width, const QString& text, QStringList& lines) {
  lines = {QString()};
  int lineWidth = 0;
  bool fits = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r') {
      if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
        lines << QString();
        lineWidth = 0;
        ++i;
      }
      continue;
    }
    const int w = metrics.horizontalAdvance(c);
    if (w > width && c != u' ') fits = false;
    if (lineWidth + w > width && !lines.last().isEmpty()) {
      lines << QString();  // the character is taken again for the next line
      lineWidth = 0;
      --i;
      continue;
    }
    lines.last() += c;
    lineWidth = metrics.horizontalAdvance(lines.last());
    if (lineWidth > width && i + 1 < text.size()) {
      lines << QString();
      lineWidth = 0;
    }
  }
  return fits;
}

// The offsets of the first line in its box: 20 twips in from the aligned edge, or centred.
void placeWrapped(const QFontMetrics& metrics, double pixelsPerTwip, int width, int height, PrintAlign align,
                  PrintVAlign vAlign, WrappedText& wrapped) {
  const int pad = int(std::lround(20 * pixelsPerTwip));
  const int firstWidth = metrics.horizontalAdvance(wrapped.lines.value(0));
  switch (align) {
    case PrintAlign::Left:
      wrapped.xOffset = pad;
      break;
    case PrintAlign::Right:
      wrapped.xOffset = width - firstWidth - pad;
      break;
    case PrintAlign::Centre:
      wrapped.xOffset = int(std::lround((width - firstWidth) / 2.0));
      break;
  }
  wrapped.yOffset = vAlign == PrintVAlign::Top
                        ? pad
                        : int(std::lround((height - double(wrapped.lines.size()) * metrics.height()) / 2.0));
}

QFont printFont(const QString& family, double size, bool bold) {
  QFont font(ui::substituteFontFamily(family));
  font.setPointSizeF(size);
  font.setBold(bold);
  return font;
}

// The font after "ZN", "ZS" and "ZB"; ownBold is the control's own bold, which "ZB" turns round.
QFont codedFont(QString family, double size, bool bold, bool ownBold, const PrintCodes& codes) {
  if (!codes.fontName.isEmpty()) family = codes.fontName;
  if (codes.fontSize) size = *codes.fontSize;
  if (codes.toggleBold) bold = !ownBold;
  return printFont(family, size, bold);
}

PrintAlign alignOf(Qt::Alignment align) {
  if (align & Qt::AlignHCenter) return PrintAlign::Centre;
  if (align & Qt::AlignRight) return PrintAlign::Right;
  return PrintAlign::Left;
}

// The text wrapped into the box (page twips) and placed as the alignments say; a centred text
// centres every line under the first.
void placeText(const Sheet& sheet, const QRect& box, const QString& text, PrintAlign align, PrintVAlign vAlign) {
  if (text.isEmpty()) return;
  QPainter& painter = sheet.painter;
  const WrappedText wrapped =
      Wrap_Print_Text(painter, sheet.width(box.width()), sheet.height(box.height()), text, align, vAlign);
  QFont font = painter.font();
  font.setPointSizeF(wrapped.pointSize);
  painter.setFont(font);
  const QFontMetrics metrics = painter.fontMetrics();
  const int cx = sheet.x(box.x()) + wrapped.xOffset;
  const int cy = sheet.y(box.y()) + wrapped.yOffset;
  const int firstWidth = metrics.horizontalAdvance(wrapped.lines.value(0));
  for (qsizetype k = 0; k < wrapped.lines.size(); ++k) {
    const QString& line = wrapped.lines.at(k);
    const int dx = align == PrintAlign::Centre && k > 0
                       ? int(std::lround((firstWidth - metrics.horizontalAdvance(line)) / 2.0))
                       : 0;
    painter.drawText(QPoint(cx + dx, cy + int(k) * metrics.height() + metrics.ascent()), line);
  }
}

// Spread printing: blanks and tabs removed, the first character at the box's left edge, the last
// ending at its right edge, each one vertically centred; no wrapping and no smaller type.
void spreadText(const Sheet& sheet, const QRect& box, const QString& text) {
  const QString chars = Remove_Blanks(text);
  const qsizetype n = chars.size();
  if (n == 0) return;
  const QFontMetrics metrics = sheet.painter.fontMetrics();
  const int h = metrics.height();
  const long step = n > 1 ? std::lround(double(sheet.width(box.width()) - n * h) / double(n - 1) + h) : 0;
  const int dy = int(std::lround((sheet.height(box.height()) - h) / 2.0));
  for (qsizetype k = 0; k < n; ++k)
    sheet.painter.drawText(QPoint(sheet.x(box.x()) + int(k * step), sheet.y(box.y()) + dy + metrics.ascent()),
                           QString(chars.at(k)));
}

// "X" along the bottom edge of the box; "XL" running on 500 twips past its right edge.
void underline(const Sheet& sheet, const QRect& box, const PrintCodes& codes, bool longLine) {
  if (!codes.underline && !longLine) return;
  const int bottom = sheet.y(box.y() + box.height());
  const int right = box.x() + box.width() + (codes.underline ? 0 : 500);
  sheet.painter.drawLine(sheet.x(box.x()), bottom, sheet.x(right), bottom);
}

void printTextBox(const Sheet& sheet, QWidget* control, const QString& boxText, Qt::Alignment align, bool topAligned,
                  const PrintCodes& codes) {
  const QRect designed = sheet.pageBox(control);
  const QRect box = codes.moved(designed);
  QString text = boxText;
  while (text.endsWith(u' ')) text.chop(1);
  if (codes.date) text = printedDate(text);
  const QFont own = control->font();
  sheet.painter.setFont(codedFont(own.family(), own.pointSizeF() * 1.143, own.bold(), own.bold(), codes));
  if (codes.spread) {
    spreadText(sheet, box, text);
  } else if (!codes.hidden) {
    placeText(sheet, box, text, alignOf(align), topAligned ? PrintVAlign::Top : PrintVAlign::Middle);
  }
  underline(sheet, box, codes, codes.underlineLong);
}

// A label, or a tick box with its mark (none when greyed, under "D" or "F", or beside a unit word).
void printCaption(const Sheet& sheet, QWidget* control, QString caption, Qt::Alignment align,
                  std::optional<Qt::CheckState> tick, const PrintCodes& codes) {
  static const QStringList kUnits = {QStringLiteral("万吨/年"), QStringLiteral("亿立方米/年"),
                                     QStringLiteral("万立方米/年"), QStringLiteral("股份制")};
  if (caption.isEmpty()) return;
  const QRect designed = sheet.pageBox(control);
  const QRect box = codes.moved(designed);
  const QFont own = control->font();
  const double size = own.pointSizeF() * 1.143;
  sheet.painter.setFont(codes.fontCoded() ? codedFont(own.family(), size, own.bold(), own.bold(), codes)
                                          : printFont(QStringLiteral("仿宋_GB2312"), size, own.bold()));
  const bool unit = kUnits.contains(caption.trimmed());
  if (unit || codes.spread) caption = caption.trimmed();
  if (codes.date) caption = printedDate(caption);
  if (tick && !unit && !codes.date && !codes.spread && *tick != Qt::PartiallyChecked)
    caption.prepend(*tick == Qt::Checked ? QStringLiteral("√ ") : QStringLiteral("□ "));
  if (codes.spread)
    spreadText(sheet, box, caption);
  else
    placeText(sheet, box, caption, alignOf(align), PrintVAlign::Middle);
  underline(sheet, designed, codes, false);
}

void printCombo(const Sheet& sheet, QComboBox* combo, const PrintCodes& codes) {
  const QRect box = codes.moved(sheet.pageBox(combo));
  if (codes.hidden) return;
  const QString text = codes.afterDot ? codedEntryName(combo->currentText()) : combo->currentText().trimmed();
  sheet.painter.setFont(
      codedFont(QStringLiteral("宋体"), combo->font().pointSizeF(), false, combo->font().bold(), codes));
  placeText(sheet, box, text, PrintAlign::Left, PrintVAlign::Middle);
}

// The option buttons 变更, 延续 and 保留 print as "变更(√)" or "变更(  )"; others not at all.
void printOption(const Sheet& sheet, QRadioButton* option) {
  const QString caption = Remove_Blanks(option->text());
  if (caption != u"变更" && caption != u"延续" && caption != u"保留") return;
  const QRect box = sheet.pageBox(option);
  sheet.painter.setFont(printFont(QStringLiteral("宋体"), option->font().pointSizeF(), false));
  const QString text = caption + (option->isChecked() ? QStringLiteral("(√)") : QStringLiteral("(  )"));
  sheet.painter.drawText(QPoint(sheet.x(box.x() + 100), sheet.y(box.y()) + sheet.painter.fontMetrics().ascent()), text);
}

void printControl(const Sheet& sheet, QWidget* control, const QWidget* page) {
  const QString tag = control->property("Tag").toString();
  const bool visible = control->isVisibleTo(page);
  const PrintCodes codes = visible && !tag.isEmpty() ? PrintCodes::parse(tag) : PrintCodes();
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    printCombo(sheet, combo, codes);
    return;
  }
  if (!visible) return;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    printCaption(sheet, control, label->text(), label->alignment(), std::nullopt, codes);
  } else if (auto* tick = qobject_cast<QCheckBox*>(control)) {
    printCaption(sheet, control, tick->text(), Qt::AlignLeft, tick->checkState(), codes);
  } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
    printOption(sheet, option);
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    if (!line->text().isEmpty() || codes.spread || codes.underline || codes.underlineLong)
      printTextBox(sheet, control, line->text(), line->alignment(), false, codes);
  } else if (auto* multi = qobject_cast<forms::MultiLineBox*>(control)) {
    QString text = multi->text();
    if (!text.isEmpty() || codes.spread || codes.underline || codes.underlineLong)
      printTextBox(sheet, control, text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")), Qt::AlignLeft, true,
                   codes);
  }
}

}  // namespace

WrappedText Wrap_Print_Text(QPainter& painter, int width, int height, const QString& text, PrintAlign align,
                            PrintVAlign vAlign) {
  WrappedText result;
  QFont font = painter.font();
  double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.5;
  while (true) {
    font.setPointSizeF(size);
    const QFontMetrics metrics(font, painter.device());
    QStringList lines;
    const bool fitsAcross = wrapLines(metrics, width, text, lines);
    const bool fits = fitsAcross && qsizetype(metrics.height()) * lines.size() <= height;
    if (fits || size <= 1) {
      result.lines = lines;
      result.pointSize = size;
      placeWrapped(metrics, painter.device()->logicalDpiX() / 1440.0, width, height, align, vAlign, result);
      return result;
    }
    // Down by half a point; below that the 1-point fall-back takes this last wrapping.
    size = size - 0.5 > 0.5 ? size - 0.5 : 1;
  }
}

void Print_Page_Controls(QPainter& painter, double dpi, QWidget* page, const SheetLayout* layout,
                         const std::function<void(QPainter&, const SketchTarget&)>& sketch) {
  const double px = dpi / 1440;
  const Sheet sheet{painter, px, 1440.0 / page->logicalDpiX()};
  painter.save();
  painter.setPen(QPen(Qt::black, 2));
  const QList<QWidget*> controls = page->findChildren<QWidget*>();
  for (QWidget* control : controls) {
    // Controls of a plain sub-sheet (the sketch page's captions) print at their place on the page;
    // those in frames and the parts of compound widgets do not.
    QWidget* holder = control->parentWidget();
    if (holder != page) {
      if (holder->parentWidget() != page || qobject_cast<QComboBox*>(holder) || qobject_cast<QGroupBox*>(holder) ||
          qobject_cast<QAbstractScrollArea*>(holder))
        continue;
      const QRect old = control->geometry();
      control->setGeometry(old.translated(holder->pos()));
      printControl(sheet, control, page);
      control->setGeometry(old);
    } else {
      printControl(sheet, control, page);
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
                      const std::function<void(QPainter&, const SketchTarget&)>& sketch, const QString& pageName,
                      QWidget* parent) {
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
  printing::PrintSession session(printer, pageName);
  QPainter* painter = session.beginSheet();
  if (!painter) {
    if (!session.cancelled()) ui::critical(parent, session.error());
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

}  // namespace veridane::editing
