/*
 * Lays the rows of a rights list out on page pictures measured in twips. emptyRightsDocument
 * builds page one with title, headings and blank rows; RightsPageFiller writes rows into it and
 * opens further pages from page one's head and row format; placePages sets the positions once the
 * row heights are final. buildRightsList runs the last two steps around the reading of the rows,
 * so it needs a document fresh from the first, and the same scale that document was built with.
 */
#include "veridane/lists/RightsListPages.h"

#include "common/gui/printing/PrinterPrimitives.h"
#include "common/gui/sheets/SheetPrinting.h"
#include "forms/shell/ShellSession.h"
#include "veridane/lists/ListPrinting.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace veridane::lists {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr float kBodyRowMm = 10;
constexpr float kRightsListPagesTitleRowMm = 12;
constexpr float kSubtitleRowMm = 4;
constexpr qint32 kTitleTrim = 15;                // the title grid stands this much shorter than its rows
constexpr qint32 kRightsListPagesTitleGap = 80;  // between the title and the column headings

sheets::SheetFont font(const char* name, float size, bool bold) {
  return {QString::fromUtf8(name), size, bold};
}

QString printedLongDate(const QDate& date) {
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

sheets::SheetGrid titleGrid(double widthTwips, float scale) {
  sheets::SheetGrid title(2, 3);
  title.setMergeRow(0, true);
  title.setRowHeight(0, layoutTwips(kRightsListPagesTitleRowMm, scale));
  title.setRowHeight(1, layoutTwips(kSubtitleRowMm, scale));
  const sheets::SheetFont heading = font("黑体", 22 * scale, true);
  const sheets::SheetFont line = font("宋体", (9 + 1) * scale, false);
  title.font = heading;
  const int lineAlignments[] = {sheets::LeftCentre, sheets::CentreCentre, sheets::RightCentre};
  for (int c = 0; c < 3; ++c) {
    title.setColWidth(c, sheets::wholeTwips(widthTwips / 3));
    title.setCellFont(0, c, heading);
    title.setCellAlignment(0, c, sheets::CentreTop);
    title.setCellFont(1, c, line);
    title.setCellAlignment(1, c, lineAlignments[c]);
  }
  return title;
}

sheets::SheetGrid headGrid(const QVector<RightsColumn>& columns, float scale) {
  sheets::SheetGrid head(1, kRightsColumns);
  head.font = font("宋体", 9 * scale, true);
  head.setRowHeight(0, layoutTwips(kBodyRowMm + 1, scale));
  for (int c = 0; c < kRightsColumns; ++c) {
    head.setColWidth(c, layoutTwips(columns[c].widthMm, scale));
    head.setColAlignment(c, sheets::CentreCentre);
    head.setText(0, c, columns[c].heading);
  }
  return head;
}

sheets::SheetGrid bodyGrid(const QVector<RightsColumn>& columns, const sheets::SheetGrid& head, int rows, float scale) {
  sheets::SheetGrid body(rows, kRightsColumns);
  body.font = font("宋体", 9 * scale, false);
  for (int c = 0; c < kRightsColumns; ++c) {
    // Taken from the head instead of worked out again, so the body's columns line up with their
    // headings.
    body.setColWidth(c, head.colWidth(c));
    body.setColAlignment(c, columns[c].leftAligned ? sheets::LeftCentre : sheets::CentreCentre);
  }
  for (int r = 0; r < rows; ++r) body.setRowHeight(r, layoutTwips(kBodyRowMm, scale));
  return body;
}

// The height a body row needs to show each of its texts whole, broken as the sheet prints them
// (Count_Lines) at the body's font: the row's own height, or the height of its longest text.
qint32 neededRowHeight(const sheets::SheetGrid& body, const QStringList& cells) {
  QImage twips(1, 1, QImage::Format_Mono);  // one pixel a twip
  // 1440 dots per 0.0254 m are 56692.9 per metre. With a pixel equal to a twip, measured text
  // heights compare directly with row heights.
  twips.setDotsPerMeterX(56693);
  twips.setDotsPerMeterY(56693);
  QPainter painter(&twips);
  sheets::setPrinterFontName(painter, body.font.name);
  QFont bold = painter.font();
  bold.setBold(body.font.bold);
  painter.setFont(bold);
  sheets::setPrinterFontSize(painter, body.font.size);
  int lines = 1;
  for (int c = 0; c < cells.size() && c < body.cols(); ++c) {
    QString text = cells[c];
    lines = std::max(lines, Count_Lines(painter, body.colWidth(c), text));
  }
  // For a row 500 twips high and lines of 200, two lines need 400 and the row stays at 500; three
  // need 600 and it grows.
  const qint32 textHeight = qint32(std::ceil(lines * sheets::printerLineHeight(painter)));
  return std::max(body.rowHeight(0), textHeight);
}

}  // namespace

