#pragma once
// A layer's R-tree envelopes held in memory on a uniform grid: each envelope is listed in every cell
// it covers, and a rectangle's question visits the cells it covers and reports each envelope once
// (in the cell where the envelope and the rectangle first meet). It answers as the R-tree does: an
// envelope meets a rectangle when minX <= rect.maxX, maxX >= rect.minX, minY <= rect.maxY and
// maxY >= rect.minY, compared on the very values the R-tree holds.

#include "mapengine/MapTypes.h"

#include <QtGlobal>
#include <cstdint>
#include <utility>
#include <vector>

namespace mapengine {

class EnvelopeGrid {
 public:
  using Entry = std::pair<qint64, MapRect>;

  /// Lays the envelopes out; they keep their places (what collect gives are their indices).
  explicit EnvelopeGrid(std::vector<Entry> entries);

  /// Appends to out the indices of the envelopes that meet the rectangle (out is not cleared).
  void collect(const MapRect& rect, std::vector<uint32_t>& out) const;
  const Entry& entry(uint32_t index) const { return mEntries[index]; }
  size_t size() const { return mEntries.size(); }

 private:
  int column(double x) const;
  int row(double y) const;

  std::vector<Entry> mEntries;
  std::vector<uint32_t> mCellStart;  // per cell (row-major) its first index into mItems; one more at the end
  std::vector<uint32_t> mItems;      // indices into mEntries, cell by cell
  double mOriginX = 0;
  double mOriginY = 0;
  double mCellsPerUnitX = 0;
  double mCellsPerUnitY = 0;
  int mColumns = 1;
  int mRows = 1;
};

}  // namespace mapengine
