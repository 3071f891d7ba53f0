#pragma once
// The text export of a statistics sheet: the body grid, one line a row.

#include "common/core/text/TextFile.h"
#include "common/gui/sheets/SheetGrid.h"

namespace statistics {

// The grid and printing primitives of the shared sheet engine.
using namespace sheets;

/// The lines of the text export: for each body row a blank, then the row's cell texts joined by ","
/// (a carriage return inside a text becomes a blank; nothing else is changed or quoted).
QStringList sheetTextLines(const SheetGrid& body);

/// Writes those lines to `path` in GBK with CR LF line ends, replacing the file only when the whole
/// text was written.
TextFile::Result Put_Text(const QString& path, const SheetGrid& body);

}  // namespace statistics
