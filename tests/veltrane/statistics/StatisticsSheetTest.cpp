// A whole statistics sheet: page-number texts and places, and a sheet printed to PDF read back with
// pdftotext -bbox.
#include "veltrane/statistics/StatisticsSheet.h"

#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/ProgramPrinter.h"

#include "support/PdfText.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace statistics;

namespace {

// One word as pdftotext reports it. The y values grow downwards from the top of the page, so a
// larger yMin means lower on the sheet.
struct Word {
  QString text;
  double xMin, yMin, xMax, yMax;  // points
};

// Lets pdftotext write its word boxes to standard output and picks them out with a pattern. If the
// tool can't run, the list is empty, which is why the tests assert a word's count before indexing.
std::vector<Word> pdfWords(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // The output is read in one go below, so the process has to end first.
  process.waitForFinished();
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<Word> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // Text extracted from a PDF can come back as compatibility characters that look the same;
    // normalising them lets the words compare equal to the literals in the tests. The text is the
    // pattern's last group but the struct's first field.
    words.push_back({m.captured(5).normalized(QString::NormalizationForm_KC), m.captured(1).toDouble(),
                     m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

// Compares whole words. pdftotext splits at spaces, so a text with a space in it must be searched
// for by one of its parts.
std::vector<Word> find(const std::vector<Word>& words, const QString& text) {
  std::vector<Word> found;
  for (const Word& w : words)
    if (w.text == text) found.push_back(w);
  return found;
}

// A small sheet: a 2 × 2 header block over a body of two rows, a one-row title, two footer lines.
StatisticsSheet smallSheet() {
  StatisticsSheet sheet;
  // A4 landscape in twips, the paper the print test sets on the printer.
  sheet.width = 16832;
  sheet.height = 11909;
  sheet.title = SheetGrid(1, 2);
  sheet.title.left = 1000;
  sheet.title.top = 1000;
  for (int c = 0; c < 2; ++c) {
    sheet.title.setColWidth(c, 3000);
    sheet.title.setText(0, c, QStringLiteral("统计标题"));
    sheet.title.setCellFont(0, c, SheetFont{QStringLiteral("宋体"), 16, true});
    sheet.title.setCellAlignment(0, c, CentreCentre);
  }
  sheet.title.setRowHeight(0, 600);
  // Both title cells hold the same text; merging the row joins them, so the title prints once
  // across 2 × 3000 twips, the width of the three body columns.
  sheet.title.setMergeRow(0, true);
  sheet.head = SheetGrid(2, 3);
  sheet.head.left = 1000;
  sheet.head.top = 1700;
  // Filled row by row, three to a row: columns 0 and 1 carry one text in both rows and form the 2
  // × 2 block, while column 2 repeats its own text downwards.
  const QStringList head = {"采矿发证", "采矿发证", "面积", "采矿发证", "采矿发证", "面积"};
  for (int i = 0; i < head.size(); ++i) sheet.head.setText(i / 3, i % 3, head[i]);
  sheet.body = SheetGrid(2, 3);
  sheet.body.left = 1000;
  // Taken from the header's height so that the body joins it without a gap; the header's rows must
  // be in place by now.
  sheet.body.top = sheet.head.top + sheet.head.height();
  sheet.body.setText(0, 0, QStringLiteral("合计"));
  sheet.body.setText(1, 0, QStringLiteral("煤"));
  sheet.body.setText(1, 2, QStringLiteral("12.5"));
  for (int c = 0; c < 3; ++c) {
    sheet.head.setColWidth(c, 2000);
    sheet.body.setColWidth(c, 2000);
    sheet.head.setColAlignment(c, CentreCentre);
    sheet.body.setColAlignment(c, c == 0 ? LeftCentre : RightCentre);
  }
  const SheetFont body{QStringLiteral("宋体"), 9.75f, false};
  // The two numbers are the label's left and top in twips. The first label's 1050 is used again in
  // the distance check of the print test.
  sheet.labels = {{QStringLiteral("审核: 张三"), body, 1050, 3500}, {QStringLiteral("制表: 李四"), body, 5000, 3500}};
  // Number 7 in style 1 gives "- 7 -", and position 2 centres it. The left margin of 1.2 cm is the
  // 680 twips used in the checks.
  sheet.pageNumber = {true, 7, 1, 2, 1.2f, 1.5f, 9.75f};
  // Equal header cells are joined across rows and columns together, which the single block in the
  // PDF depends on.
  sheet.headRule.blocks = true;
  return sheet;
}

}  // namespace

TEST(StatisticsSheet, PageNumberTextsAndPlaces) {
  const struct {
    int style;
    const char* text;
  } texts[] = {{0, "  3  "}, {1, "- 3 -"}, {2, "．3 ．"}, {7, "3"}};
  for (const auto& t : texts) EXPECT_EQ(pageNumberText(3, t.style), QString::fromUtf8(t.text)) << t.style;
  // Left margin 680 twips, body 18435 wide, text 300 wide; centred: 9747.5 goes to the even 9748.
  const struct {
    int position;
    qint32 x;
  } places[] = {{0, 980}, {3, 980}, {1, 18435 + 680 - 600}, {2, 9748}, {5, 0}};
  // Positions 0 and 3 start one text width inside the margin, 680 + 300 = 980. Position 1 ends one
  // text width before the body's right end: 19115 - 600 = 18515. Position 5 gives 0.
  for (const auto& p : places) EXPECT_EQ(pageNumberX(p.position, 680, 18435, 300), p.x) << p.position;
  // Paired with the 9748 above, this tells rounding to even from rounding halves up, which would
  // give 9747 here.
  EXPECT_EQ(pageNumberX(2, 680, 18435, 302), 9746);  // 9746.5 to the even 9746
}

TEST(StatisticsSheet, PrintedSheetKeepsItsPlacesInThePdf) {
  // QProcess::execute returns a negative value when the program can't be started or crashes, so a
  // machine without the tool skips the test instead of failing it.
  if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdftotext missing";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  // A fixed catalogue with one printer keeps the test independent of the printers installed on the
  // machine.
  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{"测试打印机", "PDF", "本机"}}, QStringLiteral("测试打印机"))};
  printer.setPdfOutput(pdf);
  printer.setPaperSize(printing::PaperA4);
  printer.setOrientation(printing::Landscape);
  const StatisticsSheet sheet = smallSheet();
  {
    printing::PrintSession session(printer);
    QPainter* painter = session.beginSheet();
    // The painter is dereferenced below, so a sheet that could not be started must end the test
    // here.
    ASSERT_TRUE(painter);
    printing::PrinterTextState state;
    drawSheet(*painter, state, sheet, printer.scaleHeight());
    // The PDF is complete only once the session has finished; the file is read after this scope
    // has closed.
    ASSERT_TRUE(session.finish());
  }
  EXPECT_EQ(pdfReadBackFaults(pdf, {QStringLiteral("采矿发证"), QStringLiteral("统计标题"), QStringLiteral("面积")}),
            QStringList());
  const std::vector<Word> words = pdfWords(pdf);
  // The header block prints its text once, centred over both rows of its two columns.
  const auto block = find(words, QStringLiteral("采矿发证"));
  ASSERT_EQ(block.size(), 1u);
  const auto heading = find(words, QStringLiteral("面积"));
  EXPECT_EQ(heading.size(), 1u);  // joined down its column
  const auto title = find(words, QStringLiteral("统计标题"));
  ASSERT_EQ(title.size(), 1u);
  // Every place is shifted by the same printable-area origin: compare distances, in points.
  const auto coal = find(words, QStringLiteral("煤"));
  const auto audit = find(words, QStringLiteral("审核:"));
  ASSERT_EQ(coal.size(), 1u);
  ASSERT_EQ(audit.size(), 1u);
  // The body starts at 1000 and its cell text 20 twips further in, at 1020. With 20 twips to a
  // point the label should stand 1.5 points to the right of it.
  EXPECT_NEAR(audit[0].xMin - coal[0].xMin, (1050 - 1020) / 20.0, 1.0);
  // The block runs from 1000 over two columns of 2000, so its middle is 3000, and 3000 - 1020 =
  // 1980 twips are 99 points.
  EXPECT_NEAR((block[0].xMin + block[0].xMax) / 2 - coal[0].xMin, (1000 + 2000 - 1020) / 20.0, 1.0);
  // The page number - 7 - stands centred under the body.
  const auto seven = find(words, QStringLiteral("7"));
  ASSERT_EQ(seven.size(), 1u);
  // Centred on the left margin (680 twips) plus half the body's width.
  EXPECT_NEAR((seven[0].xMin + seven[0].xMax) / 2 - coal[0].xMin, (680 + 3000 - 1020) / 20.0, 1.5);
  EXPECT_GT(seven[0].yMin, coal[0].yMax);
}
