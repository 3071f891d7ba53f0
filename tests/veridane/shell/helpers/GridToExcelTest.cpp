// The grid export: one workbook written and read back (its sheet XML), the cell texts, and a failure
// that is reported as such.
#include "support/ScriptedMessages.h"
#include "veridane/shell/helpers/GridToExcel.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>

using namespace veridane;

namespace {

// Checks the export by opening the written workbook as the zip archive it is and searching the XML
// of its members. This helper runs the external unzip program and returns one member as text, so
// without that program the text is empty and the content checks fail. The export reports through
// the message service, so each exporting test installs its message guard before the call.
QString unzipped(const QString& workbook, const QString& member) {
  QProcess unzip;
  unzip.start("unzip", {"-p", workbook, member});
  unzip.waitForFinished();
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST(GridToExcel, CellTextLineBreaks) {
  // A carriage return gets a line feed in front of it unless one is already there; the line feed
  // of a \r\n pair stays behind it.
  EXPECT_EQ(excelCellText("a\rb"), "a\n\rb");
  EXPECT_EQ(excelCellText("a\r\nb"), "a\n\r\nb");
  EXPECT_EQ(excelCellText("a\n\rb"), "a\n\rb");
  EXPECT_EQ(excelCellText("ab"), "ab");
}

TEST(GridToExcel, WritesTheGridAndSaysSo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("list.xlsx");
  GridSheet grid;
  // The third heading differs from the second only by a trailing blank. The numbers start with 0,
  // which would be lost if they were stored as numbers.
  grid.rows = {{"序号", "许可证号", "许可证号 "}, {"1", "0200000310001", "0200000310002"}};
  grid.columnWidthsTwips = {600, 2000, 2000};
  ScriptedMessages::Guard scripted;
  QProgressBar progress;
  ASSERT_TRUE(Put_Excel_Grid(nullptr, path, grid, "采矿权数据检查列表", 1, &progress));
  EXPECT_EQ(scripted.messages.texts(), QStringList{"Excel表输出完成..."});
  // The bar counts the heading row too, and it is hidden again at the end.
  EXPECT_EQ(progress.value(), 2);
  EXPECT_FALSE(progress.isVisible());
  EXPECT_TRUE(unzipped(path, "xl/workbook.xml").contains("采矿权数据检查列表"));
  const QString strings = unzipped(path, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains("0200000310001"));
  EXPECT_TRUE(strings.contains("许可证号"));
  // Only the column headed exactly 许可证号 is formatted as text.
  const QString styles = unzipped(path, "xl/styles.xml");
  // Format 49 is the built-in text format @, and a writer may record it either way.
  EXPECT_TRUE(styles.contains("numFmtId=\"49\"") || styles.contains("formatCode=\"@\"")) << styles.toStdString();
  // It prints on A4 landscape, one page wide, its headings on every page.
  const QString sheet = unzipped(path, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(sheet.contains("paperSize=\"9\"")) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("orientation=\"landscape\""));
  EXPECT_TRUE(sheet.contains("fitToPage=\"1\""));
  // Repeated heading rows are stored as a defined name in the workbook, not in the sheet.
  EXPECT_TRUE(unzipped(path, "xl/workbook.xml").contains("$1:$1"));
}

TEST(GridToExcel, AFailureIsReportedAndNoFileIsLeft) {
  QTemporaryDir dir;
  const QString path = dir.filePath("missing-folder/list.xlsx");
  GridSheet grid;
  grid.rows = {{"序号"}};
  ScriptedMessages::Guard scripted;
  // The folder does not exist and Excel forbids brackets in sheet names, yet just one message may
  // appear. The progress bar may be null.
  EXPECT_FALSE(Put_Excel_Grid(nullptr, path, grid, "[bad]", 1, nullptr));
  ASSERT_EQ(scripted.messages.texts().size(), 1);
  EXPECT_TRUE(scripted.messages.texts().first().startsWith("Excel表输出失败"));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
