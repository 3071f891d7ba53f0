#include "veltrane/printing/TextFitting.h"

#include "common/gui/ui/ProgramSetup.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace report {

namespace {

constexpr double kSmallestSize = 0.5;  // points
constexpr int kMaxShrinkSteps = 400;   // more than any size / 0.5 can take
// The layouts were designed for fonts whose ideographs fill one em from the top of the line; the
// baseline of such a font lies 0.88 em below it.
constexpr double kBaseline = 0.88;

int emOf(double points) {
  return qMax(1, int(std::lround(points * 20.0)));
}

/// The next character: a surrogate pair counts as one.
qsizetype characterLength(const QString& text, qsizetype i) {
  return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

void breakLines(const QString& text, double width, const QFontMetricsF& metrics, FittedText& out) {
  out.lines.clear();
  out.widths.clear();
  QString line;
  double lineWidth = 0;
  auto endLine = [&] {
    out.lines.append(line);
    out.widths.push_back(lineWidth);
    line.clear();
    lineWidth = 0;
  };
  qsizetype i = 0;
  while (i < text.size()) {
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
      endLine();
      i += 2;
      continue;
    }
    const qsizetype length = characterLength(text, i);
    const QString ch = text.mid(i, length);
    const double w = metrics.horizontalAdvance(ch);
    if (lineWidth + w > width && !line.isEmpty()) {
      endLine();
      continue;
    }
    line += ch;
    lineWidth = metrics.horizontalAdvance(line);
    i += length;
    if (lineWidth >= width) endLine();
  }
  if (!line.isEmpty()) endLine();
}

int horizontalPart(int style) {
  return style == 9 ? 3 : style % 3;
}  // 0 left, 1 centred, 2 right, 3 spread

int verticalPart(int style) {
  return style == 9 ? 1 : style / 3;
}  // 0 top, 1 middle, 2 bottom

}  // namespace

QFont ReportFont(const QString& name, double points, bool bold, bool italic) {
  QFont font(ui::substituteFontFamily(name));
  font.setPixelSize(emOf(points));
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Unshaped Latin text keeps the font's own digit glyphs, so that a PDF's text reads back as written.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

FittedText FitText(const QString& text, double width, double height, const QString& fontName, double fontSize,
                   bool bold, bool italic, double rowSpacing) {
  FittedText out;
  out.fontSize = qMax(fontSize, kSmallestSize);
  out.rowSpacing = rowSpacing;
  if (text.isEmpty()) return out;
  for (int step = 0;; ++step) {
    out.font = ReportFont(fontName, out.fontSize, bold, italic);
    out.lineHeight = emOf(out.fontSize) + out.rowSpacing;
    breakLines(text, std::abs(width), QFontMetricsF(out.font), out);
    if (out.lines.size() * out.lineHeight <= std::abs(height)) return out;
    if (out.fontSize <= kSmallestSize || step >= kMaxShrinkSteps) {
      out.cut = true;
      return out;
    }
    out.fontSize = qMax(out.fontSize - 0.5, kSmallestSize);
    if (out.rowSpacing > 0) out.rowSpacing *= 0.9;
  }
}

void DrawFittedText(QPainter& painter, const FittedText& text, const QRectF& rect, double usableWidth, int style) {
  if (text.lines.isEmpty()) return;
  if (style < 0 || style > 9) style = 0;
  const double height = std::abs(rect.height());
  const double block = text.lines.size() * text.lineHeight;
  double y = rect.top();
  if (!text.cut && verticalPart(style) == 1) y += (height - block) / 2;
  if (!text.cut && verticalPart(style) == 2) y += height - block;

  painter.save();
  painter.setFont(text.font);
  if (text.cut) painter.setClipRect(QRectF(rect.left(), rect.top(), usableWidth, height), Qt::IntersectClip);
  const QFontMetricsF metrics(text.font);
  const double baseline = text.font.pixelSize() * kBaseline;
  for (int i = 0; i < text.lines.size(); ++i, y += text.lineHeight) {
    const QString& line = text.lines.at(i);
    const double lineWidth = text.widths[size_t(i)];
    double x = rect.left();
    switch (horizontalPart(style)) {
      case 1:
        x += (usableWidth - lineWidth) / 2;
        break;
      case 2:
        x += usableWidth - lineWidth;
        break;
      case 3: {
        QStringList characters;
        for (qsizetype k = 0; k < line.size(); k += characterLength(line, k))
          characters.append(line.mid(k, characterLength(line, k)));
        double inked = 0;
        for (const QString& ch : characters) inked += metrics.horizontalAdvance(ch);
        const double gap = characters.size() > 1 ? (usableWidth - inked) / (characters.size() - 1) : 0;
        for (const QString& ch : characters) {
          painter.drawText(QPointF(x, y + baseline), ch);
          x += metrics.horizontalAdvance(ch) + gap;
        }
        continue;
      }
      default:
        break;
    }
    painter.drawText(QPointF(x, y + baseline), line);
  }
  painter.restore();
}

}  // namespace report
