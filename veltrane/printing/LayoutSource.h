#pragma once
// The text sources of the report layouts: one UTF-8 file per layout (resources/layouts/*.layout),
// from which the build generates the layout database Pellucor.mdb. The format is described in
// resources/layouts/README.md; in short:
//
//   [layout]                      header: id, name, origin, columns, rows, clip, offset, size, cases
//   [cell defaults]               attributes every grid cell starts with, one "key = value" a line
//   [box defaults]                the same for text boxes
//   [cells]                       "column row attributes | text", ranges "2-4" allowed
//   [boxes]                       "left top width height attributes | text", numbered in file order
//
// Every grid cell is written to the database, listed or not, so the grid's borders come from the
// defaults; a merged cell ("span=2x3") covers the cells of its span.

#include "veltrane/printing/ReportLayout.h"

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace report {

/// A grid cell as it goes into tReport_Grid.
struct LayoutCellRow {
  qint32 fCol = 0;
  qint32 fRow = 0;
  ReportCell cell;
};

struct LayoutSource {
  QString fileName;
  ReportHeader header;
  std::optional<QPointF> offset;  // forgx, forgy (mm); absent: both Null
  std::vector<LayoutCellRow> cells;
  std::vector<ReportCase> cases;
};

struct LayoutSourceResult {
  std::vector<LayoutSource> layouts;
  QString error;  // "file:line: what"; empty on success
  bool ok() const { return error.isEmpty(); }
};

/// Parses one layout text; fileName only names it in errors.
LayoutSourceResult ParseLayoutSource(const QString& text, const QString& fileName);

/// Reads every *.layout file of a folder, in name order, and checks that no two share an id or a
/// name. A missing or empty folder gives no layouts.
LayoutSourceResult ReadLayoutFolder(const QString& folder);

}  // namespace report
