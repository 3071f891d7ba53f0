/*
 * Prints a grid in two stages that share only a FlexPrintLayout. Layout::run measures the columns,
 * then places texts and rules page by page on the last page of mOut, and sumRow closes the last
 * page with the totals. printLayout later replays these items on sheets without measuring anything
 * again. Grid column 0 is left out throughout, and the first entry of the row list has to be the
 * heading row.
 */
#include "veltrane/query/FlexPrint.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/gui/printing/PrintSession.h"
#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/printing/ProgramPrinter.h"

namespace query {

namespace {

constexpr int kLeft = 600;
constexpr int kTop = 1500;
constexpr int kRowHeight = 300;
// The heading row counts as one of the 30, so a full first page holds 29 records; later pages do
// not repeat the heading and hold 30.
constexpr int kRowsPerPage = 30;

enum class SumKind { None, Area, Money };

// Columns are recognised by their exact heading text, so a column listed under another heading is
// neither reformatted nor summed.
SumKind sumKindOf(const QString& heading) {
  if (heading == QStringLiteral("区域面积") || heading == schema::kMineArea) return SumKind::Area;
  if (heading == schema::kUseFee || heading == schema::kPriceDue || heading == QStringLiteral("处罚金额") ||
      heading == QStringLiteral("滞纳金"))
    return SumKind::Money;
  return SumKind::None;
}

// Pads the number with fewer leading spaces as it grows, which roughly lines up the decimals: as
// areas, 5 gives three spaces and 5.000, 12.5 gives two and 12.500, 123 gives one and 123.000.
// Empty text shows as zero with one decimal in both kinds, and a negative value gives an empty
// text.
QString bandedText(const QString& text, bool area) {
  if (text.isEmpty()) return QStringLiteral("   0.0");
  const double v = vb::val(text);
  const QString decimals = area ? QStringLiteral(".000") : QStringLiteral(".0");
  if (v < 0) return {};
  if (v == 0 || v < 10) return vb::format(v, QStringLiteral("   0") + decimals);
  if (v < 100) return vb::format(v, QStringLiteral("  #") + decimals);
  return vb::format(v, QStringLiteral(" #") + decimals);
}

class Layout {
 public:
  Layout(ResultTable& table, const QList<int>& rows, const QString& title, bool skipHidden)
      : mTable(table), mRows(rows), mTitle(title), mSkipHidden(skipHidden) {}

  FlexPrintLayout run();

 private:
  // A column left out here takes no width, text or vertical rule. The loops that advance x must
  // all use this same test, or texts and rules drift apart.
  bool printed(int column) const { return !(mSkipHidden && mTable.widthChars(column) == 0); }
  // One character of column width is 100 twips, so 12 characters take 1200.
  int width(int column) const { return printed(column) ? mTable.widthChars(column) * 100 : 0; }
  void text(int x, int y, float points, const QString& t) {
    page().push_back({PlacedItem::Text, x, y, 0, 0, points, t});
  }
  void rule(int x, int y, int x2, int y2) { page().push_back({PlacedItem::Rule, x, y, x2, y2, 0, {}}); }
  void horizontal(int y) { rule(kLeft - 30, y, mWidth + kLeft - 30, y); }
  void verticals(int bottom);
  void pageNumber() {
    text(mWidth + kLeft - 1030, kTop + 31 * kRowHeight + 100, 10, QStringLiteral("第 %1页").arg(mPages));
  }
  void printRow(int row, int y);
  void sumRow(int n);
  // Items go to the newest page, so run must add a page before it places anything.
  PrintedPage& page() { return mOut.pages.back(); }

