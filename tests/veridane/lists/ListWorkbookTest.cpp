// The spreadsheet export of the lists, read back from the workbook's own XML: where title, heading
// and the pages' bodies stand, which cells are merged, which columns keep their texts as text, and
// the closing message only for a workbook that was written.
#include "veridane/lists/ListWorkbook.h"

#include "support/NextModal.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace veridane;

using namespace lists;

namespace {

QString part(const QString& workbook, const QString& name) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, name});
  unzip.waitForFinished(30000);
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

QStringList merges(const QString& sheet) {
  QStringList refs;
  const QRegularExpression merge(QStringLiteral("<mergeCell ref=\"([A-Z0-9:]+)\"/>"));
  for (auto it = merge.globalMatch(sheet); it.hasNext();) refs << it.next().captured(1);
  return refs;
}

// Whether the cell's style has the text number format "@" (built-in format 49, or a format of its own
// with that code).
bool textFormatted(const QString& workbook, const QString& cell) {
  const QString sheet = part(workbook, QStringLiteral("xl/worksheets/sheet1.xml"));
  const QRegularExpression cellStyle(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(cell));
  const QRegularExpressionMatch match = cellStyle.match(sheet);
  if (!match.hasMatch()) return false;
  const QString styles = part(workbook, QStringLiteral("xl/styles.xml"));
  const QString xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
  const QStringList entries = xfs.split(QStringLiteral("<xf "), Qt::SkipEmptyParts);
  const int index = match.captured(1).toInt() + 1;  // the first piece is the element's own attributes
  if (index >= entries.size()) return false;
  const QString id = entries[index].section(QStringLiteral("numFmtId=\""), 1).section(QLatin1Char('"'), 0, 0);
  return id == QStringLiteral("49") ||
         styles.contains(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"@\"/>").arg(id));
}

// A check list of `pages` pages: 3 columns (序号, 许可证号, 区域简图), two body rows per project.
ListDocument checkList(int pages) {
  ListDocument doc;
  doc.title = sheets::SheetGrid(1, 1);
  doc.title.setText(0, 0, QStringLiteral("采 矿 权 核 对 清 单"));
  const QString blanks(kSketchLead, QLatin1Char(' '));
  for (int p = 0; p < pages; ++p) {
    ListPage page;
    page.head = sheets::SheetGrid(1, 3);
    page.head.setText(0, 0, QStringLiteral("序\r号"));
    page.head.setText(0, 1, QStringLiteral("许可证号"));
    page.head.setText(0, 2, QStringLiteral("区域简图"));
    page.body = sheets::SheetGrid(4, 3);
    page.body.setMergeCol(0, true);
    page.body.setMergeCol(2, true);
    for (int r = 0; r < 2; ++r) {
      page.body.setText(r, 0, QString::number(p + 1));
      page.body.setText(r, 2, blanks + QStringLiteral("1,4,1,1000,1000,2,2000,1000,3,2000,2000,0,0,a,1,"));
    }
    page.body.setText(0, 1, QStringLiteral("4500000710001"));
    doc.pages << page;
  }
  return doc;
}

}  // namespace

TEST(ListWorkbook, CheckListPagesFollowOneAnotherUnderOneHeading) {
  if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) GTEST_SKIP() << "unzip missing";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("list.xlsx"));
  QString error;
  QList<QPair<int, int>> progress;
  ASSERT_TRUE(Put_Excel_File_Mul(checkList(3), ListKind::CheckList, path, QStringLiteral("核对清单"), &error,
                                 [&progress](int done, int total) { progress << qMakePair(done, total); }))
      << error.toStdString();
  // The progress runs over the body rows of every page: 0 before, then after each page.
  EXPECT_EQ(progress, (QList<QPair<int, int>>{{0, 12}, {4, 12}, {8, 12}, {12, 12}}));
  const QString sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  const QStringList refs = merges(sheet);
  EXPECT_TRUE(refs.contains(QStringLiteral("A1:C1")));  // the title over all columns
  // Per page (rows 3-6, 7-10, 11-14): the number and the sketch over the project's two rows, and the
  // empty rows left at the page's end joined in the merging columns.
  for (int first : {3, 7, 11}) {
    for (const QString& column : {QStringLiteral("A"), QStringLiteral("C")}) {
      EXPECT_TRUE(refs.contains(QStringLiteral("%1%2:%1%3").arg(column).arg(first).arg(first + 1))) << first;
      EXPECT_TRUE(refs.contains(QStringLiteral("%1%2:%1%3").arg(column).arg(first + 2).arg(first + 3))) << first;
    }
  }
  EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"A15\"")));  // nothing below the last page
  const QString strings = part(path, QStringLiteral("xl/sharedStrings.xml"));
  EXPECT_EQ(strings.count(QStringLiteral("许可证号")), 1);      // the heading once
  EXPECT_FALSE(strings.contains(QStringLiteral("1000,1000")));  // sketches are written empty
  EXPECT_TRUE(part(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"核对清单\"")));
  // Only the column headed 许可证号 keeps its texts as text; the two-line 序号 heading is none of them.
  EXPECT_TRUE(textFormatted(path, QStringLiteral("B3")));
  EXPECT_FALSE(textFormatted(path, QStringLiteral("A3")));
}

