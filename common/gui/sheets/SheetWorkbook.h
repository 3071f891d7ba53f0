#pragma once
// The spreadsheet export of a statistics sheet: the title, header and body grids written one below
// the other into one worksheet of an .xlsx workbook, with their merged cells, fonts, alignments,
// frames, column widths and row heights.

#include "common/gui/sheets/SheetGrid.h"

#include <QString>

namespace sheets {

/// A spreadsheet range address in lower-case A1 form, rows and columns from 1: (1, 1, 3, 27) gives
/// "a1:aa3"; a last column of 0 gives the first corner alone ("a1"). Columns up to 702 ("zz").
QString Excel_Range(int firstRow, int firstCol, int lastRow, int lastCol);

/// Writes the workbook at `path` (replacing a file there only once it is complete). False, with
/// `error` saying why, when it could not be written; an existing file is then left as it was.
bool Flex_To_Excel(const QString& path, const SheetGrid& head, const SheetGrid& title, const SheetGrid& body,
                   const QString& sheetName, QString* error);

}  // namespace sheets
