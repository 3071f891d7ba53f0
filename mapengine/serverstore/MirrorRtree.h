#pragma once
// The R-tree of a layer in the copy on the clerk's machine built at once from all its boxes: the
// boxes sorted into full nodes (sort-tile-recursive) and the nodes written straight into the R-tree
// module's own tables, instead of one insert per box (each a descent and now and then a split). The
// tree is an ordinary SQLite R-tree afterwards: later inserts and deletes go through the module.

#include "mapengine/MapTypes.h"

#include <QString>

#include <vector>

struct sqlite3;

namespace mapengine {

/// One row's box in the R-tree, in the layer's coordinates (kept as 32-bit floats rounded outwards, as
/// the R-tree's own inserts keep them).
struct MirrorBox {
  qint64 id = 0;
  MapRect box;
};

/// Fills the R-tree named rtree (the plain name of a 2-D "rtree" table of db, just made and still
/// empty) with the boxes (none empty), reordering them and leaving the vector empty. Inside the
/// caller's transaction; false when a write fails (the caller then rolls back or makes the copy
/// anew). No boxes: the tree stays empty.
bool fillEmptyRtree(sqlite3* db, const QString& rtree, std::vector<MirrorBox>& boxes);

}  // namespace mapengine
