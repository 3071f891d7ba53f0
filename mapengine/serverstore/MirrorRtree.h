#pragma once
// The R-tree of a layer in the copy on the clerk's machine built at once from all its boxes: the
// boxes sorted into full nodes (sort-tile-recursive) and the nodes inserted by SQLite straight into
// the R-tree module's own three tables (its nodes, the map of nodes to their parents and of rows to
// their leaves), instead of one insert per box through the module (each a descent and now and then a
// split). The tree is an ordinary SQLite R-tree afterwards: later inserts and deletes go through the
// module. As GDAL's GeoPackage driver fills a new table's R-tree.

#include "mapengine/MapTypes.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

struct sqlite3;

namespace mapengine {

/// A box as the R-tree keeps it: a row's id or a child node's number, and the box in 32-bit floats
/// (minX, maxX, minY, maxY).
struct RtreeCell {
  qint64 id = 0;
  float box[4] = {0, 0, 0, 0};
};

/// The buffers of a radix sort of items of T, kept from one sort to the next: fresh memory costs more
/// than the sort's own passes.
template <typename T>
struct RadixBuffers {
  std::vector<quint64> keys, movedKeys;
  std::vector<T> moved;
};

/// The boxes of one layer gathered for its R-tree as its rows come: kept as the R-tree keeps them and
/// sorted in runs as they come (while the rows' reader waits for the server), so that the build at the
/// end merges the runs instead of sorting every box. The memory the build writes grows with the boxes,
/// so that the system's fresh pages (costly on a virtual machine) are had before the build.
class RtreeBoxes {
 public:
  /// Adds a row's box (not empty), in the layer's coordinates.
  void add(qint64 id, const MapRect& box);
  size_t size() const { return mCells.size(); }

 private:
  friend bool fillEmptyRtree(sqlite3* db, const QString& rtree, RtreeBoxes& boxes);
  void sortRun();
  size_t runSize(size_t run) const;
  void mergeLastRuns();
  /// The runs merged into one, sorted by x as one stable sort of all the boxes would sort them.
  void mergeRuns();

  std::vector<RtreeCell> mCells;                 // each cell's id: the row's place in mRows
  std::vector<RtreeCell> mMerged;                // as many cells: the runs merged into them
  std::vector<std::pair<qint64, qint64>> mRows;  // the rows' ids as they came, each with its leaf once built
  std::vector<size_t> mRunEnds;
  size_t mSorted = 0;  // the cells before it are in sorted runs
  bool mAscending = true;
  RadixBuffers<RtreeCell> mSortBuffers;
};

/// Fills the R-tree named rtree (the plain name of a 2-D "rtree" table of db, just made and still
/// empty) with the boxes, leaving them empty. Inside the caller's transaction; false when a write fails
/// (the caller then rolls back or makes the copy anew). No boxes: the tree stays empty.
bool fillEmptyRtree(sqlite3* db, const QString& rtree, RtreeBoxes& boxes);

}  // namespace mapengine
