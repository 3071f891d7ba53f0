#pragma once
// The report engine: the one layout held in memory (loaded from the layout database by its number),
// the value list bound into it, its pages and the printable area it is printed on. The document
// print routines fill the value list, load and bind; the preview window draws and prints from here.

#include "veltrane/printing/ReportBinding.h"
#include "veltrane/printing/ReportLayout.h"

#include <QPointF>
#include <QString>
#include <vector>

class QWidget;

namespace db {
class Connection;
}
namespace printing {
class ProgramPrinter;
}

namespace report {

/// 1 mm of a print offset in twips.
constexpr double kTwipsPerMm = 56.7;

/// The outcome of LoadReport and of the binding.
struct EngineResult {
  enum Status { Done, NotFound, Failed };
  Status status = Done;
  QString message;  // what went wrong, for the user
  bool ok() const { return status == Done; }
};

/// The letterhead (文头) box of the letter layouts (box 3 of layouts 2 and 9, box 2 of 7, 8, 14 and
/// 15, box 1 of 16, 17 and 20), printed only when asked for; 0 for every other layout.
int LetterheadBox(qint32 reportId);

class ReportEngine {
 public:
  ReportEngine();

  // Set by the document print routines before loading and binding.
  qint32 reportId = 0;     // the tReport.ID to load
  ValueList reportValues;  // the values the layout's codes read
  int listBase = 0;        // the index in front of the first list value
  int listCount = 0;       // the number of list values
  int remarkLines = 0;     // remark lines at the foot of the licence copy's table
  /// A list longer than the value list goes on here: list index 501 + k is extraListValues[k]. Only
  /// list cells ("L" codes) reach these; "V" and "M" codes stay within 0 to 500.
  std::vector<QString> extraListValues;

  // The loaded layout.
  ReportHeader header;
  CellGrid reportCells;                 // the layout's cells
  std::vector<ReportCase> reportCases;  // the layout's texts, index 0 stays empty
  GridGeometry geometry;                // derived from the cells when the layout loads
  double offsetX = 0;                   // print offset (with offsetY), mm; +x right, +y up
  double offsetY = 0;
  double offsetX2 = 0;  // offset (with offsetY2) of the licence copy's continuation pages
  double offsetY2 = 0;

  // Pages of the bound layout and the printable area.
  int listPerPage = 0;  // list cells of the layout
  int pageCount = 0;
  int currentPage = 0;    // from 1
  double printWidth = 0;  // printable area of one sheet (with printHeight), twips
  double printHeight = 0;
  int pagesAcross = 0;  // sheets the layout needs (with pagesDown)
  int pagesDown = 0;

  bool printHeading = false;  // print the letterhead box (set by the print options)

  /// Empties the value list (with its extra list values) and the list window, for a document's fill
  /// to start from.
  void clearValues();

  /// LoadReport: reads layout reportId from the layout database (tReport, tReport_Grid and
  /// tReport_Case in ascending ID, boxes numbered from 1 in that order). NotFound leaves the state as
  /// it was; Failed (a required column Null, a cell or a merged span outside the grid, a database
  /// error) too, with the reason. Boxes are read also when the layout has no cells.
  EngineResult LoadReport(db::Connection& layouts);

  /// BindReport: binds the value list into the loaded layout's codes, counts the list cells and the
  /// pages (at least 1) and shows page 1. Fails on a code whose index lies outside 0 to 500; every
  /// print loads afresh before it binds.
  EngineResult BindReport();
  /// BindPage: binds the list cells and the page numbers again for currentPage. List positions past
  /// listCount bind as empty texts; list indices past 500 read extraListValues.
  EngineResult BindPage();

  /// GetPrintArea: false with the no-printer message when no printer is installed; otherwise takes
  /// the printer's printable area into printWidth and printHeight.
  bool GetPrintArea(const printing::ProgramPrinter& printer, QWidget* parent);
  /// CountPages: the sheets across and down the loaded layout needs on the printable area.
  void CountPages();

  /// Sets list value index: within 0 to 500 in reportValues, past it in extraListValues (grown as
  /// needed). A negative index is ignored.
  void setListValue(int index, const QString& text);

  /// Makes grid row `row` of the loaded layout extra twips taller (nothing for extra ≤ 0 or a row
  /// outside the grid): its cells and the merged cells reaching into it grow, the rows, cells and
  /// boxes below it move down and the layout's height grows with them.
  void growRow(int row, double extra);

  /// The preview's closing: the header, the grid sizes, the box count and the first offset pair are
  /// cleared (the cells and boxes themselves stay until the next load).
  void resetHeader();

  /// Layouts 12 and 18, the licence copy, have continuation pages from page 2 on.
  bool hasContinuationPages() const { return reportId == 12 || reportId == 18; }
  /// For a continuation layout: hides (page 2 on) or shows (page 1) the texts of boxes 3 and 6 and
  /// the cell (2, fRowS − 2). Nothing for other layouts.
  void showContinuationParts(int page);
  /// The offset in force on a page, mm: on continuation pages (offsetX2 − 150, offsetY2), otherwise
  /// (offsetX, offsetY).
  QPointF offsetsForPage(int page) const;

 private:
  EngineResult bindCells(bool firstBinding);
  QString listValue(const QString& code, int pageOffset, int position, EngineResult& result) const;
};

}  // namespace report
