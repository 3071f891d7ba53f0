// The printer text primitive: font changes only when needed, text placed at twips from the origin.
#include "common/gui/helpers/PrintTextAt.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

namespace {

// A white page at 144 dpi: 10 twips per pixel.
QImage page() {
  QImage image(600, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(5669);  // 144 dpi
  image.setDotsPerMeterY(5669);
  return image;
}

QRect inkOf(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(PrintTextAt, SetsTheFontOnlyWhenItChanges) {
  QImage image = page();
  QPainter painter(&image);
  printing::PrinterTextState state;
  printing::PrintTextAt(painter, state, "宋体", 12, true, 0, 0, "缴款通知书");
  EXPECT_EQ(state.fontName, "宋体");
  EXPECT_FLOAT_EQ(state.fontSize, 12);
  EXPECT_TRUE(state.bold);
  EXPECT_EQ(painter.font().family(), "MRR Serif CJK SC");
  EXPECT_TRUE(painter.font().bold());
  EXPECT_EQ(state.currentX, 0);
  EXPECT_GT(state.currentY, 0);  // moved to the next line

  QFont marker = painter.font();  // a font set behind its back stays while the three values agree
  marker.setItalic(true);
  painter.setFont(marker);
  printing::PrintTextAt(painter, state, "宋体", 12, true, 0, 1000, "x");
  EXPECT_TRUE(painter.font().italic());
  printing::PrintTextAt(painter, state, "宋体", 10, true, 0, 2000, "x");
  EXPECT_FALSE(painter.font().italic());
  EXPECT_DOUBLE_EQ(painter.font().pointSizeF(), 10);
}

TEST(PrintTextAt, PlacesTheTextAtTwips) {
  QImage image = page();
  {
    QPainter painter(&image);
    printing::PrinterTextState state;
    printing::PrintTextAt(painter, state, "黑体", 12, false, 1440, 720, "金山铁矿");  // one inch, half an inch
  }
  const QRect ink = inkOf(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 144);
  EXPECT_LE(ink.left(), 150);
  EXPECT_GE(ink.top(), 72);
  EXPECT_LE(ink.top(), 100);  // the top of the text cell, not its baseline
}

}  // namespace