// The height a row of the worksheet was given, points; 0 when it has none.
double rowHeightOf(const QString& sheet, int row) {
  const QRegularExpression rowTag(QStringLiteral("<row r=\"%1\"[^>]*\\sht=\"([0-9.]+)\"").arg(row));
  const QRegularExpressionMatch m = rowTag.match(sheet);
  return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// A long 申请人 merged over a project's two rows: the rows grow to hold its lines (centred in rows
// of the page's fixed height, its first and last lines were cut when the workbook was printed); the
// rows of a short one keep their height.
TEST(ListWorkbook, RowsGrowToHoldALongWrappedName) {
  if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) GTEST_SKIP() << "unzip missing";
  ListDocument doc = checkList(1);
  sheets::SheetGrid& body = doc.pages[0].body;
  body.setMergeCol(1, true);
  for (int r = 0; r < 4; ++r) body.setRowHeight(r, 300);
  body.setColWidth(1, 1500);
  for (int r = 0; r < 2; ++r) body.setText(r, 1, QString(40, QChar(u'矿')));
  for (int r = 2; r < 4; ++r) body.setText(r, 1, QStringLiteral("甲矿"));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.xlsx"));
  QString error;
  ASSERT_TRUE(Put_Excel_File_Mul(doc, ListKind::CheckList, path, QStringLiteral("核对清单"), &error))
      << error.toStdString();
  const QString sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  const double fixed = rowHeightOf(sheet, 5);  // the short name's rows
  ASSERT_GT(fixed, 0);
  EXPECT_DOUBLE_EQ(rowHeightOf(sheet, 6), fixed);
  // 40 characters of 10.5 points in a column of 75 points: some 8 lines, well over the two rows.
  EXPECT_GT(rowHeightOf(sheet, 3) + rowHeightOf(sheet, 4), 6 * 10.5);
}

// The workbook prints as the list does: its paper and orientation, one page wide, the heading row at
// the top of every page (the title alone on the first).
TEST(ListWorkbook, TheWorkbookHasThePageSetupOfThePrintedList) {
  if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) GTEST_SKIP() << "unzip missing";
  struct Case {
    qint32 width, height;
    const char* paper;
  };
  for (const Case& c : {Case{23808, 16834, "8"}, Case{16832, 11905, "9"}}) {
    SCOPED_TRACE(c.paper);
    ListDocument doc = checkList(2);
    doc.pageWidth = c.width;
    doc.pageHeight = c.height;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    QString error;
    ASSERT_TRUE(Put_Excel_File_Mul(doc, ListKind::CheckList, path, QStringLiteral("核对清单"), &error))
        << error.toStdString();
    const QString sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString setup = sheet.section(QStringLiteral("<pageSetup "), 1).section(QStringLiteral("/>"), 0, 0);
    EXPECT_TRUE(setup.contains(QStringLiteral("paperSize=\"%1\"").arg(QString::fromUtf8(c.paper))))
        << setup.toStdString();
    EXPECT_TRUE(setup.contains(QStringLiteral("orientation=\"landscape\"")));
    EXPECT_TRUE(setup.contains(QStringLiteral("fitToHeight=\"0\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToPage=\"1\"")));
    const QString workbook = part(path, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(QStringLiteral("_xlnm.Print_Titles")));
    EXPECT_TRUE(workbook.contains(QStringLiteral("$2:$2"))) << workbook.toStdString();
  }
}

