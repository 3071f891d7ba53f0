/*
 * Cuts the grid into bands by walking its rows and then its columns with the same routine.
 * BuildSheetBands supplies the geometry and cell extents through lambdas, and cut records where
 * each band starts and which cells reach past the sheet's edge.
 */
#include "veltrane/printing/SheetBands.h"

#include "veltrane/printing/ReportEngine.h"

namespace report {

namespace {

/// One direction of the cut. position(i) and size(i) give grid line i's start and size; cellSize
/// gives a cell's own extent in this direction at (index, other).
template <typename Position, typename Size, typename CellExtent>
BandList cut(bool cutting, int count, int otherCount, double sheet, Position position, Size size,
             CellExtent cellExtent) {
  BandList list;
  list.entries.resize(2);
  // Band 1 starts at index 1 with origin 0 and exists even when nothing is cut, so it then spans
  // the whole grid.
  list.entries[1].firstIndex = 1;
  if (cutting && count >= 1 && sheet > 0) {
    double pos = position(1);
    int b = 1;
    for (int i = 1; i <= count; ++i) {
      const double h = size(i);
      // With a sheet of 100 and rows of 40, rows 1 and 2 end at 40 and 80; row 3 would end at 120,
      // so it opens band 2.
      if (!(b * sheet > pos + h)) {
        ++b;
        SheetBand band;
        band.origin = position(i);
        band.firstIndex = i;
        list.entries.push_back(band);
        // pos jumps to the new sheet's start, counting the unused strip as filled: in that example
        // row 3 runs from 100 to 140, while origin keeps its true top of 80.
        pos = (b - 1) * sheet;
      }
      for (int j = 0; j <= otherCount; ++j) {
        const std::optional<double> extent = cellExtent(i, j);
        // Tested before pos advances, because a merged cell's extent is measured from the start of
        // its first row or column.
        if (extent && pos + *extent >= b * sheet) list.entries[size_t(b)].carried.push_back({i, j});
      }
      pos += h;
    }
  }
  SheetBand end;
  end.firstIndex = count + 1;
  list.entries.push_back(end);
  return list;
}

}  // namespace

SheetBands BuildSheetBands(const ReportEngine& engine, double pageWidth, double pageHeight) {
  const ReportHeader& h = engine.header;
  const GridGeometry& g = engine.geometry;
  const CellGrid& cells = engine.reportCells;
  auto extent = [&cells](int column, int row, bool vertical) -> std::optional<double> {
    // Covered cells report no extent, so they are never carried.
    if (!cells.contains(column, row) || cells.at(column, row).covered) return std::nullopt;
    const ReportCell& cell = cells.at(column, row);
    return vertical ? cell.fHeight : cell.fWidth;
  };
  SheetBands bands;
  bands.rows = cut(
      h.fCLipMode == 0 || h.fCLipMode == 1, h.fRowS, h.fColS, pageHeight, [&g](int r) { return g.top(r); },
      [&g](int r) { return g.height(r); }, [&extent](int r, int c) { return extent(c, r, true); });
  bands.columns = cut(
      h.fCLipMode == 0 || h.fCLipMode == 2, h.fColS, h.fRowS, pageWidth, [&g](int c) { return g.left(c); },
      [&g](int c) { return g.width(c); }, [&extent](int c, int r) { return extent(c, r, false); });
  // Carried cells are kept as (column, row) whichever direction carried them.
  for (SheetBand& band : bands.rows.entries)
    for (QPoint& p : band.carried) p = QPoint(p.y(), p.x());
  return bands;
}

}  // namespace report
