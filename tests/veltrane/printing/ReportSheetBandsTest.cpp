// Cutting a page into sheets: bands of whole rows down and whole columns across, the strict edge
// rule, cells carried to the next band, and the clip modes.
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/SheetBands.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

/// An engine holding a plain grid of the given column widths and row heights, from (0, 0).
ReportEngine grid(const std::vector<double>& widths, const std::vector<double>& heights, int clip = 0) {
  ReportEngine e;
  e.header.fColS = int(widths.size());
  e.header.fRowS = int(heights.size());
  e.header.fCLipMode = quint8(clip);
  e.reportCells.reset(2 * e.header.fColS, e.header.fRowS);
  e.geometry.reset(e.header.fColS, e.header.fRowS);
  double left = 0;
  for (int c = 1; c <= e.header.fColS; ++c) {
    e.geometry.setColumn(c, left, widths[size_t(c - 1)]);
    left += widths[size_t(c - 1)];
  }
  double top = 0;
  for (int r = 1; r <= e.header.fRowS; ++r) {
    e.geometry.setRow(r, top, heights[size_t(r - 1)]);
    top += heights[size_t(r - 1)];
  }
  for (int c = 1; c <= e.header.fColS; ++c) {
    for (int r = 1; r <= e.header.fRowS; ++r) {
      ReportCell& cell = e.reportCells.at(c, r);
      cell.fWidth = qint32(widths[size_t(c - 1)]);
      cell.fHeight = qint32(heights[size_t(r - 1)]);
    }
  }
  return e;
}

std::vector<int> firstRows(const BandList& bands) {
  std::vector<int> first;
  for (int b = 1; b <= bands.count() + 1; ++b) first.push_back(bands[b].firstIndex);
  return first;
}

}  // namespace

TEST(ReportSheetBands, RowsOpenBandsByTheStrictEdgeRule) {
  const struct {
    const char* what;
    std::vector<double> heights;
    std::vector<int> first;  // first row of each band, then the end mark
  } cases[] = {
      {"fits", {300, 300, 300}, {1, 4}},
      {"bottom exactly on the edge opens the next sheet", {500, 500, 300}, {1, 2, 4}},
      {"a row that opens a sheet counts whole on it", {700, 600, 300, 300}, {1, 2, 4, 5}},
  };
  for (const auto& c : cases) {
    const ReportEngine e = grid({1000}, c.heights);
    const SheetBands bands = BuildSheetBands(e, 5000, 1000);
    EXPECT_EQ(firstRows(bands.rows), c.first) << c.what;
    EXPECT_EQ(bands.columns.count(), 1) << c.what;
  }
  const ReportEngine e = grid({1000}, {700, 600, 300, 300});
  const SheetBands bands = BuildSheetBands(e, 5000, 1000);
  EXPECT_DOUBLE_EQ(bands.rows[1].origin, 0);  // the first sheet keeps the layout's own top
  EXPECT_DOUBLE_EQ(bands.rows[2].origin, 700);
  EXPECT_DOUBLE_EQ(bands.rows[3].origin, 1600);
}

TEST(ReportSheetBands, AMergedCellOverTheEdgeIsCarriedToTheNextBand) {
  // Rows 5 to 8 merged in column 1; row 7 opens the second sheet.
  ReportEngine e = grid({1000, 1000}, std::vector<double>(10, 300));
  ReportCell& merged = e.reportCells.at(1, 5);
  merged.fCellType = kMergedCell;
  merged.fRowS = 4;
  merged.fHeight = 1200;
  for (int r = 6; r <= 8; ++r) e.reportCells.at(1, r).covered = true;
  const SheetBands bands = BuildSheetBands(e, 5000, 1900);
  ASSERT_EQ(bands.rows[2].firstIndex, 7);
  ASSERT_EQ(bands.rows[1].carried.size(), 1u);
  EXPECT_EQ(bands.rows[1].carried.front(), QPoint(1, 5));  // (column, row)
  // On the second sheet it is drawn shifted up by rows 5 and 6: row 5's top minus the band's origin.
  EXPECT_DOUBLE_EQ(e.geometry.top(5) - bands.rows[2].origin, -600);
}

TEST(ReportSheetBands, ClipModesChooseTheDirectionsThatAreCut) {
  const ReportEngine wideAndTall = grid({3000, 3000, 3000}, {800, 800, 800});
  const struct {
    int clip;
    int rowBands;
    int columnBands;
  } cases[] = {{0, 3, 2}, {1, 3, 1}, {2, 1, 2}, {3, 1, 1}};
  for (const auto& c : cases) {
    ReportEngine e = wideAndTall;
    e.header.fCLipMode = quint8(c.clip);
    const SheetBands bands = BuildSheetBands(e, 6500, 1000);
    EXPECT_EQ(bands.rows.count(), c.rowBands) << c.clip;
    EXPECT_EQ(bands.columns.count(), c.columnBands) << c.clip;
    EXPECT_EQ(bands.rows[bands.rows.count() + 1].firstIndex, 4) << c.clip;
    EXPECT_EQ(bands.columns[bands.columns.count() + 1].firstIndex, 4) << c.clip;
  }
}

TEST(ReportSheetBands, CountPagesAddsASheetAtAnExactEdge) {
  ReportEngine e;
  e.printWidth = 11500;
  e.printHeight = 16000;
  e.header.fLeft = 500;
  e.header.fWidth = 11000;
  e.header.fHeight = 15000;
  e.CountPages();
  EXPECT_EQ(e.pagesAcross, 2);
  EXPECT_EQ(e.pagesDown, 1);
}
