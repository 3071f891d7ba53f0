// The print codes of a page's controls, and how the data-sheet printer wraps and places a text:
// the codes read from tags, the wrapping of line breaks, narrow boxes and shrinking type, and a page
// with coded controls printed to PDF.
#include "veridane/editing/PrintCodes.h"

#include "support/PdfText.h"
#include "support/ProgramFont.h"
#include "support/ScriptedMessages.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veridane/editing/DataSheetPrint.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cmath>

using namespace veridane;

using namespace editing;

namespace {

TEST(PrintCodesTest, CodesReadFromATag) {
  struct Case {
    const char* tag;
    const char* shown;  // the codes found, as letters
    const char* font = "";
    double size = 0;
    QRect moved = QRect(100, 200, 1000, 300);
  } cases[] = {
      {"Y", "Y"},
      {"Y,+", "Y"},  // an edited, unsaved box
      {"y", "Y"},
      {"d,F,P", "DFP"},
      {"Date", "D"},  // known by the first letter
      {"X", "X"},
      {"XL", "L"},
      {"x", ""},  // "X" and "XL" only as they stand
      {"XLL", ""},
      {"ZN仿宋_GB2312,zs12", "", "仿宋_GB2312", 12},
      {"ZS9,ZS14.5", "", "", 14.5},  // the later one counts
      {"zb", "B"},
      {"ZSbig", ""},  // not a number: passed over
      {"MT20,MB40", "", "", 0, QRect(100, 220, 1000, 320)},
      {"ml50,MR-30", "", "", 0, QRect(150, 200, 920, 300)},
      {"MLx,+,Q,", ""},
  };
  const QRect box(100, 200, 1000, 300);
  for (const Case& c : cases) {
    const PrintCodes codes = PrintCodes::parse(QString::fromUtf8(c.tag));
    QString letters;
    if (codes.date) letters += u'D';
    if (codes.spread) letters += u'F';
    if (codes.hidden) letters += u'P';
    if (codes.underline) letters += u'X';
    if (codes.underlineLong) letters += u'L';
    if (codes.afterDot) letters += u'Y';
    if (codes.toggleBold) letters += u'B';
    EXPECT_EQ(letters, QString::fromUtf8(c.shown)) << c.tag;
    EXPECT_EQ(codes.fontName, QString::fromUtf8(c.font)) << c.tag;
    EXPECT_EQ(codes.fontSize.value_or(0), c.size) << c.tag;
    EXPECT_EQ(codes.moved(box), c.moved) << c.tag;
  }
}

TEST(PrintCodesTest, TextFormsOfTheCodes) {
  EXPECT_EQ(printedDate("2005/03/07"), "2005年3月7日");
  EXPECT_EQ(printedDate("2005-3-7"), "2005年3月7日");
  EXPECT_EQ(printedDate("不是日期"), "不是日期");
  EXPECT_EQ(codedEntryName(" 12. 露天开采 "), "露天开采");
  EXPECT_EQ(codedEntryName("1.2.3"), "2.3");
  EXPECT_EQ(codedEntryName("  地下开采 "), "地下开采");
  EXPECT_EQ(Remove_Blanks(" 审 查\t意 见 "), "审查意见");
}

class WrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image.setDotsPerMeterX(600 / 0.0254);
    image.setDotsPerMeterY(600 / 0.0254);
    painter.begin(&image);
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPointSizeF(12);
    painter.setFont(font);
  }
  int advance(const QString& text) { return painter.fontMetrics().horizontalAdvance(text); }
  QImage image{10, 10, QImage::Format_RGB32};
  QPainter painter;
};

