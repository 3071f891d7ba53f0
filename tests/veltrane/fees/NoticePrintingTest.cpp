// Printing a collection notice: the line breaking of a cell text, the placement by alignment, and
// both notices printed to PDF with their texts.
#include "tests/support/PdfPrinterJobs.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempProgramFolder.h"

#include "common/gui/printing/ProgramPrinter.h"
#include "veltrane/fees/NoticePrinting.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace fees;

namespace {

// A painter at 1440 dpi, so that a device pixel is a twip.
struct TwipPage {
  QImage image{200, 200, QImage::Format_RGB32};
  QPainter painter;
  TwipPage() {
    image.setDotsPerMeterX(56693);
    image.setDotsPerMeterY(56693);
    painter.begin(&image);
    sheets::setPrinterFontName(painter, QStringLiteral("宋体"));
    sheets::setPrinterFontSize(painter, 10.25f);
  }
};

}  // namespace

TEST(NoticePrinting, ACellTextBreaksToFitAndDropsLineFeedsAndKeepsNumbersWhole) {
  TwipPage page;
  const double w = sheets::printerTextWidth(page.painter, QStringLiteral("中"));
  // Room for four characters: four fit within the width less 60, the fifth starts a new line.
  const qint32 width = qint32(4 * w + 60 + 1);
  const struct {
    const char* text;
    const char* broken;
    int lines;
  } cases[] = {
      {"", "", 1},
      {"中中中中", "中中中中", 1},
      {"中中中中中中", "中中中中\r中中", 2},
      {"中\r\n中中中中中", "中\r中中中中\r中", 3},
      // A number goes down whole rather than break (a licence number once split over two lines).
      {"中中12345", "中中\r12345", 2},
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(Wrap_Cell_Text(page.painter, width, text), c.lines) << c.text;
    EXPECT_EQ(text, QString::fromUtf8(c.broken)) << c.text;
  }
  // A character wider than the cell stands alone on its line, and the breaking ends.
  QString narrow = QStringLiteral("中中");
  EXPECT_EQ(Wrap_Cell_Text(page.painter, 70, narrow), 2);
  EXPECT_EQ(narrow, QStringLiteral("中\r中"));
}

TEST(NoticePrinting, ATextIsPlacedByItsAlignment) {
  TwipPage page;
  const sheets::CellRect cell{1000, 2000, 5000, 2900};
  QString text = QStringLiteral("中");
  const double w = sheets::printerTextWidth(page.painter, text);
  const double h = sheets::printerLineHeight(page.painter);
  const struct {
    int alignment;
    double x, y;
  } cases[] = {{0, 1060, 2020},
               {4, (4000 - w) / 2 + 1000, (900 - h) / 2 + 2000},
               {8, 4000 - w + 1000 - 20, 900 - h + 2000 - 20}};
  for (const auto& c : cases) {
    const sheets::CellPlacement at = fees::Print_Cell_Text(page.painter, cell, text, 10.25f, c.alignment);
    EXPECT_EQ(at.x, sheets::wholeTwips(c.x)) << c.alignment;
    EXPECT_EQ(at.y, sheets::wholeTwips(c.y)) << c.alignment;
    EXPECT_EQ(at.lines, 1);
  }
}

TEST(NoticePrinting, BothNoticesPrintToPdfWithTheirCopies) {
  TempProgramFolder folder;
  NoticeBoxes boxes;
  boxes.text1 = {QStringLiteral("财务司"),
                 QStringLiteral("甲矿业公司"),
                 QStringLiteral("305室"),
                 QStringLiteral("1500.5"),
                 QStringLiteral("1000"),
                 QStringLiteral("120000"),
                 QStringLiteral("1.5"),
                 QStringLiteral("2004"),
                 QStringLiteral("甲矿"),
                 QStringLiteral("1100000510001"),
                 QStringLiteral("2004/3/5"),
                 QStringLiteral("矿山路1号"),
                 QStringLiteral("100001"),
                 QStringLiteral("Tamsel"),
                 QString(),
                 QString(),
                 QString(),
                 QStringLiteral("2006")};
  boxes.text2[0] = QStringLiteral("财务司");
  boxes.text2[2] = QStringLiteral("甲矿业公司");
  boxes.text2[3] = QStringLiteral("80");
  boxes.text2[5] = QStringLiteral("2004/3/5");
  boxes.text2[8] = QStringLiteral(" T  a  m  s  e  l  存 ");
  const struct {
    NoticeKind kind;
    QStringList texts;
  } cases[] = {
      {NoticeKind::UseFeeAndPrice,
       {QStringLiteral("采矿权使用费、价款收取通知"), QStringLiteral("请收取甲矿业公司以下费用"),
        QStringLiteral("已收取甲矿业公司以下费用"), QStringLiteral("总计金额(大写)"),
        QStringLiteral("年度:2004～2006年度"), QStringLiteral("矿山名称:甲矿"),
        QStringLiteral("许可证号:1100000510001"), QStringLiteral("2004年3月5日"), QStringLiteral("Veltrane专用章"),
        QStringLiteral("财务专用章"), QStringLiteral("壹拾贰万壹仟伍佰零拾零元伍角")}},
      {NoticeKind::Voucher,
       {QStringLiteral("Veltrane费用收取通知"), QStringLiteral("已收到甲矿业公司以下费用"),
        QStringLiteral("办公厅财务专用章"), QStringLiteral("(Tamsel存)")}},
  };
  for (const auto& c : cases) {
    // As on a machine without a system printer: the PDF printer, the file named when the job starts.
    QTemporaryDir dir;
    PdfPrinterJobs jobs(dir.path());
    printing::ProgramPrinter& printer = jobs.printer;
    printer.setPaperSize(printing::PaperA4);
    printer.setOrientation(printing::Portrait);
    NoticeGrids grids;
    Layout_Notice(c.kind, grids);
    ASSERT_EQ(Check_Input(c.kind, boxes, grids), QString());
    ASSERT_TRUE(Print_Notice(printer, c.kind, boxes, grids));
    const QString pdf = jobs.lastFile();
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfTextJoined(pdf);
    for (const QString& expected : c.texts) {
      QString wanted = expected.normalized(QString::NormalizationForm_KC);
      wanted.remove(QLatin1Char(' '));
      EXPECT_TRUE(text.contains(wanted)) << expected.toStdString();
    }
    // Read back as printed: the print fonts, the licence number whole on its line.
    QStringList bound{QStringLiteral("甲矿业公司")};
    if (c.kind == NoticeKind::UseFeeAndPrice) bound << QStringLiteral("1100000510001");
    EXPECT_EQ(pdfReadBackFaults(pdf, bound), QStringList());
    EXPECT_EQ(grids.title.text(1, 0).isEmpty(), false);  // the lower copy's texts stay in the title grid
  }
}
