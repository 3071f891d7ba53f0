#pragma once
// The comma-separated text output of a result grid (Put_Text): one line per ticked record (every
// record when none is ticked), a blank and then the cell texts joined by "," without quotes; GBK with
// CR LF, written whole or not at all.

#include "common/core/text/TextFile.h"
#include "veltrane/query/ResultTable.h"

namespace query {

/// The lines: columns 1 to Cols−2, and the last column too when withLastColumn (the query screen's
/// tables outside the registration tables). Hidden columns are written like the others.
QStringList textLines(const ResultTable& table, bool withLastColumn);

/// Put_Text: writes the lines to path (replacing it atomically).
TextFile::Result Put_Text(const ResultTable& table, const QString& path, bool withLastColumn);

}  // namespace query
