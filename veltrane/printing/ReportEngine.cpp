/*
 * Loads a report layout from the database, puts values into its cells and boxes, and works out
 * pages, sizes and offsets for printing. LoadReport comes first and replaces the engine's layout
 * only once every row has been accepted. BindReport then swaps value codes for their values,
 * counts the pages and ends in BindPage, which is called again after each change of currentPage.
 * Binding overwrites the codes in fText, so the values must be set before BindReport, and binding
 * other values needs a fresh LoadReport.
 */
#include "veltrane/printing/ReportEngine.h"

#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"

#include <cmath>
#include <optional>

namespace report {

namespace {

// A layout bigger than this is an error of the layout file, not a page design.
constexpr int kMaxGridSize = 10000;

/// Reads the columns of one row, collecting the first required column that is Null.
class RowReader {
 public:
  // Keeps only a reference to the record, so the record must outlive the reader.
  RowReader(const db::Record& record, const QString& table) : mRecord(record), mTable(table) {}

  // A Null does not stop the reading: the column is remembered and a number is returned anyway.
  // Nothing read this way may be used until missing() has been found empty.
  double required(const char* column) {
    const QString name = QString::fromLatin1(column);
    if (mRecord.isNull(name) && mMissing.isEmpty()) mMissing = mTable + "." + name;
    return mRecord.number(name);
  }
  // A Null leaves the field as it was, so the struct's own default stays in force.
  template <typename T>
  void optional(const char* column, T& field) {
    const QString name = QString::fromLatin1(column);
    if (!mRecord.isNull(name)) field = T(mRecord.number(name));
  }
  void optionalText(const char* column, QString& field) {
    const QString name = QString::fromLatin1(column);
    if (!mRecord.isNull(name)) field = mRecord.text(name);
  }
  QString text(const char* column) const { return mRecord.text(QString::fromLatin1(column)); }
  bool flag(const char* column) { return required(column) != 0; }
  bool isNull(const char* column) const { return mRecord.isNull(QString::fromLatin1(column)); }
  QString missing() const { return mMissing; }

