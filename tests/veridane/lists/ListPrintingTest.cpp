// The list page engine: wrapping and placement of cell texts, which cells of the heading and body
// grids join, area sketch cells, page numbers, and a printed range read back from the PDF.
#include "veridane/lists/ListPrinting.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/sheets/SheetPrinting.h"
#include "support/PdfPrinterJobs.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace veridane;

using namespace lists;

namespace {

const QChar kCr(13);

// A page at 144 dpi: 10 twips a pixel.
struct Page {
  QImage image{2400, 1700, QImage::Format_RGB32};
  QPainter painter;
  printing::PrinterTextState state;

  Page() {
    image.fill(Qt::white);
    image.setDotsPerMeterX(5669);
    image.setDotsPerMeterY(5669);
    painter.begin(&image);
    sheets::setPrinterFontName(painter, QStringLiteral("宋体"));
    sheets::setPrinterFontSize(painter, 9);
  }
  bool dark(qint32 xTwips, qint32 yTwips) const { return qGray(image.pixel(xTwips / 10, yTwips / 10)) < 128; }
  // Whether anything is drawn inside the rectangle (twips), borders excluded by the caller.
  bool inked(qint32 left, qint32 top, qint32 right, qint32 bottom) const {
    for (int x = left / 10; x < right / 10; ++x)
      for (int y = top / 10; y < bottom / 10; ++y)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  }
};

// A page of one heading row over a body of `rows` rows of two 1500-twip columns at (1000, 1000).
ListDocument oneColumnPair(int headRows, int bodyRows) {
  ListDocument doc;
  doc.pageWidth = 23808;
  doc.pageHeight = 16834;
  ListPage page;
  page.head = sheets::SheetGrid(headRows, 2);
  page.body = sheets::SheetGrid(bodyRows, 2);
  for (sheets::SheetGrid* grid : {&page.head, &page.body}) {
    grid->left = 1000;
    grid->setColWidth(0, 1500);
    grid->setColWidth(1, 1500);
    for (int r = 0; r < grid->rows(); ++r) grid->setRowHeight(r, 600);
  }
  page.head.top = 1000;
  page.body.top = 1000 + page.head.height();
  doc.pages << page;
  return doc;
}

ListSet plainSet() {
  ListSet set;
  set.pageNoOn = false;
  return set;
}

}  // namespace

TEST(ListPrinting, CountLinesBreaksBeforeTheCharacterThatMakesALineTooWide) {
  Page page;
  const double abc = sheets::printerTextWidth(page.painter, QStringLiteral("abc"));
  const qint32 fits = qint32(std::ceil(abc)) + 60;  // "abc" exactly within, "abcd" beyond
  const struct {
    qint32 width;
    const char* text;
    const char* wrapped;
    int lines;
  } cases[] = {
      {fits, "abc", "abc", 1},
      {fits, "abcdefg", "abc\rdef\rg", 3},
      {fits, "", "", 1},
      {100, "ab\rcdefghijklmnopqrstuvwxyz", "ab\rcdefghijklmnopqrstuvwxyz", 2},  // never rewrapped
      {50, "abcdef", "abcdef", 1},                                               // box under 60 twips
      {61, "中中中", "中\r中\r中", 3},                                           // each character too wide
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(Count_Lines(page.painter, c.width, text), c.lines) << c.text;
    EXPECT_EQ(text, QString::fromUtf8(c.wrapped).replace(QChar('\r'), kCr)) << c.text;
  }
}

TEST(ListPrinting, PlaceCellTextInsetsLeftTextsBySixtyTwips) {
  Page page;
  const sheets::CellRect cell{1000, 2000, 4000, 3000};
  for (int alignment : {0, 1, 2}) {
    QString text = QStringLiteral("甲");
    EXPECT_EQ(Place_Cell_Text(page.painter, cell, text, 9, alignment).x, 1060) << alignment;
  }
  QString top = QStringLiteral("甲");
  EXPECT_EQ(Place_Cell_Text(page.painter, cell, top, 9, 6).y, 2020);
  // A long text wraps inside the box and counts its lines for the vertical centring.
  QString longText(40, QChar(u'中'));
  const sheets::CellPlacement at = Place_Cell_Text(page.painter, cell, longText, 9, 4);
  EXPECT_GT(at.lines, 1);
  EXPECT_EQ(longText.count(kCr), at.lines - 1);
}

