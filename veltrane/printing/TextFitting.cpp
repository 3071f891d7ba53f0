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

// Punctuation that printed Chinese keeps off the start of a line (closing marks) and off its end
// (opening marks).
bool closesText(QChar c) {
  static const QString marks = QStringLiteral("，。、；：？！）》」』】〕〉”’,.;:?!)]}");
  return marks.contains(c);
}
bool opensText(QChar c) {
  static const QString marks = QStringLiteral("（《「『【〔〈“‘([{");
  return marks.contains(c);
}

// A line that the width ended (prev) and the character that would open the next one: when the next
// line would start with a closing mark or prev end with an opening mark, up to two characters of prev
// go down with it, as long as prev keeps one and the moved ones fit. Returns how many characters of
// prev stay; prev.size() when nothing moves.
qsizetype keptBeforeBreak(const QString& prev, const QString& next, double width, const QFontMetricsF& metrics) {
  const auto badBreak = [&](qsizetype at) {
    const QChar first = at < prev.size() ? prev.at(at) : next.at(0);
    return closesText(first) || opensText(prev.at(at - 1));
  };
  qsizetype keep = prev.size();
  if (next.isEmpty() || !badBreak(keep)) return keep;
  while (keep > 1 && prev.size() - keep < 2 && badBreak(keep)) {
    if (prev.at(keep - 1).isSurrogate()) return prev.size();
    --keep;
  }
  if (badBreak(keep) || metrics.horizontalAdvance(prev.mid(keep) + next) > width) return prev.size();
  return keep;
}

bool inNumber(QChar c) {
  return c.unicode() < 128 && c.isLetterOrNumber();
}

// A run of Latin letters and digits (a licence number, an amount) that the width cut between prev
// and text from `next` on: the run's part on prev goes down with it when the whole run fits one
// line and prev keeps a character. Returns how many characters of prev stay; prev.size() when
// nothing moves.
qsizetype keptBeforeNumber(const QString& prev, const QString& text, qsizetype next, double width,
                           const QFontMetricsF& metrics) {
  if (prev.isEmpty() || next >= text.size() || !inNumber(prev.back()) || !inNumber(text.at(next))) return prev.size();
  qsizetype start = prev.size() - 1;
  while (start > 0 && inNumber(prev.at(start - 1))) --start;
  qsizetype end = next;
  while (end < text.size() && inNumber(text.at(end))) ++end;
  if (start == 0 || metrics.horizontalAdvance(prev.mid(start) + text.mid(next, end - next)) > width) return prev.size();
  return start;
}

// A closing mark that takes the last characters of prev down with it takes a number it would cut
// whole (1100000510001 before "】"), or nothing when the whole number does not fit beside it.
qsizetype wholeNumberKept(const QString& prev, qsizetype keep, const QString& next, double width,
                          const QFontMetricsF& metrics) {
  if (keep <= 0 || keep >= prev.size() || !inNumber(prev.at(keep - 1)) || !inNumber(prev.at(keep))) return keep;
  qsizetype start = keep - 1;
  while (start > 0 && inNumber(prev.at(start - 1))) --start;
  if (start == 0 || metrics.horizontalAdvance(prev.mid(start) + next) > width) return prev.size();
  return start;
}

void breakLines(const QString& text, double width, const QFontMetricsF& metrics, FittedText& out) {
  out.lines.clear();
  out.widths.clear();
  QString line;
  double lineWidth = 0;
  bool brokenByWidth = false;  // the last line ended because it was full
  auto endLine = [&](bool full) {
    out.lines.append(line);
    out.widths.push_back(lineWidth);
    line.clear();
    lineWidth = 0;
    brokenByWidth = full;
  };
  qsizetype i = 0;
  while (i < text.size()) {
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) {
      endLine(false);
      i += 2;
      continue;
    }
    const qsizetype length = characterLength(text, i);
    const QString ch = text.mid(i, length);
    const double w = metrics.horizontalAdvance(ch);
    if (lineWidth + w > width && !line.isEmpty()) {
      endLine(true);
      continue;
    }
    if (line.isEmpty() && brokenByWidth) {
      // The line opens after a full one: no closing mark at its start, no opening mark left behind.
      QString& prev = out.lines.last();
      const qsizetype number = keptBeforeNumber(prev, text, i, width, metrics);
      const qsizetype keep = number < prev.size()
                                 ? number
                                 : wholeNumberKept(prev, keptBeforeBreak(prev, ch, width, metrics), ch, width, metrics);
      if (keep < prev.size()) {
        line = prev.mid(keep);
        prev.truncate(keep);
        out.widths.back() = metrics.horizontalAdvance(prev);
      }
      brokenByWidth = false;
    }
    line += ch;
    lineWidth = metrics.horizontalAdvance(line);
    i += length;
    if (lineWidth >= width) endLine(true);
  }
  if (!line.isEmpty()) endLine(false);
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
