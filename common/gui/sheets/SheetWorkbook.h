#pragma once
// The spreadsheet export of a statistics sheet: the title, header and body grids written one below
// the other into one worksheet of an .xlsx workbook, with their merged cells, fonts, alignments,
// frames, column widths and row heights.

#include "common/core/files/XlsxSheetWriter.h"
#include "common/gui/sheets/SheetGrid.h"

#include <QString>
#include <QVector>
#include <functional>

namespace sheets {

/// A spreadsheet range address in lower-case A1 form, rows and columns from 1: (1, 1, 3, 27) gives
/// "a1:aa3"; a last column of 0 gives the first corner alone ("a1"). Columns up to 702 ("zz").
QString Excel_Range(int firstRow, int firstCol, int lastRow, int lastCol);

/// Writes the workbook of a statistics sheet at `path` (replacing a file there only once it is
/// complete), set up to print on `page`, with the one-line texts of the body shrunk into their
/// cells as the sheet shows them. False, with `error` saying why, when it could not be written; an
/// existing file is then left as it was.
bool Flex_To_Excel(const QString& path, const SheetGrid& head, const SheetGrid& title, const SheetGrid& body,
                   const QString& sheetName, const xlsx::XlsxSheetWriter::PageSetup& page, QString* error);

/// Where the workbooks of the printouts differ.
struct WorkbookOptions {
  /// A header cell joined along its row also takes the equal texts below it (the statistics); false
  /// joins down only a cell that joined nothing along its row.
  bool headJoinsDownAfterAcross = true;
  /// A body cell not joined along its row whose text opens with this many blanks is written empty
  /// (0: none is).
  int blankLead = 0;
  /// The worksheet columns (from 0) whose cells take the text number format "@"; empty: all. In the
  /// other columns a text that reads as a number is written as that number.
  QVector<bool> textColumns;
  /// A body text without a line break is shrunk to fit its cell instead of wrapped in it (a wrapped
  /// text would be cut by the fixed row height).
  bool shrinkSingleLines = false;
  /// The sheet's paper, orientation and fit.
  xlsx::XlsxSheetWriter::PageSetup page;
  /// The header's rows print at the top of every page, as every page of the printout repeats them.
  bool repeatHead = false;
  /// Called with the body rows written so far and the body rows in all, once before the first body
  /// and after each body.
  std::function<void(int done, int total)> progress;
};

/// The title, the header once and every body one below the other (the column widths of the last
/// body stand), laid over the first body's columns; otherwise as Flex_To_Excel.
bool Grids_To_Excel(const QString& path, const SheetGrid& title, const SheetGrid& head,
                    const QVector<SheetGrid>& bodies, const QString& sheetName, const WorkbookOptions& options,
                    QString* error);

}  // namespace sheets
