#pragma once
// The printed result grid (printflex): the listed rows as a ruled table on A4 landscape pages with
// the title "<table>查询结果", the record count on the first page, 30 rows a page, page numbers and
// the sum row 合计 under the area and money columns. The layout is computed as placed texts and
// rules (twips from the printable area's top-left corner), then drawn on the printer or a PDF.

#include "veltrane/query/ResultTable.h"

#include <QList>
#include <vector>

namespace printing {
class ProgramPrinter;
}

namespace query {

struct PlacedItem {
  enum Kind { Text, Rule } kind = Text;
  int x = 0;
  int y = 0;
  int x2 = 0;  // Rule: the other end
  int y2 = 0;
  float points = 10;  // Text: 宋体 in this size
  QString text;

  bool operator==(const PlacedItem&) const = default;
};

using PrintedPage = std::vector<PlacedItem>;

struct FlexPrintLayout {
  bool tooWide = false;  // wider than 15550 twips: nothing is printed
  int tableWidth = 0;    // W, twips
  std::vector<PrintedPage> pages;
  QString title;  // the table's name, proposed as the name of a PDF file
};

/// The largest table width that is printed, twips.
inline constexpr int kMaxPrintWidth = 15550;

/// Lays out the rows (grid row numbers, the heading row 0 first) of the table. title is the table
/// name of the title and of the 合计 place (项目处罚 puts it at 610). skipHidden leaves out columns of
/// width 0 (the query screen's hidden 申请序号). Empty cells of summed columns among the rows become
/// "0" in the table, as the printed sums count them.
FlexPrintLayout layoutFlexPrint(ResultTable& table, const QList<int>& rows, const QString& title, bool skipHidden);

/// The area cell text (geshi1) and the money cell text (geshi2) of a cell; headings unchanged.
QString areaCellText(const QString& text);
QString moneyCellText(const QString& text);

/// Draws the pages on the printer (or its PDF output), one sheet a page. False when the printer
/// failed (error, when given, says why).
bool printLayout(printing::ProgramPrinter& printer, const FlexPrintLayout& layout, QString* error = nullptr);

}  // namespace query