// A text longer than its row holds (a 申请人 of 100 characters) is set smaller and cut at the cell's
// edges: nothing of it reaches the heading above, the row below or the column beside it.
TEST(ListPrinting, ALongTextStaysInsideItsCell) {
  ListDocument doc = oneColumnPair(1, 2);
  ListPage& p = doc.pages[0];
  p.body.setText(0, 0, QString(100, QChar(u'矿')));
  Page page;
  ListPageState pages;
  drawListPage(page.painter, page.state, doc, 0, plainSet(), pages, doc.pageHeight);
  const qint32 top = qint32(p.body.top);
  EXPECT_TRUE(page.inked(1100, top + 40, 2400, top + 560));     // the text, in its cell
  EXPECT_FALSE(page.inked(1100, top - 560, 2400, top - 40));    // the heading's cell
  EXPECT_FALSE(page.inked(1100, top + 640, 2400, top + 1160));  // the next row
  EXPECT_FALSE(page.inked(2540, top + 40, 3900, top + 560));    // the next column
}

TEST(ListPrinting, HeadingJoinsEqualTextsDownwardsAndTheBodyOnlyNonEmptyOnesOfMergingColumns) {
  // Row boundary of the heading at y 1600 and of the body at 2800; column 0 spans x 1000-2500.
  const struct {
    bool bodyMergeCol;
    const char* bodyText;
    bool headLine;  // a border between the two heading rows in column 0
    bool bodyLine;  // a border between the two body rows in column 0
  } cases[] = {
      {false, "", false, true},   // empty heading cells join; empty body cells never do
      {true, "", false, true},    // not even in a merging column
      {false, "x", false, true},  // equal texts join in the body only where the column merges
      {true, "x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bodyText);
    ListDocument doc = oneColumnPair(2, 2);
    ListPage& p = doc.pages[0];
    p.body.setMergeCol(0, c.bodyMergeCol);
    p.body.setText(0, 0, QString::fromUtf8(c.bodyText));
    p.body.setText(1, 0, QString::fromUtf8(c.bodyText));
    Page page;
    ListPageState pages;
    drawListPage(page.painter, page.state, doc, 0, plainSet(), pages, doc.pageHeight);
    EXPECT_EQ(page.dark(1750, 1600), c.headLine);
    EXPECT_EQ(page.dark(1750, 2800), c.bodyLine);
    EXPECT_TRUE(page.dark(1750, 2200));  // the line between heading and body
  }
}

TEST(ListPrinting, HeadingJoinsAcrossOnlyInAMergingRowAndThenNotDownwards) {
  ListDocument doc = oneColumnPair(2, 1);
  ListPage& p = doc.pages[0];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.head.setText(r, c, QString());
  Page unmerged;
  ListPageState pages;
  drawListPage(unmerged.painter, unmerged.state, doc, 0, plainSet(), pages, doc.pageHeight);
  EXPECT_TRUE(unmerged.dark(2500, 1300));  // columns stay apart
  p.head.setMergeRow(0, true);
  Page merged;
  drawListPage(merged.painter, merged.state, doc, 0, plainSet(), pages, doc.pageHeight);
  EXPECT_FALSE(merged.dark(2500, 1300));  // row 0 joined across
  EXPECT_TRUE(merged.dark(1750, 1600));   // and therefore not down into row 1
}

TEST(ListPrinting, SketchCellsDrawTheAreaInPlaceOfTheirText) {
  const QString blanks(kSketchLead, QLatin1Char(' '));
  const QString square = QStringLiteral("1,4,1,1000,1000,2,2000,1000,3,2000,2000,4,1000,2000,0,0,a,1,");
  const struct {
    QString text;
    int rows;
    bool figure;
  } cases[] = {
      {blanks + square, 2, true},  // a pair merged down: the sketch
      {blanks, 2, false},          // no coordinates: only the box
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    ListDocument doc = oneColumnPair(1, c.rows);
    ListPage& p = doc.pages[0];
    p.body.setColWidth(0, 3000);
    p.body.setMergeCol(0, true);
    for (int r = 0; r < c.rows; ++r) p.body.setText(r, 0, c.text);
    Page page;
    ListPageState pages;
    drawListPage(page.painter, page.state, doc, 0, plainSet(), pages, doc.pageHeight);
    const qint32 top = qint32(p.body.top);
    EXPECT_EQ(page.inked(1100, top + 60, 3900, top + 600 * c.rows - 60), c.figure);
  }
}

TEST(ListPrinting, PageNumberTexts) {
  const struct {
    qint16 style;
    const char* text;
  } cases[] = {{0, "  7  "}, {1, "- 7 -"}, {2, "．7 ．"}, {3, "第 7 页  共 12 页"}, {9, "7"}};
  for (const auto& c : cases) EXPECT_EQ(pageNumberText(c.style, 7, 12), QString::fromUtf8(c.text));
}

namespace {

// A page's text, 页 as itself (the PDF's text gives its radical form).
QString pageText(const QString& pdf, int page) {
  return pdfTextJoined(pdf, page).replace(QChar(0x2EDA), QChar(u'页'));
}

// A printed list of `count` pages, each body's first cell naming its page, into a PDF.
struct PrintedList {
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("list.pdf"));
  printing::ProgramPrinter printer{std::make_unique<printing::FixedPrinterCatalog>(
      QList<printing::PrinterInfo>{{"测试打印机", "PDF", "本机"}}, QStringLiteral("测试打印机"))};
  ListDocument doc;
  ListSet set;
  ListPageState pages;

  explicit PrintedList(int count) {
    printer.setPdfOutput(pdf);
    printer.setPaperSize(printing::PaperA3);
    printer.setOrientation(printing::Landscape);
    doc = oneColumnPair(1, 2);
    doc.title = sheets::SheetGrid(1, 1);
    doc.title.setColWidth(0, 3000);
    doc.title.setText(0, 0, QStringLiteral("清单标题"));
    doc.title.top = 300;
    doc.title.left = 1000;
    doc.pages[0].head.setText(0, 0, QStringLiteral("矿山名称"));
    for (int p = 1; p < count; ++p) doc.pages << doc.pages[0];
    for (int p = 0; p < count; ++p) doc.pages[p].body.setText(0, 0, QStringLiteral("正文%1").arg(p + 1));
    set.pageNoOn = true;
    set.pageNoStyle = 3;
    set.pageNoPos = 2;
    set.firstPageNo = 1;
    set.bottomMargin = 2;
    set.leftMargin = 1.5f;
    pages.pageCount = qint16(count);
  }
  bool print(int from, int to) {
    pages.printFrom = qint16(from);
    pages.printTo = qint16(to);
    return Print_Report(printer, doc, set, pages);
  }
};

}  // namespace