 private:
  const db::Record& mRecord;
  QString mTable;
  QString mMissing;
};

// A Null or blank style becomes "0000"; any other style is passed on untrimmed.
QString sideStyleOf(const RowReader& row) {
  const QString style = row.text("fSideStyle");
  return style.trimmed().isEmpty() ? QStringLiteral("0000") : style;
}

// Shared by cells and boxes. The two font flags are required columns, so callers have to check
// missing() after this call, not before it.
void readText(RowReader& row, ReportText& t) {
  t.fSideStyle = sideStyleOf(row);
  t.fText = row.text("fText");
  row.optional("fTextClip", t.fTextClip);
  row.optional("fTextAngle", t.fTextAngle);
  row.optionalText("fFontName", t.fFontName);
  row.optionalText("fFontSize", t.fFontSize);
  row.optional("fRowSpacing", t.fRowSpacing);
  row.optional("fBrimSpacing", t.fBrimSpacing);
  t.fFontBold = row.flag("fFontBold");
  t.fFontItalic = row.flag("fFontItalic");
}

EngineResult layoutError(const QString& what) {
  return {EngineResult::Failed, QStringLiteral("打印格式数据有错: ") + what};
}

/// Edges found for one direction (columns or rows) while the cells are read.
struct EdgeList {
  std::vector<std::optional<double>> start, extent, end;
  // Index 0 stays unused, and the extra slot at count + 1 lets resolve look at the start after the
  // last index.
  explicit EdgeList(int count) : start(size_t(count) + 2), extent(size_t(count) + 2), end(size_t(count) + 2) {}
  // The first value noted for an edge wins, so the order in which rows are read matters. A merged
  // cell gives no size for its first index, only a start and a far edge: index 2, span 3, from 10,
  // size 30 sets start[2] to 10 and end[4] to 40.
  void note(int index, int span, double from, double size) {
    if (index < 1 || index >= int(start.size())) return;
    if (!start[size_t(index)]) start[size_t(index)] = from;
    if (span <= 1 && !extent[size_t(index)]) extent[size_t(index)] = size;
    const int last = index + qMax(span, 1) - 1;
    if (span > 1 && last < int(end.size()) && !end[size_t(last)]) end[size_t(last)] = from + size;
  }
  /// Start and size of every index 1..count: a size from a single-span cell, else from a merged
  /// cell ending there, else up to the next start; a missing start follows the previous index.
  std::vector<std::pair<double, double>> resolve(int count, double origin) const {
    // With origin 10, a first column of width 20 and nothing noted for the second, column 2 starts
    // at 30. If column 3 is known to start at 45, column 2 gets size 15; with no later start it
    // gets 0.
    std::vector<std::pair<double, double>> out(size_t(count) + 1);
    double next = origin;
    for (int i = 1; i <= count; ++i) {
      const double from = start[size_t(i)].value_or(next);
      double size = 0;
      if (extent[size_t(i)])
        size = *extent[size_t(i)];
      else if (end[size_t(i)])
        size = *end[size_t(i)] - from;
      else if (i + 1 < int(start.size()) && start[size_t(i) + 1])
        size = *start[size_t(i) + 1] - from;
      out[size_t(i)] = {from, size};
      next = from + size;
    }
    return out;
  }
};

/// The header of a tReport row; the first required column found Null, or empty.
QString readHeader(const db::Record& h, ReportHeader& header) {
  RowReader hr(h, QStringLiteral("tReport"));
  header.ID = qint32(hr.required("ID"));
  // Called only to record a Null; the text itself is read separately.
  hr.required("fReportNote");
  header.fReportNote = hr.text("fReportNote");
  header.fLeft = float(hr.required("fLeft"));
  header.fTop = float(hr.required("fTop"));
  header.fHeight = float(hr.required("fHeight"));
  header.fWidth = float(hr.required("fWidth"));
  header.fSideWidth = float(hr.required("fSideWidth"));
  header.fRowS = qint32(hr.required("fRowS"));
  header.fColS = qint32(hr.required("fColS"));
  header.fCLipMode = quint8(hr.required("fCLipMode"));
  header.fMapScale = float(hr.required("fMapScale"));
  hr.optionalText("fDataSource", header.fDataSource);
  hr.optionalText("fDataTable", header.fDataTable);
  hr.optionalText("fPicture", header.fPicture);
  hr.optional("fCaseNumber", header.fCaseNumber);
  return hr.missing();
}

/// Fills the cell of a tReport_Grid row, marks what a merged cell covers and notes the edges for
/// the grid's geometry. Returns what is wrong with the row, or empty.
QString readCell(const db::Record& record, CellGrid& cells, EdgeList& columns, EdgeList& rows) {
  RowReader row(record, QStringLiteral("tReport_Grid"));
  const int col = int(row.required("fCol"));
  const int r = int(row.required("fRow"));
  // The position has to be checked before at() is used, since it comes straight from the database
  // row.
  if (!cells.contains(col, r))
    return QStringLiteral("tReport_Grid ID %1 (%2, %3)").arg(record.text("ID")).arg(col).arg(r);
  ReportCell& cell = cells.at(col, r);
  cell.ID = qint32(row.required("ID"));
  cell.fCellType = quint8(row.required("fCellType"));
  cell.fRowS = qint32(row.required("fRowS"));
  cell.fColS = qint32(row.required("fColS"));
  cell.fLeft = qint32(row.required("fLeft"));
  cell.fTop = qint32(row.required("fTop"));
  cell.fWidth = qint32(row.required("fWidth"));
  cell.fHeight = qint32(row.required("fHeight"));
  cell.fSourceType = quint8(row.required("fSourceType"));
  cell.fTextStyle = quint8(row.required("fTextStyle"));
  row.optionalText("fTag", cell.fTag);
  row.optional("fSideWidth", cell.fSideWidth);
  readText(row, cell);
  // Stops here so that numbers read from Null columns reach neither the edge lists nor the span
  // loops.
  if (!row.missing().isEmpty()) return row.missing();

  const bool merged = cell.fCellType == kMergedCell;
  // Only a merged cell's fColS and fRowS count as a span; for other cells they are ignored and the
  // span is taken as 1.
  columns.note(col, merged ? cell.fColS : 1, cell.fLeft, cell.fWidth);
  rows.note(r, merged ? cell.fRowS : 1, cell.fTop, cell.fHeight);
  if (!merged) return {};
  const int spanCols = cell.fColS, spanRows = cell.fRowS;
  // Checking the far corner keeps the whole span inside the grid: column 3 with span 2 ends at 3 +
  // 2 - 1 = 4.
  if (spanCols < 1 || spanRows < 1 || !cells.contains(col + spanCols - 1, r + spanRows - 1))
    return QStringLiteral("tReport_Grid ID %1 span %2x%3").arg(cell.ID).arg(spanCols).arg(spanRows);
  for (int x = 0; x < spanCols; ++x) {
    for (int y = 0; y < spanRows; ++y) {
      ReportCell& under = cells.at(col + x, r + y);
      under.covered = true;
      if (x == 0 && y == 0) continue;
      // In a covered cell fColS and fRowS hold the position of the merged cell instead of a span.
      // For a merged cell at (2, 3) spanning 2x1, cell (3, 3) gets fColS 2 and fRowS 3. A row read
      // later for that position refills these fields.
      under.fColS = col;
      under.fRowS = r;
    }
  }
  // The loop marked the merged cell itself as well, and it must stay visible.
  cell.covered = false;
  return {};
}

/// The box of a tReport_Case row; the first required column found Null, or empty.
QString readCase(const db::Record& record, ReportCase& box) {
  RowReader row(record, QStringLiteral("tReport_Case"));
  box.ID = qint32(row.required("ID"));
  box.fCaseType = quint8(row.required("fCaseType"));
  box.fLeft = float(row.required("fLeft"));
  box.fTop = float(row.required("fTop"));
  box.fWidth = float(row.required("fWidth"));
  box.fHeight = float(row.required("fHeight"));
  box.fSourceType = qint16(row.required("fSourceType"));
  // Read as text so that a Null is not reported as missing; text that is no whole number gives 0.
  box.fTextStyle = quint8(row.text("fTextStyle").toInt());
  box.fTag = row.text("fTag");
  row.optional("fSideWidth", box.fSideWidth);
  readText(row, box);
  return row.missing();
}

}  // namespace

// The box number is fixed per report ID. Boxes are numbered from 1, so 0 means none, and a new
// report ID gets 0 until it is listed here.
int LetterheadBox(qint32 reportId) {
  switch (reportId) {
    case 2:
    case 9:
      return 3;
    case 7:
    case 8:
    case 14:
    case 15:
      return 2;
    case 16:
    case 17:
    case 20:
      return 1;
    default:
      return 0;
  }
}

// Slot 0 is a placeholder, so that box number k sits at index k.
ReportEngine::ReportEngine() {
  reportCases.resize(1);
}

// Clears only the values and the list range. Texts already bound into the layout stay until it is
// loaded again.
void ReportEngine::clearValues() {
  reportValues.fill(QString());
  extraListValues.clear();
  listBase = 0;
  listCount = 0;
}

// Everything is read into local objects first, so a failure at any row leaves the previously
// loaded layout untouched. NotFound means that the ID has no tReport row; query errors and bad
// data give Failed.
EngineResult ReportEngine::LoadReport(db::Connection& layouts) {
  const QVariantList id{reportId};
  const auto head = layouts.query(QStringLiteral("select * from tReport where ID = ?"), id);
  if (!head) return {EngineResult::Failed, head.error().message};
  if (head.isEmpty()) return {EngineResult::NotFound, {}};
  ReportHeader newHeader;
  QString missing = readHeader(head.at(0), newHeader);
  if (!missing.isEmpty()) return layoutError(missing);
  // Checked before anything is sized from these numbers, so a corrupt header cannot cause a huge
  // or negative allocation.
  if (newHeader.fRowS < 0 || newHeader.fColS < 0 || newHeader.fRowS > kMaxGridSize || newHeader.fColS > kMaxGridSize ||
      newHeader.fCaseNumber < 0 || newHeader.fCaseNumber > kMaxGridSize)
    return layoutError(QStringLiteral("tReport.fRowS/fColS/fCaseNumber"));

  CellGrid cells;
  // The grid has room for twice the declared columns. With fColS 10 a cell in column 15 is stored,
  // but geometry and binding run only over columns 1 to 10.
  cells.reset(2 * newHeader.fColS, newHeader.fRowS);
  EdgeList columns(2 * newHeader.fColS), rows(newHeader.fRowS);
  // The order by ID also decides which cell's edges are noted first.
  const auto grid = layouts.query(QStringLiteral("select * from tReport_Grid where fReportID = ? order by ID"), id);
  if (!grid) return {EngineResult::Failed, grid.error().message};
  for (const db::Record& record : grid) {
    const QString error = readCell(record, cells, columns, rows);
    if (!error.isEmpty()) return layoutError(error);
  }

  const auto boxes = layouts.query(QStringLiteral("select * from tReport_Case where fReportID = ? order by ID"), id);
  if (!boxes) return {EngineResult::Failed, boxes.error().message};
  // Box rows found in the database outrank fCaseNumber, which only sizes the list when there are
  // none. Three rows give a vector of 4, with boxes 1 to 3 in ID order.
  std::vector<ReportCase> cases(size_t(boxes.isEmpty() ? newHeader.fCaseNumber : boxes.rowCount()) + 1);
  for (int n = 0; n < boxes.rowCount(); ++n) {
    missing = readCase(boxes.at(n), cases[size_t(n) + 1]);
    if (!missing.isEmpty()) return layoutError(missing);
  }
  // Keeps the header's count in step with the vector, because later loops run up to fCaseNumber.
  if (!boxes.isEmpty()) newHeader.fCaseNumber = boxes.rowCount();

  GridGeometry newGeometry;
  newGeometry.reset(newHeader.fColS, newHeader.fRowS);
  const auto columnEdges = columns.resolve(newHeader.fColS, newHeader.fLeft);
  for (int c = 1; c <= newHeader.fColS; ++c)
    newGeometry.setColumn(c, columnEdges[size_t(c)].first, columnEdges[size_t(c)].second);
  const auto rowEdges = rows.resolve(newHeader.fRowS, newHeader.fTop);
  for (int r = 1; r <= newHeader.fRowS; ++r)
    newGeometry.setRow(r, rowEdges[size_t(r)].first, rowEdges[size_t(r)].second);

  const db::Record& h = head.at(0);
  // The offsets count only as a pair: if either is Null, both become 0. The second pair, used for
  // continuation pages, starts out equal to the first.
  const bool noOffset = h.isNull(QStringLiteral("forgx")) || h.isNull(QStringLiteral("forgy"));
  offsetX = offsetX2 = noOffset ? 0 : h.number(QStringLiteral("forgx"));
  offsetY = offsetY2 = noOffset ? 0 : h.number(QStringLiteral("forgy"));
  // Nothing below can return an error, so the layout is replaced as a whole.
  header = newHeader;
  reportCells = std::move(cells);
  reportCases = std::move(cases);
  geometry = std::move(newGeometry);
  return {};
}

// Positions count from 1 within a page. With pageOffset 10 and listBase 20, "L3" is list entry 13
// and reads index 33, provided listCount is at least 13. The result parameter is written only on
// failure.
QString ReportEngine::listValue(const QString& code, int pageOffset, int position, EngineResult& result) const {
  // Positions past the end of the list show nothing rather than what an earlier document left.
  if (pageOffset + position > listCount || pageOffset + position < 1) return {};
  const qint64 index = qint64(position) + pageOffset + listBase;
  // Past the value list the list goes on in the extra values; a row never written there is empty.
  if (index >= kValueCount)
    return index - kValueCount < qint64(extraListValues.size()) ? extraListValues[size_t(index - kValueCount)]
                                                                : QString();
  // Entry numbers are at least 1 here, so only a negative listBase can lead to this.
  if (index < 0) {
    result = {EngineResult::Failed, QStringLiteral("打印数据代码超出范围: ") + code};
    return {};
  }
  return reportValues[size_t(index)];
}

// The first pass resolves "V" and "M" codes for good and counts the "L" cells; later passes only
// refresh the "L" cells. Codes must not be looked for again, because a bound value may itself
// begin with one of these letters.
EngineResult ReportEngine::bindCells(bool firstBinding) {
  EngineResult result;
  // Taken before listPerPage grows in the first pass, so it is 0 there. Later, with 12 list cells
  // on page 3, it is 24 and "L1" shows entry 25.
  const int pageOffset = (currentPage - 1) * listPerPage;
  for (int c = 1; c <= header.fColS && result.ok(); ++c) {
    for (int r = 1; r <= header.fRowS && result.ok(); ++r) {
      if (!reportCells.contains(c, r)) continue;
      ReportCell& cell = reportCells.at(c, r);
      if (cell.fSourceType != SourceValueCode) continue;
      if (firstBinding && cell.fText.startsWith(QLatin1Char('L'))) {
        // The text is about to be replaced by a value, so the tag keeps the code for the following
        // pages.
        cell.fTag = cell.fText;
        ++listPerPage;
      } else if (firstBinding && cell.fText.startsWith(QLatin1Char('V'))) {
        const qint64 index = CodeNumber(QStringView(cell.fText).mid(1));
        if (index < 0 || index >= kValueCount)
          return {EngineResult::Failed, QStringLiteral("打印数据代码超出范围: ") + cell.fText};
        cell.fText = reportValues[size_t(index)];
        continue;
      } else if (firstBinding && cell.fText.startsWith(QLatin1Char('M'))) {
        const ComposedText composed = ComposeTemplate(cell.fText, reportValues);
        if (!composed.badCode.isEmpty())
          return {EngineResult::Failed, QStringLiteral("打印数据代码超出范围: ") + composed.badCode};
        cell.fText = composed.text;
        continue;
      }
      if (!cell.fTag.startsWith(QLatin1Char('L'))) continue;
      const qint64 position = CodeNumber(QStringView(cell.fTag).mid(1));
      // The clamp keeps the position in a small range before it is narrowed to int. A failure
      // comes back through result, which ends both loops.
      cell.fText = listValue(cell.fTag, pageOffset, int(qBound<qint64>(-1, position, qint64(kValueCount))), result);
    }
  }
  return result;
}

// The order matters: the first pass counts the list cells, the page count is derived from them,
// and only then can page-number texts be built. Codes in boxes are bound here once, as boxes take
// no list values.
EngineResult ReportEngine::BindReport() {
  listPerPage = 0;
  currentPage = 1;
  pageCount = 0;
  EngineResult result = bindCells(true);
  if (!result.ok()) return result;
  for (int k = 1; k <= header.fCaseNumber && k < int(reportCases.size()); ++k) {
    ReportCase& box = reportCases[size_t(k)];
    if (box.fSourceType != SourceValueCode) continue;
    if (box.fText.startsWith(QLatin1Char('V'))) {
      const qint64 index = CodeNumber(QStringView(box.fText).mid(1));
      if (index < 0 || index >= kValueCount)
        return {EngineResult::Failed, QStringLiteral("打印数据代码超出范围: ") + box.fText};
      box.fText = reportValues[size_t(index)];
    } else if (box.fText.startsWith(QLatin1Char('M'))) {
      const ComposedText composed = ComposeTemplate(box.fText, reportValues);
      if (!composed.badCode.isEmpty())
        return {EngineResult::Failed, QStringLiteral("打印数据代码超出范围: ") + composed.badCode};
      box.fText = composed.text;
    }
  }
  pageCount = 1;
  // Rounds up, so 25 entries at 10 a page give 34 / 10 = 3 pages. A layout without list cells has
  // one page, whatever listCount says.
  if (listPerPage > 0 && listCount > listPerPage) pageCount = (listCount + listPerPage - 1) / listPerPage;
  for (int c = 1; c <= header.fColS; ++c) {
    for (int r = 1; r <= header.fRowS; ++r) {
      if (!reportCells.contains(c, r)) continue;
      ReportCell& cell = reportCells.at(c, r);
      // BindPage overwrites fText with the finished text, so the format has to survive in the tag.
      if (cell.fSourceType == SourcePageNumber) cell.fTag = cell.fText;
    }
  }
  for (int k = 1; k <= header.fCaseNumber && k < int(reportCases.size()); ++k) {
    ReportCase& box = reportCases[size_t(k)];
    if (box.fSourceType == SourcePageNumber) box.fTag = box.fText;
  }
  return BindPage();
}

// Works from the tags that BindReport saved, so BindReport must have run. The caller sets
// currentPage beforehand.
EngineResult ReportEngine::BindPage() {
  EngineResult result = bindCells(false);
  if (!result.ok()) return result;
  for (int c = 1; c <= header.fColS; ++c) {
    for (int r = 1; r <= header.fRowS; ++r) {
      if (!reportCells.contains(c, r)) continue;
      ReportCell& cell = reportCells.at(c, r);
      if (cell.fSourceType == SourcePageNumber) cell.fText = PageNumberText(cell.fTag, currentPage, pageCount);
    }
  }
  for (int k = 1; k <= header.fCaseNumber && k < int(reportCases.size()); ++k) {
    ReportCase& box = reportCases[size_t(k)];
    if (box.fSourceType == SourcePageNumber) box.fText = PageNumberText(box.fTag, currentPage, pageCount);
  }
  return result;
}

// Without a printer the user is told and the stored print size stays as it was.
bool ReportEngine::GetPrintArea(const printing::ProgramPrinter& printer, QWidget* parent) {
  if (printer.printerCount() == 0) {
    ui::information(parent,
                    QStringLiteral("你的 Windows 系统没有安装打印机，因此无法运行打印预览操作，请首先安装打印机。"),
                    QString());
    return false;
  }
  printWidth = printer.scaleWidth();
  printHeight = printer.scaleHeight();
  return true;
}

// Needs the print size from GetPrintArea and a loaded header, and must run again after growRow
// changes the height. A width of 400 plus a left edge of 20 on 200 printable gives floor(2.1) + 1
// = 3 sheets.
void ReportEngine::CountPages() {
  // A layout whose edge falls exactly on a multiple of the printable size counts one sheet more.
  pagesAcross = printWidth > 0 ? int(std::floor((header.fWidth + header.fLeft) / printWidth)) + 1 : 1;
  pagesDown = printHeight > 0 ? int(std::floor((header.fHeight + header.fTop) / printHeight)) + 1 : 1;
}

// The index is absolute, as listValue computes it with listBase included. listCount is not raised
// here, and entries past it are not shown.
void ReportEngine::setListValue(int index, const QString& text) {
  if (index < 0) return;
  if (index < kValueCount) {
    reportValues[size_t(index)] = text;
    return;
  }
  const size_t extra = size_t(index - kValueCount);
  // Index 505 goes to extra slot 4, and slots skipped on the way are empty strings.
  if (extra >= extraListValues.size()) extraListValues.resize(extra + 1);
  extraListValues[extra] = text;
}

// Makes a row taller and moves everything below it down by the same whole number. Amounts that
// round to 0 or less change nothing, so a row never shrinks here.
void ReportEngine::growRow(int row, double extra) {
  const qint32 grow = qint32(std::lround(extra));
  if (grow <= 0 || row < 1 || row > header.fRowS) return;
  // Taken before the geometry changes, because the boxes are compared with the old lower edge.
  const double bottom = geometry.top(row) + geometry.height(row);
  for (int r = 1; r <= header.fRowS; ++r) {
    if (r == row) geometry.setRow(r, geometry.top(r), geometry.height(r) + grow);
    if (r > row) geometry.setRow(r, geometry.top(r) + grow, geometry.height(r));
  }
  for (int c = 1; c <= header.fColS; ++c) {
    for (int r = 1; r <= header.fRowS; ++r) {
      if (!reportCells.contains(c, r)) continue;
      ReportCell& cell = reportCells.at(c, r);
      // A merged cell starting above the row grows too if its span reaches it: from row 2 with
      // fRowS 3 it ends in row 4, so growing row 3 stretches it. A covered cell counts as one row,
      // since its fRowS may hold a position.
      const int lastRow = cell.fCellType == kMergedCell && !cell.covered ? r + cell.fRowS - 1 : r;
      if (r > row)
        cell.fTop += grow;
      else if (lastRow >= row)
        cell.fHeight += grow;
    }
  }
  // Boxes that start above the old lower edge stay where they are, even if they overlap the row.
  for (ReportCase& box : reportCases)
    if (box.fTop >= bottom) box.fTop += float(grow);
  header.fHeight += float(grow);
}

// Cells, boxes, geometry and the continuation offsets are left alone.
void ReportEngine::resetHeader() {
  header = ReportHeader();
  offsetX = 0;
  offsetY = 0;
}

// Must be called for page 1 as well, since that brings the parts back after a later page hid them.
void ReportEngine::showContinuationParts(int page) {
  if (!hasContinuationPages()) return;
  const bool hide = page >= 2;
  for (int k : {3, 6})
    if (k < int(reportCases.size())) reportCases[size_t(k)].hidden = hide;
  const int row = header.fRowS - 2;
  // The covered flag doubles as a hide switch here; with 20 rows this is cell (2, 18). Page 1
  // clears the flag, so the cell must not lie under a merged one.
  if (reportCells.contains(2, row)) reportCells.at(2, row).covered = hide;
}

QPointF ReportEngine::offsetsForPage(int page) const {
  // Continuation pages are shifted 150 to the left of offsetX2: a loaded offset of 10 gives -140.
  if (hasContinuationPages() && page >= 2) return {offsetX2 - 150, offsetY2};
  return {offsetX, offsetY};
}

}  // namespace report
