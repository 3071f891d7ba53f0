/*
 * Finds the boxes that meet a query rectangle by means of a uniform grid over the extent of the
 * finite boxes. The constructor enters each box's index in every cell the box touches; collect
 * visits the cells under the rectangle, tests the boxes listed there and reports each match once.
 * Both use column and row to pick cells, so a box and a rectangle that overlap share at least one.
 */
#include "mapengine/EnvelopeGrid.h"

#include <algorithm>
#include <cmath>

namespace mapengine {

namespace {

constexpr double kEntriesPerCell = 4;
constexpr int kMostCellsPerSide = 4096;

}  // namespace

EnvelopeGrid::EnvelopeGrid(std::vector<Entry> entries) : mEntries(std::move(entries)) {
  MapRect extent;
  for (const auto& [oid, box] : mEntries) {
    if (!std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY) || !std::isfinite(box.maxY))
      continue;
    extent.include(MapPoint{box.minX, box.minY});
    extent.include(MapPoint{box.maxX, box.maxY});
  }
  // Aims at four entries a cell, as if each box lay in just one: 1600 entries give sqrt(400) = 20
  // cells a side.
  const int side = std::clamp(int(std::sqrt(double(mEntries.size()) / kEntriesPerCell)), 1, kMostCellsPerSide);
  if (!extent.empty) {
    mOriginX = extent.minX;
    mOriginY = extent.minY;
    mColumns = extent.width() > 0 ? side : 1;
    mRows = extent.height() > 0 ? side : 1;
    mCellsPerUnitX = extent.width() > 0 ? mColumns / extent.width() : 0;
    mCellsPerUnitY = extent.height() > 0 ? mRows / extent.height() : 0;
  }
  // Counted first, then filled: two flat arrays instead of a list per cell.
  const size_t cells = size_t(mColumns) * size_t(mRows);
  std::vector<uint32_t> counts(cells + 1, 0);
  const auto eachCell = [this](const MapRect& box, auto visit) {
    const int lastColumn = column(box.maxX), lastRow = row(box.maxY);
    for (int r = row(box.minY); r <= lastRow; ++r)
      for (int c = column(box.minX); c <= lastColumn; ++c) visit(size_t(r) * size_t(mColumns) + size_t(c));
  };
  for (const auto& [oid, box] : mEntries) eachCell(box, [&](size_t cell) { ++counts[cell + 1]; });
  for (size_t cell = 0; cell < cells; ++cell) counts[cell + 1] += counts[cell];
  // Cell counts 2, 0, 1 have become starts 0, 2, 2, 3. The starts are copied first because the
  // fill below advances counts as write positions.
  mCellStart = counts;
  mItems.resize(counts.back());
  for (uint32_t index = 0; index < mEntries.size(); ++index)
    eachCell(mEntries[index].second, [&](size_t cell) { mItems[counts[cell]++] = index; });
}

int EnvelopeGrid::column(double x) const {
  const double at = (x - mOriginX) * mCellsPerUnitX;
  // Values outside the extent fall into the border columns, NaN into column 0. The inner min
  // bounds a huge value before the cast to int; the outer one puts the far edge, which comes out
  // as mColumns, into the last column.
  return at > 0 ? std::min(int(std::min(at, double(mColumns))), mColumns - 1) : 0;
}

int EnvelopeGrid::row(double y) const {
  const double at = (y - mOriginY) * mCellsPerUnitY;
  return at > 0 ? std::min(int(std::min(at, double(mRows))), mRows - 1) : 0;
}

void EnvelopeGrid::collect(const MapRect& rect, std::vector<uint32_t>& out) const {
  if (rect.empty || mEntries.empty()) return;
  const int firstColumn = column(rect.minX), lastColumn = column(rect.maxX);
  const int firstRow = row(rect.minY), lastRow = row(rect.maxY);
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const size_t cell = size_t(r) * size_t(mColumns) + size_t(c);
      for (uint32_t i = mCellStart[cell]; i < mCellStart[cell + 1]; ++i) {
        const MapRect& box = mEntries[mItems[i]].second;
        // Sharing a cell does not yet mean overlapping. Touching edges count as a match, and a NaN
        // bound fails the test.
        if (!(box.minX <= rect.maxX && box.maxX >= rect.minX && box.minY <= rect.maxY && box.maxY >= rect.minY))
          continue;
        // Reported once: in the cell that holds the corner where the two first overlap.
        if (column(std::max(box.minX, rect.minX)) == c && row(std::max(box.minY, rect.minY)) == r)
          out.push_back(mItems[i]);
      }
    }
  }
}

}  // namespace mapengine