TEST(ListPrinting, PrintsTheRangeWithItsNumbersAndTheTitleOnlyOnTheFirstPage) {
  if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdftotext missing";
  const struct {
    qint16 firstPageNo;
    int from, to;
    QStringList numbers;
    bool title;
  } cases[] = {
      {1, 2, 3, {"第2页共5页", "第3页共5页"}, false},
      {10, 2, 3, {"第11页共5页", "第12页共5页"}, false},
      {1, 1, 1, {"第1页共5页"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstPageNo * 100 + c.from);
    PrintedList list(5);
    list.set.firstPageNo = c.firstPageNo;
    ASSERT_TRUE(list.print(c.from, c.to));
    ASSERT_EQ(pdfPages(list.pdf), int(c.numbers.size()));
    for (int i = 0; i < c.numbers.size(); ++i) {
      const QString page = pageText(list.pdf, i + 1);
      EXPECT_TRUE(page.contains(c.numbers[i])) << page.toStdString();
      EXPECT_TRUE(page.contains(QStringLiteral("正文%1").arg(c.from + i))) << page.toStdString();
      EXPECT_TRUE(page.contains(QStringLiteral("矿山名称")));
      EXPECT_EQ(page.contains(QStringLiteral("清单标题")), c.title && i == 0);
    }
  }
}

TEST(ListPrinting, WithoutASystemPrinterTheRangeGoesToThePdfPrinterAsOneFile) {
  PrintedList list(3);
  PdfPrinterJobs jobs(list.dir.path());
  jobs.printer.setPaperSize(printing::PaperA3);
  jobs.printer.setOrientation(printing::Landscape);
  list.pages.printFrom = 1;
  list.pages.printTo = 3;
  ScriptedMessages::Guard guard;
  ASSERT_TRUE(Print_Report(jobs.printer, list.doc, list.set, list.pages));
  EXPECT_EQ(jobs.questions, 1);
  EXPECT_EQ(pdfPages(jobs.lastFile()), 3);
  EXPECT_TRUE(pageText(jobs.lastFile(), 3).contains(QStringLiteral("正文3")));
  // Read back as printed, the page numbers' 页 included (not its radical).
  EXPECT_EQ(pdfReadBackFaults(jobs.lastFile(), {QStringLiteral("清单标题"), QStringLiteral("矿山名称"),
                                                QStringLiteral("正文3"), QStringLiteral("页")}),
            QStringList());
  // No file named: nothing printed and no printer fault reported.
  jobs.cancelNext = true;
  EXPECT_FALSE(Print_Report(jobs.printer, list.doc, list.set, list.pages));
  EXPECT_TRUE(guard.messages.shown.isEmpty());
  EXPECT_EQ(jobs.files.size(), 1);
}

TEST(ListPrinting, ABodyReachingTheNumberLineSuppressesTheNumberOnThatPageOnly) {
  if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdftotext missing";
  PrintedList list(2);
  list.doc.pages[1].body.setRowHeight(1, 15000);  // page 2's body ends below the number's line
  ASSERT_TRUE(list.print(1, 2));
  EXPECT_TRUE(pageText(list.pdf, 1).contains(QStringLiteral("第1页共2页")));
  EXPECT_FALSE(pageText(list.pdf, 2).contains(QStringLiteral("页共")));
}

TEST(ListPrinting, AnEmptyRangePrintsNothingAndAFailedJobSaysSo) {
  PrintedList empty(3);
  EXPECT_TRUE(empty.print(3, 2));
  EXPECT_FALSE(QFile::exists(empty.pdf));

  ScriptedMessages::Guard guard;
  PrintedList failing(2);
  failing.printer.setPdfOutput(failing.dir.filePath(QStringLiteral("missing/folder/list.pdf")));
  EXPECT_FALSE(failing.print(1, 2));
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_EQ(guard.messages.shown[0].title, QStringLiteral("严重错误"));
  EXPECT_EQ(guard.messages.shown[0].text, QStringLiteral("报表打印出现不可预知的错误，请与软件提供者联系解决..."));
}

TEST(ListPrinting, PageNumberPlacesFollowThePosition) {
  // Measured on an image page: left (0) and alternating (3) stand one text width right of the
  // margin, centre (2) in the middle of the body, right (1) one text width inside its right edge.
  ListDocument doc = oneColumnPair(1, 1);
  doc.pageWidth = 24000;
  doc.pageHeight = 17000;
  ListSet set;
  set.pageNoOn = true;
  set.pageNoStyle = 1;
  set.leftMargin = 1.0f;  // 567 twips
  set.bottomMargin = 2.0f;
  ListPageState pages;
  pages.pageCount = 1;
  std::map<int, int> firstInk;
  for (qint16 pos : {0, 1, 2, 3}) {
    set.pageNoPos = pos;
    Page page;
    drawListPage(page.painter, page.state, doc, 0, set, pages, doc.pageHeight);
    for (int x = 0; x < page.image.width() && !firstInk.count(pos); ++x)
      for (int y = 1400; y < 1700; ++y)
        if (qGray(page.image.pixel(x, y)) < 128) {
          firstInk[pos] = x;
          break;
        }
  }
  ASSERT_EQ(firstInk.size(), 4u);
  EXPECT_EQ(firstInk[0], firstInk[3]);
  EXPECT_LT(firstInk[0], firstInk[2]);
  EXPECT_LT(firstInk[2], firstInk[1]);
}

TEST(ListPrinting, FurtherLinesAreCentredOnlyInTheCentredAlignment) {
  // The left end of the first and of the last line of a three-line cell, pixels.
  const auto lineStarts = [](int alignment) {
    ListDocument doc = oneColumnPair(1, 1);
    ListPage& p = doc.pages[0];
    p.body.setColWidth(0, 6000);
    p.body.setRowHeight(0, 1500);
    p.body.setColAlignment(0, alignment);
    p.body.setText(0, 0, QStringLiteral("中中中中中中\r中\r中"));
    Page page;
    ListPageState pages;
    drawListPage(page.painter, page.state, doc, 0, plainSet(), pages, doc.pageHeight);
    const int top = int(p.body.top) / 10 + 5;
    const int bottom = top + 150 - 10;
    int firstRow = -1, lastRow = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 105; x < 695; ++x)
        if (qGray(page.image.pixel(x, y)) < 128) {
          if (firstRow < 0) firstRow = y;
          lastRow = y;
        }
    const auto leftEnd = [&](int from, int to) {
      for (int x = 105; x < 695; ++x)
        for (int y = from; y <= to; ++y)
          if (qGray(page.image.pixel(x, y)) < 128) return x;
      return -1;
    };
    return std::make_pair(leftEnd(firstRow, firstRow + 8), leftEnd(lastRow - 8, lastRow));
  };
  const auto [top3, last3] = lineStarts(3);
  EXPECT_NEAR(last3, top3, 1);  // code 3: under the first line's start
  const auto [top4, last4] = lineStarts(4);
  EXPECT_GT(last4, top4 + 20);  // code 4: each line centred on its own width
}
