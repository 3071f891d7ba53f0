// The exports of a statistics sheet: the text file's bytes, range addresses, and the workbook read
// back by the spreadsheet program (LibreOffice, headless) as CSV and as a flat document.
#include "common/gui/sheets/SheetWorkbook.h"
#include "veltrane/statistics/SheetText.h"

#include "common/core/text/Gbk.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "support/PdfText.h"
#include "veltrane/statistics/IssueSheet.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace statistics;

namespace {

// A file that cannot be opened gives empty bytes, so a missing export or conversion fails in the
// comparison that follows.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Converts the workbook with soffice into `format` (csv, fods) beside it; the converted file's text.
QString convert(const QString& workbook, const QString& format) {
  const QFileInfo info(workbook);
  QProcess soffice;
  soffice.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  // The profile lies beside the workbook in the temporary folder. With the user's own profile, an
  // already running office could take over the request, and its settings could affect the result.
  soffice.start(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=file://") + info.absolutePath() + QStringLiteral("/lo"),
                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                 info.absolutePath(), workbook});
  // Starting an office with a new profile can exceed Qt's default wait of 30 seconds. The outcome
  // is not looked at here: without a converted file the function returns an empty text.
  soffice.waitForFinished(120000);
  // The format may carry a filter after a colon, and the part before it is the file's extension:
  // sheet.xlsx with "csv:Text - ..." is read back from sheet.csv.
  const QString converted = info.absolutePath() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".") +
                            format.section(QLatin1Char(':'), 0, 0);
  return QString::fromUtf8(fileBytes(converted));
}

// The first length of that attribute in a flat document, in millimetres (-1 when there is none).
double lengthMm(const QString& document, const char* attribute) {
  const QRegularExpressionMatch m =
      QRegularExpression(QString::fromLatin1(attribute) + QStringLiteral("=\"([0-9.]+)(mm|cm|in|pt)\""))
          .match(document);
  if (!m.hasMatch()) return -1;
  const double value = m.captured(1).toDouble();
  const QString unit = m.captured(2);
  // Brings the unit to millimetres: 29.7cm gives 297, 11.69in about 296.9, and points are 72 to
  // the inch.
  return unit == u"mm" ? value : unit == u"cm" ? value * 10 : unit == u"in" ? value * 25.4 : value * 25.4 / 72;
}

}  // namespace

TEST(SheetExport, TextLinesStartWithABlankAndTurnCarriageReturnsIntoBlanks) {
  SheetGrid body(2, 3);
  body.setText(0, 0, QStringLiteral(" 总计"));
  body.setText(0, 1, QStringLiteral("1,5"));
  body.setText(1, 0, QStringLiteral("合\r计"));
  body.setText(1, 2, QStringLiteral("a\r\nb"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("body.txt"));
  ASSERT_TRUE(Put_Text(path, body).ok());
  // The first line has two blanks, one from the export and one from the cell. A comma inside a
  // cell is not quoted, so "1,5" reads like two fields, and the empty last cell leaves a closing
  // comma. In the second line \r becomes a blank while \n stays, so "a\r\nb" still breaks the
  // line.
  EXPECT_EQ(fileBytes(path), *gbk::encode(QStringLiteral("  总计,1,5,\r\n 合 计,,a \nb\r\n")));
}

TEST(SheetExport, RangeAddressesInLowerCase) {
  // Rows and columns count from 1, and zeros as the end give a single cell. The columns sit where
  // the letters change: 27 is aa, 52 az, 53 ba, and 702 = 26 * 26 + 26 is zz, the last with two
  // letters.
  const struct {
    int r0, c0, r1, c1;
    const char* address;
  } cases[] = {{1, 1, 3, 27, "a1:aa3"}, {1, 1, 0, 0, "a1"}, {5, 3, 5, 52, "c5:az5"}, {2, 53, 9, 702, "ba2:zz9"}};
  for (const auto& c : cases) EXPECT_EQ(Excel_Range(c.r0, c.c0, c.r1, c.c1), QString::fromLatin1(c.address));
}

TEST(SheetExport, WorkbookOpensWithItsMergesWidthsAndTexts) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "soffice missing";
  // Title over the body by width; a header of 4 columns whose first covers two body columns.
  SheetGrid title(2, 2);
  // The title's 2 x 2500 equals the body's 5 x 1000, and the head's first column of 2000 equals
  // two body columns. The columns are matched by these widths, not by their index.
  title.setColWidth(0, 2500);
  title.setColWidth(1, 2500);
  title.setMergeRow(0, true);
  title.setText(0, 0, QStringLiteral("发证情况"));
  title.setText(0, 1, QStringLiteral("发证情况"));
  title.setText(1, 0, QStringLiteral("填报单位: 测试局"));
  title.setText(1, 1, QStringLiteral("2023年"));
  SheetGrid head(2, 4);
  head.setColWidth(0, 2000);
  const QStringList heads = {"类型", "合\r计", "能源", "能源", "类型", "合\r计", "煤", "地热"};
  // Filled row by row. Equal texts lie below one another (类型, 合\r计) and side by side (能源), which
  // gives the export header cells to merge in both directions.
  for (int i = 0; i < heads.size(); ++i) head.setText(i / 4, i % 4, heads[i]);
  SheetGrid body(2, 5);
  for (int c = 0; c < 5; ++c) body.setColWidth(c, 1000);
  body.setMergeRow(1, true);
  const QStringList texts = {"总计", "", "3", "2", "1", "1.国有", "1.国有", "", "", "7"};
  for (int i = 0; i < texts.size(); ++i) body.setText(i / 5, i % 5, texts[i]);
  body.setColAlignment(4, RightCentre);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheet.xlsx"));
  // A file of that name already exists, so the export has to replace it; its content is no
  // workbook and could not be opened as one.
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  QString error;
  ASSERT_TRUE(Flex_To_Excel(path, head, title, body, QStringLiteral("开采登记发证情况(按经济类型)"), {}, &error))
      << error.toStdString();

  // The filter options ask for commas (44) as separators, double quotes (34) around texts and
  // UTF-8 (76), which is how convert decodes the file.
  const QString csv = convert(path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"));
  const QStringList rows = csv.split(QStringLiteral("\n"), Qt::SkipEmptyParts);
  // Title, head and body have two rows each. A line break inside a quoted header cell can add more
  // pieces to this split, so the count has just a lower bound.
  ASSERT_GE(rows.size(), 6) << csv.toStdString();
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("发证情况"))) << rows[0].toStdString();
  // The empty field after 类型 is the second worksheet column covered by the merged cell. The quote
  // opens a cell that needs quoting because of the break between its two characters.
  EXPECT_TRUE(rows[2].startsWith(QStringLiteral("类型,,\"合"))) << rows[2].toStdString();
  // 1.国有 stood in two neighbouring cells of a merging row and now appears once, with the second
  // place empty.
  EXPECT_EQ(rows.last().trimmed(), QStringLiteral("1.国有,,,,7"));

  const QString fods = convert(path, QStringLiteral("fods"));
  EXPECT_TRUE(fods.contains(QStringLiteral("开采登记发证情况(按经济类型)")));
  // Header column 0 over two worksheet columns and both header rows; the body's equal texts of a
  // merging row in one cell; the empty neighbours of a merging row as well.
  EXPECT_TRUE(fods.contains(QStringLiteral("table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\"")));
  EXPECT_GE(fods.count(QStringLiteral("table:number-columns-spanned=\"2\" table:number-rows-spanned=\"1\"")), 3);
}

