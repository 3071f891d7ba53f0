/*
 * Exports a grid of strings to an .xlsx sheet and tells the user how it went. Put_Excel_Grid sets
 * up the page first, then writes row by row, passing each text through excelCellText and taking
 * its format from cellStyle, which asks dataAlignment about data rows. Row 0 drives the layout:
 * its length fixes the column count and its captions decide which columns are text. Success is
 * known only from the result of close().
 */
#include "veridane/shell/helpers/GridToExcel.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/files/XlsxSheetWriter.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/printing/TextUtilities.h"

#include <QGuiApplication>
#include <QProgressBar>

namespace veridane {

namespace {

using Style = xlsx::XlsxSheetWriter::Style;
using HAlign = xlsx::XlsxSheetWriter::HAlign;

// Matched against the whole caption in row 0, so a column whose heading is worded differently
// loses its text format.
const QStringList kTextColumns{schema::kLicenceNo, schema::kCaseSerial, QStringLiteral("原许可证号"),
                               schema::kArchiveNo};

// The horizontal alignment of a data column (from 1) by the kind of records listed.
HAlign dataAlignment(int column, qint16 kind) {
  // Both ends are inclusive. Columns past the last range, such as 20 for kind 0 or 16 for kind 2,
  // fall through to General.
  const auto in = [column](int from, int to) { return column >= from && column <= to; };
  if (kind == 0 || kind == 1) {
    if (in(1, 6) || in(9, 13)) return HAlign::Centre;
    if (in(7, 8) || in(14, 19)) return HAlign::Left;
  } else {
    if (in(1, 5) || in(8, 12)) return HAlign::Centre;
    if (in(6, 7) || in(13, 15)) return HAlign::Left;
  }
  return HAlign::General;
}

Style cellStyle(const GridSheet& grid, int row, int column, qint16 kind, bool textColumn) {
  Style style;
  style.wrap = true;
  style.border = true;
  style.text = textColumn;
  if (row == 0) {
    style.fontName = grid.fontName;
    style.fontSize = grid.fontSize;
    style.bold = true;
    style.hAlign = HAlign::Centre;
    style.vAlign = xlsx::XlsxSheetWriter::VAlign::Centre;
  } else {
    style.fontName = QStringLiteral("宋体");
    style.fontSize = 9;
    // The column index here counts from 0 while dataAlignment counts from 1: index 6 is column 7,
    // left-aligned for kind 0.
    style.hAlign = dataAlignment(column + 1, kind);
    style.vAlign = xlsx::XlsxSheetWriter::VAlign::Centre;
  }
  return style;
}

}  // namespace

QString excelCellText(const QString& text) {
  // One line feed and carriage return pair anywhere leaves the whole text unchanged, lone carriage
  // returns included.
  if (!text.contains(u'\r') || text.contains(QStringLiteral("\n\r"))) return text;
  return printing::ReplaceAll(printing::ReplaceAll(text, QStringLiteral("\r"), QStringLiteral("VKDAAA")),
                              QStringLiteral("VKDAAA"), QStringLiteral("\n\r"));
}

bool Put_Excel_Grid(QWidget* parent, const QString& path, const GridSheet& grid, const QString& title, qint16 kind,
                    QProgressBar* progress) {
  // Override cursors stack, so every path out must reach the matching restore below.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int rowCount = int(grid.rows.size());
  const int columnCount = rowCount > 0 ? int(grid.rows.first().size()) : 0;
  xlsx::XlsxSheetWriter sheet(path, title);
  // A grid has no printed form of its own: A4 landscape, every column on the page, the headings on
  // every page.
  xlsx::XlsxSheetWriter::PageSetup page;
  page.paper = printing::PaperA4;
  page.landscape = true;
  page.fitWide = 1;
  if (rowCount > 0) page.repeatFirstRow = page.repeatLastRow = 0;
  sheet.setPageSetup(page);
  if (progress) {
    progress->setMaximum(rowCount);
    progress->setValue(0);
    progress->setVisible(true);
  }
  QList<bool> textColumns;
  // Indexing with at(c) is in range because columnCount is the length of this same row.
  for (int c = 0; c < columnCount; ++c) textColumns << kTextColumns.contains(grid.rows.first().at(c));
  // 1440 twips make an inch of 25.4 mm, so a width of 1440 gives 25.4 / 2.3, about 11.04. A column
  // without a stored width gets 0.
  for (int c = 0; c < columnCount; ++c) sheet.setColumnWidth(c, grid.columnWidthsTwips.value(c) * 25.4 / 1440 / 2.3);
  for (int r = 0; r < rowCount; ++r) {
    if (r > 0) sheet.setRowHeight(r, 21.2);
    for (int c = 0; c < columnCount; ++c)
      sheet.writeText(r, c, excelCellText(grid.rows.at(r).value(c)), cellStyle(grid, r, c, kind, textColumns.at(c)));
    if (progress) progress->setValue(r + 1);
  }
  const bool written = sheet.close();
  if (progress) progress->setVisible(false);
  QGuiApplication::restoreOverrideCursor();
  if (written)
    ui::notify(parent, QStringLiteral("Excel表输出完成..."), ui::MsgIcon::Information, QStringLiteral("提示"));
  else
    ui::notify(parent, QStringLiteral("Excel表输出失败! ") + sheet.error(), ui::MsgIcon::Critical,
               QStringLiteral("提示"));
  return written;
}

}  // namespace veridane