  // The table and the row list are held by reference and must outlive the Layout; layoutFlexPrint
  // uses it within a single expression.
  ResultTable& mTable;
  const QList<int>& mRows;
  QString mTitle;
  bool mSkipHidden;
  FlexPrintLayout mOut;
  int mWidth = 0;
  int mTitleX = kLeft;
  int mPages = 0;
};

void Layout::verticals(int bottom) {
  int x = kLeft;
  for (int i = 1; i < mTable.columns(); ++i) {
    if (!printed(i)) continue;
    rule(x - 30, kTop - 30, x - 30, bottom);
    x += width(i);
  }
  rule(mWidth + kLeft - 30, kTop - 30, mWidth + kLeft - 30, bottom);
}

void Layout::printRow(int row, int y) {
  int x = kLeft;
  for (int i = 1; i < mTable.columns(); ++i) {
    if (!printed(i)) continue;
    const QString cell = mTable.cell(row, i);
    QString shown = cell;
    // Row 0 holds the headings, which the number formats would turn into figures.
    if (row != 0) {
      const SumKind kind = sumKindOf(mTable.cell(0, i));
      if (kind == SumKind::Area) shown = areaCellText(cell);
      if (kind == SumKind::Money) shown = moneyCellText(cell);
    }
    text(x, y, 10, shown);
    x += width(i);
  }
}

void Layout::sumRow(int n) {
  // The rows on the last page are n less 30 for each page before it, which needs mPages to count
  // the last page already. With n = 31 and two pages, r is 1 and y is 1800, the slot right under
  // the single row at 1500.
  const int r = n - kRowsPerPage * (mPages - 1);
  const int y = (r + 5) * kRowHeight;
  text(mTitle == schema::kPenaltyTable ? kLeft + 10 : kLeft + 430, y, 10, QStringLiteral("合计"));
  int x = kLeft;
  for (int i = 1; i < mTable.columns(); ++i) {
    if (!printed(i)) continue;
    const SumKind kind = sumKindOf(mTable.cell(0, i));
    if (kind != SumKind::None) {
      double total = 0;
      // Starts at 1 to pass over the heading. The totals add the cells' own values, not the
      // rounded texts: two fees of 1.24 print as 1.2 each but sum to 2.5.
      for (int k = 1; k < n; ++k) {
        const int g = mRows.at(k);
        if (mTable.cell(g, i).isEmpty()) mTable.setCell(g, i, QStringLiteral("0"));
        total += vb::val(mTable.cell(g, i));
      }
      text(x - 20, y, 10, vb::format(total, kind == SumKind::Area ? u"0.000" : u"0.0"));
    }
    x += width(i);
  }
}

FlexPrintLayout Layout::run() {
  for (int i = 1; i < mTable.columns(); ++i) mWidth += width(i);
  mOut.tableWidth = mWidth;
  // A table that is too wide returns without pages, so callers have to look at tooWide before
  // printing.
  if (mWidth > kMaxPrintWidth) {
    mOut.tooWide = true;
    return mOut;
  }
  // Centres the title against a width of 4800: a table of 10800 twips gives h = 3000 and the title
  // starts at 3600. A table no wider than 4800 keeps it at the left margin.
  const int h = int(vb::roundHalfEven((mWidth - 4800) / 2.0));
  mTitleX = h >= 1 ? kLeft + h : kLeft;
  const QString title = mTitle + QStringLiteral("查询结果");
  const int n = int(mRows.size());
  mOut.pages.emplace_back();
  text(mTitleX, 700, 22, title);
  text(mWidth + kLeft - 2000, 1200, 10, QStringLiteral("记录总数:") + QString::number(n - 1));
  horizontal(kTop - 30);
  int y = kTop;
  int onPage = 0;
  for (int k = 0; k < n; ++k) {
    horizontal(y - 30);
    ++onPage;
    printRow(mRows.at(k), y);
    if (onPage < kRowsPerPage) {
      y += kRowHeight;
      continue;
    }
    // A full page is closed at once and the next one opened, even when no row is left. With
    // exactly 30 entries the second page therefore carries only the sum row.
    horizontal(y + kRowHeight);
    verticals(kTop + kRowsPerPage * kRowHeight);
    ++mPages;
    pageNumber();
    mOut.pages.emplace_back();
    text(mTitleX, 700, 22, title);
    y = kTop;
    horizontal(kTop - 30);
    onPage = 0;
  }
  horizontal(y - 30);
  // After the loop y is the first free slot. Moving it down one row encloses that slot in rules,
  // and sumRow writes into it.
  y += kRowHeight;
  horizontal(y - 30);
  verticals(y - 30);
  ++mPages;
  pageNumber();
  sumRow(n);
  return mOut;
}

}  // namespace

QString areaCellText(const QString& text) {
  return bandedText(text, true);
}

QString moneyCellText(const QString& text) {
  return bandedText(text, false);
}

FlexPrintLayout layoutFlexPrint(ResultTable& table, const QList<int>& rows, const QString& title, bool skipHidden) {
  FlexPrintLayout layout = Layout(table, rows, title, skipHidden).run();
  layout.title = title;
  return layout;
}

bool printLayout(printing::ProgramPrinter& printer, const FlexPrintLayout& layout, QString* error) {
  printing::PrintSession session(printer, layout.title);
  for (const PrintedPage& page : layout.pages) {
    // Without a painter no more sheets are drawn, but finish still runs below to close the job and
    // give the result.
    QPainter* painter = session.beginSheet();
    if (!painter) break;
    printing::PrinterTextState state;
    for (const PlacedItem& item : page) {
      if (item.kind == PlacedItem::Text)
        printing::PrintTextAt(*painter, state, QStringLiteral("宋体"), item.points, false, item.x, item.y, item.text);
      else
        printing::PrnLine(*painter, state, 0, 1, item.x, item.y, item.x2, item.y2);
    }
    session.endSheet();
  }
  const bool ok = session.finish();
  if (error) *error = session.error();
  return ok;
}

}  // namespace query