TEST(SheetExport, AWorkbookThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  QTemporaryDir dir;
  // The folder "missing" does not exist in the temporary folder and the export is expected not to
  // create it, so the write fails whatever the user's rights are.
  const QString path = dir.filePath(QStringLiteral("missing/sheet.xlsx"));
  QString error;
  EXPECT_FALSE(
      Flex_To_Excel(path, SheetGrid(1, 1), SheetGrid(1, 1), SheetGrid(1, 1), QStringLiteral("表"), {}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SheetExport, TheIssueWorkbookPrintsOnOneA4LandscapePageWithWholeLabels) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "soffice missing";
  const char* types[] = {"国有企业",
                         "集体企业",
                         "股份合作企业",
                         "联营企业",
                         "有限责任公司",
                         "股份有限公司",
                         "私营企业",
                         "其他企业",
                         "合资经营企业（港或澳、台资）",
                         "合作经营企业（港或澳、台资）",
                         "港、澳、台商独资经营企业",
                         "港、澳、台商投资股份有限公司",
                         "中外合资经营企业",
                         "中外合作经营企业",
                         "外资企业",
                         "外商投资股份有限公司"};
  QVector<GroupRow> groups;
  // The number is taken from the size before the append, so the labels run from "1." to "16." and
  // match the three looked for at the end.
  for (const char* type : types)
    groups.append({QStringLiteral("%1.").arg(groups.size() + 1) + QString::fromUtf8(type), QString()});
  const QDate today(2026, 3, 1);
  session::Report_Settings settings = session::Report_Settings::issueDefaults(QStringLiteral("110000 某局"), today);
  StatisticsSheet sheet;
  IssueSheet::Build_Sheet(sheet, settings, 0, true, groups, today);
  IssueSheet::Place_Sheet(sheet, settings);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("issue.xlsx"));
  QString error;
  ASSERT_TRUE(Flex_To_Excel(path, sheet.head, sheet.title, sheet.body, QStringLiteral("开采登记发证情况(按经济类型)"),
                            {printing::PaperA4, true, 1, 1}, &error))
      << error.toStdString();

  // The sheet's page setup, and one-line labels shrunk into their cells rather than wrapped.
  const QString fods = convert(path, QStringLiteral("fods"));
  EXPECT_TRUE(fods.contains(QStringLiteral("style:print-orientation=\"landscape\""))) << fods.toStdString();
  // A4 lying on its side is 297 by 210 mm; the tolerance of 1 takes up rounding in the document's
  // units. A missing attribute gives -1 and fails here too.
  EXPECT_NEAR(lengthMm(fods, "fo:page-width"), 297, 1);
  EXPECT_NEAR(lengthMm(fods, "fo:page-height"), 210, 1);
  EXPECT_TRUE(fods.contains(QStringLiteral("style:shrink-to-fit=\"true\"")));

  // Called for the file it leaves beside the workbook, issue.pdf; the returned text is of no use
  // for a PDF.
  convert(path, QStringLiteral("pdf"));
  const QString pdf = dir.filePath(QStringLiteral("issue.pdf"));
  EXPECT_EQ(pdfPages(pdf), 1);
  const QString text = pdfTextJoined(pdf);
  // These are long labels, where shrinking matters: a cut or wrapped one would not be found in one
  // piece. They are normalized because the KC form turns full-width brackets into plain ones.
  for (const char* label :
       {"10.合作经营企业（港或澳、台资）", "12.港、澳、台商投资股份有限公司", "16.外商投资股份有限公司"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(label).normalized(QString::NormalizationForm_KC))) << label;
}