TEST_F(WrapTest, LineBreaksAndNarrowBoxes) {
  const int wide = 5000;
  const int tall = 5000;
  struct Case {
    const char* text;
    int width;  // 0: wide
    QStringList lines;
  } cases[] = {
      {"甲乙\r\n丙", 0, {"甲乙", "丙"}},
      {"甲\r乙", 0, {"甲乙"}},  // a lone CR is dropped
      {"甲乙\r\n", 0, {"甲乙", ""}},
      {"审 查 意 见", advance("审") + advance(" ") / 2, {"审", " ", "查", " ", "意", " ", "见"}},
      {"甲乙丙丁", advance("甲乙") + 1, {"甲乙", "丙丁"}},
  };
  for (const Case& c : cases) {
    const WrappedText wrapped = Wrap_Print_Text(painter, c.width ? c.width : wide, tall, QString::fromUtf8(c.text));
    EXPECT_EQ(wrapped.lines, c.lines) << c.text;
    EXPECT_EQ(wrapped.pointSize, 12) << c.text;
  }
}

TEST_F(WrapTest, ALongTextShrinksByHalfPointsUntilItFits) {
  const QString text(60, u'矿');
  const int width = advance(QString(10, u'矿'));
  const int height = painter.fontMetrics().height() * 3;
  const WrappedText wrapped = Wrap_Print_Text(painter, width, height, text);
  EXPECT_LT(wrapped.pointSize, 12);
  EXPECT_EQ(std::fmod(12 - wrapped.pointSize, 0.5), 0);
  QFont font = painter.font();
  font.setPointSizeF(wrapped.pointSize);
  const QFontMetrics metrics(font, &image);
  EXPECT_LE(metrics.height() * wrapped.lines.size(), height);
  EXPECT_EQ(wrapped.lines.join(QString()), text);
}

TEST_F(WrapTest, ACharacterWiderThanTheBoxEndsAtOnePoint) {
  const WrappedText wrapped = Wrap_Print_Text(painter, 1, 5000, QStringLiteral("矿"));
  EXPECT_EQ(wrapped.pointSize, 1);
  EXPECT_EQ(wrapped.lines, QStringList{"矿"});
}

TEST_F(WrapTest, TheFirstLineStandsTwentyTwipsInOrCentred) {
  const int pad = int(std::lround(20 * 600 / 1440.0));
  const int width = 3000;
  const int height = 1000;
  const int w1 = advance("甲乙");
  const int h = painter.fontMetrics().height();
  struct Case {
    PrintAlign align;
    PrintVAlign vAlign;
    int x, y;
  } cases[] = {
      {PrintAlign::Left, PrintVAlign::Top, pad, pad},
      {PrintAlign::Right, PrintVAlign::Top, width - w1 - pad, pad},
      {PrintAlign::Centre, PrintVAlign::Middle, int(std::lround((width - w1) / 2.0)),
       int(std::lround((height - 2.0 * h) / 2))},
  };
  for (const Case& c : cases) {
    const WrappedText wrapped =
        Wrap_Print_Text(painter, width, height, QStringLiteral("甲乙\r\n丙"), c.align, c.vAlign);
    EXPECT_EQ(wrapped.xOffset, c.x) << int(c.align);
    EXPECT_EQ(wrapped.yOffset, c.y) << int(c.align);
  }
}

template <typename W>
W* placed(W* widget, QRect rect, const char* tag) {
  widget->setGeometry(rect);
  if (*tag) widget->setProperty("Tag", QString::fromUtf8(tag));
  return widget;
}

