#pragma once
// The R-tree of a layer in the copy on the clerk's machine built at once from all its boxes: the
// boxes sorted into full nodes (sort-tile-recursive) and the nodes written straight into the R-tree
// module's own tables (by SQLite, or as pages of a fresh file: MirrorFile.h), instead of one insert
// per box (each a descent and now and then a split). The tree is an ordinary SQLite R-tree
// afterwards: later inserts and deletes go through the module.

#include "mapengine/MapTypes.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

struct sqlite3;

namespace mapengine {

/// One row's box in the R-tree, in the layer's coordinates (kept as 32-bit floats rounded outwards, as
/// the R-tree's own inserts keep them).
struct MirrorBox {
  qint64 id = 0;
  MapRect box;
};

/// Where the rows of an R-tree built at once go: its nodes (node 1 the root, in any order), the map of
/// nodes to their parents and of rows to their leaves (each in key order). Each false when a write fails.
class RtreeRows {
 public:
  virtual ~RtreeRows() = default;
  virtual bool node(qint64 number, const QByteArray& data) = 0;
  virtual bool parents(const std::vector<std::pair<qint64, qint64>>& pairs) = 0;
  virtual bool rowids(const std::vector<std::pair<qint64, qint64>>& pairs) = 0;
};

/// The size of a node of the R-tree named rtree of db, as the module chose it when it made the (still
/// empty) table; 0 when it cannot be read.
int rtreeNodeBytes(sqlite3* db, const QString& rtree);

/// Builds an R-tree of nodes of nodeBytes from the boxes (none empty) into rows, reordering the
/// boxes and leaving the vector empty; false when a write fails or the nodes hold less than two boxes.
bool buildRtree(int nodeBytes, std::vector<MirrorBox>& boxes, RtreeRows& rows);

/// Fills the R-tree named rtree (the plain name of a 2-D "rtree" table of db, just made and still
/// empty) with the boxes (none empty), reordering them and leaving the vector empty. Inside the
/// caller's transaction; false when a write fails (the caller then rolls back or makes the copy
/// anew). No boxes: the tree stays empty.
bool fillEmptyRtree(sqlite3* db, const QString& rtree, std::vector<MirrorBox>& boxes);

}  // namespace mapengine
