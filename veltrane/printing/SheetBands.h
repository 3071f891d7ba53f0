#pragma once
// How a bound page larger than the printable area is cut into sheets: bands of whole grid rows
// down and bands of whole grid columns across. A sheet is one band of rows by one band of columns.

#include <QPoint>
#include <optional>
#include <vector>

namespace report {

class ReportEngine;

struct SheetBand {
  double origin = 0;   // twips: the band's first row top (first column left), subtracted on its sheets
  int firstIndex = 0;  // the band's first grid row (column); it ends before the next band's
  /// Cells that start in this band and run past its far edge, as (column, row); they are drawn again
  /// on the sheets of the next band.
  std::vector<QPoint> carried;
};

/// Entry 0 stays empty; entries 1..count() are the bands, entry count() + 1 holds only the end mark
/// (firstIndex = fRowS + 1, or fColS + 1).
struct BandList {
  std::vector<SheetBand> entries;
  int count() const { return int(entries.size()) - 2; }
  const SheetBand& operator[](int i) const { return entries.at(size_t(i)); }
};

struct SheetBands {
  BandList rows;
  BandList columns;
};

/// The bands of the engine's loaded layout on sheets of pageWidth × pageHeight twips. Rows are cut
/// when fCLipMode is 0 or 1, columns when it is 0 or 2; otherwise one band holds them all. A row
/// (column) whose far edge falls exactly on the sheet's edge opens the next band.
SheetBands BuildSheetBands(const ReportEngine& engine, double pageWidth, double pageHeight);

}  // namespace report