TEST(DataSheetPrintTest, ControlsPrintAsTheirCodesSay) {
  ScriptedMessages::Guard guard;
  const ProgramFontGuard programFont;  // the controls print in their own face, the program's
  QWidget page;
  page.resize(550, 600);
  placed(new QLabel(QStringLiteral("2005/03/07"), &page), {10, 10, 200, 20}, "D");
  placed(new QLineEdit(QStringLiteral("不印此字"), &page), {10, 40, 200, 20}, "P,X");
  auto* combo = placed(new QComboBox(&page), {10, 70, 200, 20}, "Y,+");
  combo->addItem(QStringLiteral("12.露天开采"));
  auto* plain = placed(new QComboBox(&page), {260, 70, 200, 20}, "");
  plain->addItem(QStringLiteral("3.5万元"));
  auto* ticked = placed(new QCheckBox(QStringLiteral("采矿"), &page), {10, 130, 200, 20}, "");
  ticked->setChecked(true);
  auto* unit = placed(new QCheckBox(QStringLiteral(" 股份制 "), &page), {10, 160, 200, 20}, "");
  unit->setChecked(true);
  auto* grey = placed(new QCheckBox(QStringLiteral("选矿"), &page), {10, 190, 200, 20}, "");
  grey->setTristate(true);
  grey->setCheckState(Qt::PartiallyChecked);
  auto* change = placed(new QRadioButton(QStringLiteral("变 更"), &page), {10, 220, 200, 20}, "");
  change->setChecked(true);
  placed(new QRadioButton(QStringLiteral("其他"), &page), {260, 220, 200, 20}, "");
  placed(new QLineEdit(QStringLiteral("移位文字"), &page), {10, 250, 200, 20}, "MT5,MB5,ZS9,ZB");
  page.show();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("sheet.pdf");
  printing::ProgramPrinter printer(std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{"PDF", "PDF", "本机"}}, QStringLiteral("PDF")));
  printer.setPdfOutput(pdf);
  ASSERT_TRUE(Print_Data_Sheet(printer, &page, nullptr, {}, QStringLiteral("基本数据项"), nullptr));
  EXPECT_EQ(guard.messages.texts(), QStringList{"输出完毕!"});
  const QString text = pdfTextJoined(pdf);
  for (const char* shown : {"2005年3月7日", "露天开采", "3.5万元", "√采矿", "选矿", "变更(√)", "移位文字"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
  for (const char* hidden : {"不印此字", "12.", "√股份制", "□股份制", "□选矿", "√选矿", "其他", "2005/03/07"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(hidden))) << hidden;
  EXPECT_TRUE(text.contains(QStringLiteral("股份制")));
  // Read back as printed: in the print fonts, the texts whole and not letter-spaced.
  const QStringList faults =
      pdfReadBackFaults(pdf, {QStringLiteral("露天开采"), QStringLiteral("3.5万元"), QStringLiteral("移位文字")});
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The ink of a printed sheet drawn on an image: the first and last dark column of a band of rows.
std::pair<int, int> inkColumns(const QImage& image, int top, int bottom) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST(DataSheetPrintTest, SpreadTextAndLongUnderlineTakeTheirPlaces) {
  QWidget page;
  page.resize(500, 300);
  // 400 screen pixels are 400 × 15 twips of the page; the sheet maps x to 1.2x + 800 twips.
  placed(new QLabel(QStringLiteral("甲 乙 丙"), &page), {0, 0, 400, 20}, "F");
  placed(new QLineEdit(&page), {0, 100, 200, 20}, "XL");
  const double twipsPerPixel = 1440.0 / page.logicalDpiX();
  QImage sheet(1300, 1000, QImage::Format_RGB32);
  sheet.setDotsPerMeterX(144 / 0.0254);
  sheet.setDotsPerMeterY(144 / 0.0254);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  Print_Page_Controls(painter, 144, &page, nullptr, {});
  painter.end();
  const auto sheetX = [](double twips) { return int(std::lround((1.2 * twips + 800) / 10)); };
  const auto sheetY = [](double twips) { return int(std::lround((1.5 * twips + 1200) / 10)); };
  // The first character at the box's left edge, the last ending at its right edge (a character
  // counts as wide as the line is high, a little wider than its ink).
  const auto [first, last] = inkColumns(sheet, sheetY(0), sheetY(20 * twipsPerPixel));
  EXPECT_NEAR(first, sheetX(0), 6);
  EXPECT_LE(last, sheetX(400 * twipsPerPixel));
  EXPECT_GT(last, sheetX(400 * twipsPerPixel) - 20);
  // An empty box still gets its line, running on 500 twips past the right edge.
  const int lineY = sheetY(120 * twipsPerPixel);
  const auto [from, to] = inkColumns(sheet, lineY - 1, lineY + 2);
  EXPECT_NEAR(from, sheetX(0), 1);
  EXPECT_NEAR(to, sheetX(200 * twipsPerPixel + 500), 2);
}

}  // namespace