RightsPaper rightsPaper(qint16 outputPage) {
  if (outputPage == 1) return {16832, 11905, 0.7f, 9};
  return {23808, 16834, 1.0f, 8};
}

QString paperSizeText(const RightsPaper& paper) {
  const auto mm = [](qint32 twips) { return qint64(std::nearbyint(twips / kTwipsPerMm)); };
  return QStringLiteral("%1×%2mm").arg(mm(paper.width)).arg(mm(paper.height));
}

int rightsPageCount(int rows) {
  if (rows <= kFirstPageRows) return 1;
  // Adding 23 before dividing rounds up: 46 rows give 1 + 47/24 = 2 pages, 47 rows give 1 + 48/24
  // = 3. Each row is taken at its normal height, so a list with grown rows can run to more pages.
  return 1 + (rows - kFirstPageRows + kPageRows - 1) / kPageRows;
}

ListDocument emptyRightsDocument(RightsKind kind, const RightsPaper& paper, const ListSet& set, const QDate& today) {
  const QVector<RightsColumn> columns = rightsColumns(kind);
  double totalMm = 0;
  for (const RightsColumn& column : columns) totalMm += column.widthMm;
  ListDocument doc;
  doc.pageWidth = paper.width;
  doc.pageHeight = paper.height;
  doc.fonts[0] = {QStringLiteral("黑体"), 22, true};
  doc.fonts[1] = {QStringLiteral("宋体"), 9, false};
  doc.title = titleGrid(totalMm * kTwipsPerMm * paper.scale, paper.scale);
  ListPage first;
  first.head = headGrid(columns, paper.scale);
  first.body = bodyGrid(columns, first.head, kFirstPageRows, paper.scale);
  doc.pages = {first};
  writeTitleTexts(doc, set, today);
  return doc;
}

void writeTitleTexts(ListDocument& doc, const ListSet& set, const QDate& today) {
  // Row 0 is marked for merging in titleGrid, so its three cells carry the same title.
  for (int c = 0; c < 3; ++c) doc.title.setText(0, c, set.title);
  doc.title.setText(1, 0, QStringLiteral("填报单位: ") + set.unitName);
  doc.title.setText(1, 1, set.subTitle);
  doc.title.setText(1, 2, QStringLiteral("填报日期:") + printedLongDate(today));
}

// Needs a document that already has its first page, and keeps a reference to it. The row height is
// read before the resize from 22 to 24 rows, then set on each row so that the two added ones
// match.
RightsPageFiller::RightsPageFiller(ListDocument& doc) : mDoc(doc), mBodyFormat(doc.pages.first().body) {
  mBodyFormat.clearTexts();
  const qint32 height = mBodyFormat.rowHeight(0);
  mBodyFormat.resize(kPageRows, mBodyFormat.cols());
  for (int r = 0; r < kPageRows; ++r) mBodyFormat.setRowHeight(r, height);
}

