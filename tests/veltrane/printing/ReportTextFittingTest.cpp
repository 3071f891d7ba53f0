// The text layout of cells and boxes: line breaking by measured width and at line breaks, shrinking
// until the lines fit, and its ends: a character wider than the line, a text that never fits.
#include "veltrane/printing/TextFitting.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

using namespace report;

namespace {

double charWidth(double points) {
  return QFontMetricsF(ReportFont(QStringLiteral("宋体"), points, false, false))
      .horizontalAdvance(QStringLiteral("汉"));
}

}  // namespace

TEST(ReportTextFitting, BreaksByWidthAndAtLineBreaks) {
  const double w = charWidth(10);
  const FittedText a =
      FitText(QStringLiteral("采矿许可证"), 2.5 * w, 10000, QStringLiteral("宋体"), 10, false, false, 0);
  EXPECT_EQ(a.lines, (QStringList{"采矿", "许可", "证"}));
  EXPECT_DOUBLE_EQ(a.fontSize, 10);
  const FittedText b = FitText(QStringLiteral("甲\r\n乙"), 10 * w, 10000, QStringLiteral("宋体"), 10, false, false, 0);
  EXPECT_EQ(b.lines, (QStringList{"甲", "乙"}));
  const FittedText c =
      FitText(QStringLiteral("甲\r\n\r\n乙"), 10 * w, 10000, QStringLiteral("宋体"), 10, false, false, 0);
  EXPECT_EQ(c.lines.size(), 3);  // an empty line between two breaks counts
  const FittedText d = FitText(QStringLiteral("甲\n乙"), 10 * w, 10000, QStringLiteral("宋体"), 10, false, false, 0);
  EXPECT_EQ(d.lines.size(), 1);  // a lone line feed is an ordinary character
}

// As printed Chinese: a closing mark never opens a line, an opening mark never ends one; one or two
// characters go down with the mark (the 转让批复 letter once began a line with "，").
TEST(ReportTextFitting, PunctuationStaysOffTheWrongEndOfALine) {
  const double w = charWidth(10);
  struct Case {
    const char* text;
    double width;  // in characters
    QStringList lines;
  };
  const Case cases[] = {
      {"经审查，同意转让", 3.5, {"经审", "查，同", "意转让"}},
      {"甲乙。）丙", 3.5, {"甲", "乙。）", "丙"}},  // two marks: both go down, with one character
      {"甲乙（丙", 3.5, {"甲乙", "（丙"}},          // an opening mark goes down to what it opens
      {"同意转让（变更）", 4.5, {"同意转让", "（变更）"}},
      {"采矿许可证", 2.5, {"采矿", "许可", "证"}},  // no punctuation: as before
      {"，，，，", 1.5, {"，", "，", "，", "，"}},  // nothing to carry: a mark may open a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FittedText fitted =
        FitText(QString::fromUtf8(c.text), c.width * w, 100000, QStringLiteral("宋体"), 10, false, false, 0);
    EXPECT_EQ(fitted.lines, c.lines);
    for (int i = 0; i < fitted.lines.size(); ++i) EXPECT_LE(fitted.widths[size_t(i)], c.width * w);
  }
}

// A licence number (a run of digits or Latin letters) goes down whole to the next line rather than
// break (the reminder's body once split 1100000510001 over two lines); one longer than a line breaks.
TEST(ReportTextFitting, ANumberStaysWholeOnOneLine) {
  const double w = charWidth(10);
  const QFontMetricsF metrics(ReportFont(QStringLiteral("宋体"), 10, false, false));
  const double licence = metrics.horizontalAdvance(QStringLiteral("1100000510001"));
  struct Case {
    const char* text;
    double width;
    QStringList lines;
  };
  const Case cases[] = {
      {"许可证号1100000510001的采矿权", licence + 2.5 * w, {"许可证号", "1100000510001的采", "矿权"}},
      {"证号C1100000510001", licence + 2.25 * w, {"证号", "C1100000510001"}},
      // A closing mark that may not open a line takes the whole number down with it, not its last digit.
      {"许可证【1100000510001】", licence + 4 * w, {"许可证【", "1100000510001】"}},
      {"1100000510001", licence / 2, {}},  // longer than a line: broken where the width ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FittedText fitted =
        FitText(QString::fromUtf8(c.text), c.width, 100000, QStringLiteral("宋体"), 10, false, false, 0);
    if (c.lines.isEmpty())
      EXPECT_GT(fitted.lines.size(), 1);
    else
      EXPECT_EQ(fitted.lines, c.lines);
    for (int i = 0; i < fitted.lines.size(); ++i) EXPECT_LE(fitted.widths[size_t(i)], c.width);
  }
}

TEST(ReportTextFitting, ShrinksHalfAPointAtATimeUntilTheLinesFit) {
  // Three lines in a rectangle two lines high at 10 points.
  const double w = charWidth(10);
  const FittedText fitted =
      FitText(QStringLiteral("一\r\n二\r\n三"), 5 * w, 2 * 200 + 50, QStringLiteral("宋体"), 10, false, false, 100);
  EXPECT_EQ(fitted.lines.size(), 3);
  EXPECT_LT(fitted.fontSize, 10);
  EXPECT_EQ(std::fmod(fitted.fontSize, 0.5), 0);
  EXPECT_LE(fitted.lines.size() * fitted.lineHeight, 450);
  EXPECT_LT(fitted.rowSpacing, 100);
  EXPECT_FALSE(fitted.cut);
  // Lines that fill the height exactly are written without shrinking.
  const FittedText exact = FitText(QStringLiteral("一\r\n二"), 5 * w, 400, QStringLiteral("宋体"), 10, false, false, 0);
  EXPECT_DOUBLE_EQ(exact.fontSize, 10);
}

TEST(ReportTextFitting, EndsOnTextsThatCannotFit) {
  // A character wider than the line stands alone on its line instead of stopping the breaking.
  const FittedText wide = FitText(QStringLiteral("矿区"), 1, 100000, QStringLiteral("宋体"), 10, false, false, 0);
  EXPECT_EQ(wide.lines, (QStringList{"矿", "区"}));
  // A text that does not fit even at the smallest size ends the shrinking and is cut.
  const FittedText never = FitText(QString(200, QChar(0x77FF)), 100, 5, QStringLiteral("宋体"), 12, false, false, 0);
  EXPECT_TRUE(never.cut);
  EXPECT_DOUBLE_EQ(never.fontSize, 0.5);
}

TEST(ReportTextFitting, SpreadStyleFillsTheWidth) {
  // Four characters spread over a rectangle four and a half characters wide, drawn at 1440 dpi
  // so that one twip is one pixel.
  const double w = charWidth(20);
  QImage image(int(6 * w), 800, QImage::Format_RGB32);
  image.setDotsPerMeterX(56693);
  image.setDotsPerMeterY(56693);
  image.fill(Qt::white);
  const QRectF rect(0, 0, 4.5 * w, 800);
  const FittedText fitted =
      FitText(QStringLiteral("一一一一"), rect.width(), rect.height(), QStringLiteral("宋体"), 20, false, false, 0);
  {
    QPainter p(&image);
    DrawFittedText(p, fitted, rect, rect.width(), 9);
  }
  int right = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) right = qMax(right, x);
  EXPECT_GT(right, 4.3 * w);
  EXPECT_LE(right, 4.5 * w + 2);
}
