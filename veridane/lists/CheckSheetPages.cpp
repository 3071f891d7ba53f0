/*
 * Lays the ticked rows of the reconciliation list out as pairs of body rows over one or more
 * pages. Init_Columns comes first, then Init_Grids with mode 0, which builds page 0, then
 * Fill_Pages, which copies that page's format to the later pages and writes the projects.
 * viewScale[0] scales lengths and viewScale[1] font sizes. Fill_Pages places only the later pages,
 * so page 0 gets its position from a separate placePage call.
 */
#include "veridane/lists/CheckSheetPages.h"

#include "common/core/runtime/VbNumbers.h"
#include "common/gui/printing/PrinterPrimitives.h"

namespace veridane::lists {

namespace {

const QString kTick = QStringLiteral("√");
constexpr int kFirstBodyRows = 2 * CheckSheetPages::kFirstPagePairs;
constexpr int kTitleRowMm = 11;
constexpr int kTitleGap = 80;            // twips between the title and the heading of the first page
constexpr float kLaterPageRaise = 0.5f;  // cm: later pages have no title and start higher

sheets::SheetFont sheetFont(const ListFont& font, float size, bool bold) {
  return sheets::SheetFont{font.name, size, bold};
}

// A margin of the settings (cm) on the page at the layout scale, whole twips.
double marginTwips(float cm, float scale) {
  return vb::roundHalfEven(double(printing::CmToTwips(cm)) * scale);
}

}  // namespace

CheckSheetPaper checkSheetPaper(qint16 outputPage) {
  CheckSheetPaper paper;
  if (outputPage == 1) {
    paper = CheckSheetPaper{16832, 11905, 0.7f, 9, {}};
  } else {
    paper = CheckSheetPaper{23808, 16834, 1.0f, 8, {}};
  }
  // 1440 twips make an inch of 25.4 mm: 23808 twips are 419.9 mm and show as 420, 16834 are 296.9
  // and show as 297.
  const auto mm = [](qint32 twips) { return qint64(vb::roundHalfEven(twips * 25.4 / 1440)); };
  paper.panelText = QStringLiteral("打印页面:%1×%2mm").arg(mm(paper.width)).arg(mm(paper.height));
  return paper;
}

qint16 CheckSheetPages::pageCountFor(int ticked) {
  if (ticked <= kFirstPagePairs) return 1;
  // Integer division rounded up: 23 ticked leave 12 for later pages, (12 + 11) / 12 = 1, so 2
  // pages; 24 leave 13, (13 + 11) / 12 = 2, so 3 pages.
  return qint16(1 + (ticked - kFirstPagePairs + kLaterPagePairs - 1) / kLaterPagePairs);
}

void CheckSheetPages::Init_Columns(bool delineation) {
  mColumns = lists::Init_Columns(delineation);
  mDoc.fonts = mColumns.ListFonts;
}

// The title, heading and body are built in this order because the body takes its column count and
// widths from the finished heading.
void CheckSheetPages::Init_Grids(int mode, const ListSet& set, const ListPageState& pages) {
  if (mode == 0) {
    mDoc.pages = QVector<ListPage>(1);
    buildTitle(pages);
    mDoc.title.setText(0, 0, set.title);
    buildHead(pages);
    buildBody(pages);
  } else {
    mDoc.title.setText(0, 0, set.title);
  }
}

void CheckSheetPages::buildTitle(const ListPageState& pages) {
  sheets::SheetGrid& title = mDoc.title;
  title = sheets::SheetGrid(1, 1);
  title.setMergeRow(0, false);
  // Element 0 is the sum of all column widths, so the single title cell spans the whole sheet and
  // its text centres over the grid.
  title.setColWidth(0, layoutTwips(mColumns.ColWidths[0], pages.viewScale[0]));
  title.font = sheetFont(mColumns.ListFonts[0], mColumns.ListFonts[0].size * pages.viewScale[1], true);
  title.setCellAlignment(0, 0, sheets::CentreTop);
  title.setCellFont(
      0, 0,
      sheetFont(mColumns.ListFonts[0], mColumns.ListFonts[0].size * pages.viewScale[1], mColumns.ListFonts[0].bold));
  title.setRowHeight(0, layoutTwips(kTitleRowMm, pages.viewScale[0]));
}

void CheckSheetPages::buildHead(const ListPageState& pages) {
  sheets::SheetGrid& head = mDoc.pages[0].head;
  head = sheets::SheetGrid(1, mColumns.ColCount);
  // The heading is bold even though the list font is not.
  head.font = sheetFont(mColumns.ListFonts[1], mColumns.ListFonts[1].size * pages.viewScale[1], true);
  head.setRowHeight(0, layoutTwips(mColumns.RowUnit * 0.9, pages.viewScale[0]));
  head.setMergeRow(0, false);
  for (int c = 0; c < mColumns.ColCount; ++c) {
    head.setColWidth(c, layoutTwips(mColumns.ColWidths[c + 1], pages.viewScale[0]));
    head.setColAlignment(c, sheets::CentreCentre);
    head.setCellFont(0, c, head.font);
    head.setText(0, c, mColumns.ColCaptions[c + 1]);
  }
}

void CheckSheetPages::buildBody(const ListPageState& pages) {
  const sheets::SheetGrid& head = mDoc.pages[0].head;
  sheets::SheetGrid& body = mDoc.pages[0].body;
  body = sheets::SheetGrid(kFirstBodyRows, head.cols());
  // Body text is one point smaller than the list font, 8 instead of 9, before scaling.
  body.font = sheetFont(mColumns.ListFonts[1], (mColumns.ListFonts[1].size - 1) * pages.viewScale[1],
                        mColumns.ListFonts[1].bold);
  const int lastCol = mColumns.ColCount - 1;
  for (int c = 0; c < body.cols(); ++c) {
    body.setColAlignment(c, mColumns.ColAlignments[c + 1]);
    // On the registration sheet the sketch column is also the last one; on the delineation sheet
    // they are two neighbouring columns.
    body.setMergeCol(c, c == 0 || c == mColumns.SketchCol || c == lastCol);
    body.setColWidth(c, head.colWidth(c));
  }
  // Eleven numbered pairs; the number, sketch and last cells are equal within a pair and differ
  // from the neighbours', so that each pair merges on its own.
  for (int r = 0; r < body.rows(); ++r) {
    const int pair = r / 2 + 1;
    const QString blank = pair % 2 ? QStringLiteral(" ") : QStringLiteral("  ");
    body.setText(r, 0, QString::number(pair));
    body.setText(r, mColumns.SketchCol, blank);
    body.setText(r, lastCol, blank);
    body.setRowHeight(r, layoutTwips(mColumns.RowUnit, pages.viewScale[0]));
    for (int c = 0; c < body.cols(); ++c) body.setCellFont(r, c, body.font);
  }
}

// The kind doubles as the number of rows added: a first body of 22 rows becomes 24, the twelve
// pairs of a later page. The target is replaced before the source is read, so the two must be
// different grids.
void CheckSheetPages::Copy_Grid_Format(sheets::SheetGrid& target, const sheets::SheetGrid& source, int kind) {
  target = sheets::SheetGrid(source.rows() + kind, source.cols());
  target.font = source.font;
  for (int i = 0; i < target.rows(); ++i) {
    // The two added rows of a body have no counterpart in the source, hence row 0's height for all
    // of them.
    target.setRowHeight(i, source.rowHeight(kind == 2 ? 0 : i));
    if (kind == 0) target.setMergeRow(i, source.mergeRow(i));
    for (int n = 0; n < target.cols(); ++n) {
      target.setCellFont(i, n, source.font);
      if (kind != 2) target.setText(i, n, source.text(i, n));
    }
  }
  for (int n = 0; n < target.cols(); ++n) {
    target.setMergeCol(n, source.mergeCol(n));
    target.setColAlignment(n, source.colAlignment(n));
    target.setColWidth(n, source.colWidth(n));
  }
}

void CheckSheetPages::Fill_Pages(const QList<QStringList>& rows, const ListSet& set, ListPageState& pages,
                                 const std::function<void()>& rowScanned) {
  // The ticked rows are counted ahead of the filling because the number of pages must be known
  // before the grids are made.
  int ticked = 0;
  for (const QStringList& cells : rows)
    if (cells.value(0) == kTick) ++ticked;
  pages.curPage = 0;
  pages.pageCount = pageCountFor(ticked);
  // Resizing keeps page 0, the template for the copies below.
  mDoc.pages.resize(pages.pageCount);
  for (int k = 1; k < pages.pageCount; ++k) {
    Copy_Grid_Format(mDoc.pages[k].body, mDoc.pages[0].body, 2);
    Copy_Grid_Format(mDoc.pages[k].head, mDoc.pages[0].head, 0);
  }
  int page = 0;
  int row = 0;
  int number = 0;
  for (const QStringList& cells : rows) {
    // Needed before any grid is touched: with exactly 11 ticked, the last project moves page on to
    // 1 although only page 0 exists, and this stops the loop before that index is used.
    if (number >= ticked) break;
    if (cells.value(0) == kTick) {
      fillProject(mDoc.pages[page].body, row, number + 1, cells);
      row += 2;
      if (row >= mDoc.pages[page].body.rows()) {
        ++page;
        row = 0;
      }
      ++number;
    }
    // The row that places the last project brings no call, nor do the rows behind it.
    if (number < ticked && rowScanned) rowScanned();
  }
  for (int k = 1; k < pages.pageCount; ++k) placePage(k, set, pages);
  pages.printFrom = 1;
  pages.printTo = pages.pageCount;
}

// Writes one project into rows row and row + 1. The number and sketch cells get the same text in
// both rows so that they merge into one tall cell; the other columns are written in the upper row
// only. A source column beyond the end of cells yields an empty text.
void CheckSheetPages::fillProject(sheets::SheetGrid& body, int row, int number, const QStringList& cells) const {
  const QString lead(kSketchBlanks, u' ');
  for (int c = 0; c < body.cols(); ++c) {
    const int source = mColumns.ColSources[c + 1];
    if (c == 0) {
      body.setText(row, c, QString::number(number));
      body.setText(row + 1, c, QString::number(number));
    } else if (c == mColumns.SketchCol) {
      // The blanks keep the area string out of sight; the page draws the sketch from it.
      body.setText(row, c, lead + cells.value(source));
      body.setText(row + 1, c, lead + cells.value(source));
    } else if (source == 0) {
      // Columns without a source get blanks only.
      body.setText(row, c, lead + u' ');
    } else {
      body.setText(row, c, cells.value(source));
    }
  }
}

// Places one page from the top down: the heading depends on the title's top and height on page 0,
// and the body on the heading, so the title's row height has to be set beforehand. A page number
// out of range changes nothing.
void CheckSheetPages::placePage(int page, const ListSet& set, const ListPageState& pages) {
  if (page < 0 || page >= mDoc.pages.size()) return;
  const float scale = pages.viewScale[0];
  ListPage& sheet = mDoc.pages[page];
  const double left = marginTwips(set.leftMargin, scale);
  if (page == 0) {
    mDoc.title.left = left;
    mDoc.title.top = marginTwips(set.topMargin, scale);
    sheet.head.top = mDoc.title.top + mDoc.title.height() + kTitleGap;
  } else {
    // The raise is taken off in centimetres before scaling, so at scale 0.7 it amounts to 0.35 cm.
    sheet.head.top = marginTwips(set.topMargin - kLaterPageRaise, scale);
  }
  sheet.head.left = left;
  sheet.body.left = left;
  sheet.body.top = sheet.head.top + sheet.head.height();
}

}  // namespace veridane::lists