qint32 RightsPageFiller::pageCapacity() const {
  // Worked out from the row counts, not from the body's present height, which changes as rows grow
  // and blank ones are removed.
  return (mDoc.pages.size() == 1 ? kFirstPageRows : kPageRows) * mBodyFormat.rowHeight(0);
}

void RightsPageFiller::append(const QStringList& cells) {
  // The cap keeps a single oversized row within one page; text beyond that gets no extra height.
  const qint32 needed = std::min(neededRowHeight(mBodyFormat, cells), pageCapacity());
  // Grown rows use up a page sooner than the row number shows, so both are tested: a row must
  // still exist at mRow, and the heights above it plus the new one must stay within the page.
  const auto fits = [&] {
    const sheets::SheetGrid& body = mDoc.pages.last().body;
    qint32 used = 0;
    for (int r = 0; r < mRow; ++r) used += body.rowHeight(r);
    return mRow < body.rows() && used + needed <= pageCapacity();
  };
  if (mRows > 0 && !fits()) {
    mDoc.pages.append({mDoc.pages.first().head, mBodyFormat});
    mRow = 0;
  }
  // Fetched after the append, which may move the pages in memory and leave an earlier reference
  // dangling.
  sheets::SheetGrid& body = mDoc.pages.last().body;
  for (int c = 0; c < cells.size() && c < body.cols(); ++c) body.setText(mRow, c, cells[c]);
  // On page one with normal height h, a row needing 2.5h lifts the body from 22h to 23.5h; two
  // blank rows go and 21.5h remain. Rows are taken from the end and stop short of mRow, so written
  // texts stay.
  if (needed > body.rowHeight(mRow)) {
    body.setRowHeight(mRow, needed);
    int rows = body.rows();
    while (rows > mRow + 1 && body.height() > pageCapacity()) body.resize(--rows, body.cols());
  }
  ++mRow;
  ++mRows;
}

void placePage(ListDocument& doc, int index, const ListSet& set, float scale) {
  if (index < 0 || index >= doc.pages.size()) return;
  ListPage& page = doc.pages[index];
  if (index == 0) {
    doc.title.top = printing::CmToTwips(set.topMargin) * scale;
    doc.title.left = printing::CmToTwips(set.leftMargin) * scale;
    page.head.top = doc.title.top + doc.title.height() - kTitleTrim + kRightsListPagesTitleGap;
    page.head.left = doc.title.left;
  } else {
    page.head.top = printing::CmToTwips(set.topMargin - 0.5f) * scale;
    page.head.left = printing::CmToTwips(set.leftMargin) * scale;
  }
  page.body.top = page.head.top + page.head.height();
  page.body.left = page.head.left;
}

void placePages(ListDocument& doc, const ListSet& set, float scale) {
  for (int p = 0; p < doc.pages.size(); ++p) placePage(doc, p, set, scale);
}

}  // namespace veridane::lists

namespace veridane::lists {

RightsReadResult buildRightsList(db::Connection& connection, const forms::ShellSession& session, RightsKind kind,
                                 bool ownAuthorityOnly, const ListSet& set, float scale, ListDocument& doc,
                                 const std::function<void(int done, int total)>& progress) {
  int total = 0;
  if (progress) {
    // Counting takes a second query, so it is done just for progress. If it fails, the document is
    // left as it came.
    const db::ReadResult<int> counted = rightsCount(connection, kind, ownAuthorityOnly, session.gUnitCode);
    if (!counted.ok()) return RightsReadResult{counted.error(), 0};
    total = *counted;
    progress(0, total);
  }
  RightsPageFiller filler(doc);
  int done = 0;
  const RightsReadResult read =
      readRightsRows(connection, session, kind, ownAuthorityOnly, [&](const QStringList& cells) {
        filler.append(cells);
        if (progress) progress(++done, total);
      });
  // Runs after a failed read too, so the rows that did arrive stand on placed pages. Further pages
  // start with a copy of page one's head and need their own position.
  placePages(doc, set, scale);
  return read;
}

}  // namespace veridane::lists