TEST(ListWorkbook, RightsListHeadingsAndTitleAreMappedOverTheBodyColumns) {
  if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) GTEST_SKIP() << "unzip missing";
  ListDocument doc;
  doc.title = sheets::SheetGrid(2, 1);
  doc.title.setText(0, 0, QStringLiteral("矿 权 清 单"));
  doc.title.setText(1, 0, QStringLiteral("截止至2024年3月5日"));
  ListPage page;
  // Heading column 0 spans the three narrow body columns 0-2 (3 × 500 = 1500).
  page.head = sheets::SheetGrid(2, 3);
  page.head.setColWidth(0, 1500);
  const QStringList heads = {"编号", "许可证号", "矿山名称", "编号", "许可证号", "名称"};
  for (int i = 0; i < heads.size(); ++i) page.head.setText(i / 3, i % 3, heads[i]);
  page.body = sheets::SheetGrid(1, 5);
  for (int c = 0; c < 3; ++c) page.body.setColWidth(c, 500);
  const QStringList body = {"1", "2", "3", "4500000710001", "某矿"};
  for (int c = 0; c < 5; ++c) page.body.setText(0, c, body[c]);
  doc.pages << page;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rights.xlsx"));
  QString error;
  ASSERT_TRUE(Put_Excel_File_Mul(doc, ListKind::RightsList, path, QStringLiteral("矿权清单"), &error));
  const QStringList refs = merges(part(path, QStringLiteral("xl/worksheets/sheet1.xml")));
  EXPECT_TRUE(refs.contains(QStringLiteral("A1:E1")));
  EXPECT_TRUE(refs.contains(QStringLiteral("A2:E2")));
  EXPECT_TRUE(refs.contains(QStringLiteral("A3:C4")));   // 编号 over both rows and three columns
  EXPECT_TRUE(refs.contains(QStringLiteral("D3:D4")));   // 许可证号 down
  EXPECT_FALSE(refs.contains(QStringLiteral("E3:E4")));  // 矿山名称 / 名称 differ
  // Heading and body differ in columns: the licence-shaped body column takes the text format.
  EXPECT_TRUE(textFormatted(path, QStringLiteral("D5")));
  EXPECT_FALSE(textFormatted(path, QStringLiteral("A5")));
  // The licence number stays text; a number elsewhere is written as a number.
  const QString sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  const auto isString = [&sheet](const char* cell) {
    return sheet.contains(QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*t=\"s\"").arg(QLatin1String(cell))));
  };
  EXPECT_TRUE(isString("D5"));
  EXPECT_FALSE(isString("A5"));
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A5\"[^>]*><v>1</v>"))));
}

TEST(ListWorkbook, TheClosingMessageTellsWhetherTheWorkbookWasWritten) {
  ScriptedMessages::Guard guard;
  QTemporaryDir dir;
  const QString kept = dir.filePath(QStringLiteral("kept.xlsx"));
  QFile old(kept);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  EXPECT_FALSE(exportListWorkbook(nullptr, checkList(1), ListKind::CheckList,
                                  dir.filePath(QStringLiteral("missing/list.xlsx"))));
  ASSERT_EQ(guard.messages.shown.size(), 1);
  EXPECT_TRUE(guard.messages.shown[0].text.startsWith(QStringLiteral("Excel表输出失败")));
  EXPECT_TRUE(exportListWorkbook(nullptr, checkList(1), ListKind::CheckList, kept));
  ASSERT_EQ(guard.messages.shown.size(), 2);
  EXPECT_EQ(guard.messages.shown[1].text, QStringLiteral("Excel表输出完成..."));
  EXPECT_EQ(guard.messages.shown[1].title, QStringLiteral("提示"));
}

TEST(ListWorkbook, ANameTypedWithoutExtensionIsSavedAsAWorkbookFile) {
  ScriptedMessages::Guard guard;
  QTemporaryDir dir;
  onNextModal<QFileDialog>([&dir](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    dialog->selectFile(QStringLiteral("核对清单"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  saveListWorkbook(nullptr, checkList(1), ListKind::CheckList);
  EXPECT_EQ(guard.messages.texts(), QStringList{QStringLiteral("Excel表输出完成...")});
  // The message is true of the file written: the workbook under the filter's extension.
  const QString written = dir.filePath(QStringLiteral("核对清单.xlsx"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("核对清单"))));
  ASSERT_TRUE(QFile::exists(written));
  EXPECT_TRUE(part(written, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("<sheet ")));
}
