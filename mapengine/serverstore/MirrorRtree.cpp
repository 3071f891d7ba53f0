#include "mapengine/serverstore/MirrorRtree.h"

#include "mapengine/SqliteHandles.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace mapengine {

namespace {

// A cell as the R-tree keeps it: the row's id (a leaf) or the child node's number, and the box in
// 32-bit floats.
struct Cell {
  qint64 id = 0;
  float box[4] = {0, 0, 0, 0};  // minX, maxX, minY, maxY
};

constexpr int kCellBytes = 8 + 4 * 4;

// The float at or below (down) or at or above the double, as the R-tree module rounds.
float roundedFloat(double value, bool down) {
  float f = float(value);
  if (down && double(f) > value) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  if (!down && double(f) < value) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

float centre(const Cell& cell, int axis) {
  return cell.box[2 * axis] / 2 + cell.box[2 * axis + 1] / 2;
}

class RtreeWriter {
 public:
  RtreeWriter(sqlite3* db, const QString& rtree)
      : mNode(prepareSqlite(db, "INSERT OR REPLACE INTO " + quotedSqliteName(rtree + QStringLiteral("_node")) +
                                    " (nodeno, data) VALUES (?1, ?2)")),
        mParent(prepareSqlite(db, "INSERT INTO " + quotedSqliteName(rtree + QStringLiteral("_parent")) +
                                      " (nodeno, parentnode) VALUES (?1, ?2)")),
        mRowid(prepareSqlite(db, "INSERT INTO " + quotedSqliteName(rtree + QStringLiteral("_rowid")) +
                                     " (rowid, nodeno) VALUES (?1, ?2)")) {
    // The node size the module chose when it made the table: the length of its empty root.
    SqliteStatementPtr size = prepareSqlite(
        db, "SELECT length(data) FROM " + quotedSqliteName(rtree + QStringLiteral("_node")) + " WHERE nodeno = 1");
    if (size && sqlite3_step(size.get()) == SQLITE_ROW) mNodeBytes = sqlite3_column_int(size.get(), 0);
  }

  int capacity() const { return (mNodeBytes - 4) / kCellBytes; }
  bool ready() const { return mNode && mParent && mRowid && capacity() >= 2; }

  // Builds the tree bottom-up from the leaves' cells; the root is node 1.
  bool write(std::vector<Cell>& cells) {
    std::vector<std::pair<qint64, qint64>> rowNodes;  // row id → leaf
    rowNodes.reserve(cells.size());
    std::vector<std::pair<qint64, qint64>> parents;  // node → parent
    qint64 next = 2;
    for (int depth = 0;; ++depth) {
      if (qsizetype(cells.size()) <= capacity()) {
        for (const Cell& cell : cells) (depth == 0 ? rowNodes : parents).emplace_back(cell.id, 1);
        return node(1, depth, cells.data(), cells.size()) && rows(parents) && rows(rowNodes, true);
      }
      std::vector<Cell> above;
      for (const auto& [from, count] : tiles(cells)) {
        Cell up{next++, {cells[from].box[0], cells[from].box[1], cells[from].box[2], cells[from].box[3]}};
        for (size_t i = from; i < from + count; ++i) {
          const Cell& cell = cells[i];
          for (int k = 0; k < 4; ++k)
            up.box[k] = k % 2 == 0 ? std::min(up.box[k], cell.box[k]) : std::max(up.box[k], cell.box[k]);
          (depth == 0 ? rowNodes : parents).emplace_back(cell.id, up.id);
        }
        if (!node(up.id, 0, cells.data() + from, count)) return false;
        above.push_back(up);
      }
      cells = std::move(above);
    }
  }

 private:
  // Sort-tile-recursive: cells sorted by x into vertical slices, each slice by y, cut into full
  // nodes. The nodes as (first cell, count).
  std::vector<std::pair<size_t, size_t>> tiles(std::vector<Cell>& cells) const {
    const size_t perNode = size_t(capacity());
    const size_t nodes = (cells.size() + perNode - 1) / perNode;
    const size_t perSlice = perNode * size_t(std::ceil(std::sqrt(double(nodes))));
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return centre(a, 0) < centre(b, 0); });
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t slice = 0; slice < cells.size(); slice += perSlice) {
      const auto end = cells.begin() + qsizetype(std::min(cells.size(), slice + perSlice));
      std::sort(cells.begin() + qsizetype(slice), end,
                [](const Cell& a, const Cell& b) { return centre(a, 1) < centre(b, 1); });
      for (size_t at = slice; at < size_t(end - cells.begin()); at += perNode)
        out.emplace_back(at, std::min(perNode, size_t(end - cells.begin()) - at));
    }
    return out;
  }

  // One node: the tree's depth (the root only), the number of cells, the cells, big-endian.
  bool node(qint64 number, int depth, const Cell* cells, size_t count) {
    QByteArray data(mNodeBytes, '\0');
    auto* at = reinterpret_cast<uchar*>(data.data());
    qToBigEndian<quint16>(quint16(depth), at);
    qToBigEndian<quint16>(quint16(count), at + 2);
    at += 4;
    for (size_t i = 0; i < count; ++i, at += kCellBytes) {
      qToBigEndian<qint64>(cells[i].id, at);
      for (int k = 0; k < 4; ++k) {
        quint32 bits;
        std::memcpy(&bits, &cells[i].box[k], 4);
        qToBigEndian<quint32>(bits, at + 8 + 4 * k);
      }
    }
    sqlite3_bind_int64(mNode.get(), 1, number);
    sqlite3_bind_blob(mNode.get(), 2, data.constData(), int(data.size()), SQLITE_STATIC);
    const bool written = sqlite3_step(mNode.get()) == SQLITE_DONE;
    sqlite3_reset(mNode.get());
    return written;
  }

  // The map of rows to their leaves (leaves) or of nodes to their parents, in key order.
  bool rows(std::vector<std::pair<qint64, qint64>>& pairs, bool leaves = false) {
    std::sort(pairs.begin(), pairs.end());
    sqlite3_stmt* s = leaves ? mRowid.get() : mParent.get();
    for (const auto& [key, value] : pairs) {
      sqlite3_bind_int64(s, 1, key);
      sqlite3_bind_int64(s, 2, value);
      const bool written = sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
      if (!written) return false;
    }
    return true;
  }

  SqliteStatementPtr mNode;
  SqliteStatementPtr mParent;
  SqliteStatementPtr mRowid;
  int mNodeBytes = 0;
};

}  // namespace

bool fillEmptyRtree(sqlite3* db, const QString& rtree, std::vector<MirrorBox>& boxes) {
  if (boxes.empty()) return true;
  RtreeWriter writer(db, rtree);
  if (!writer.ready()) return false;
  std::vector<Cell> cells;
  cells.reserve(boxes.size());
  for (const MirrorBox& box : boxes)
    cells.push_back({box.id,
                     {roundedFloat(box.box.minX, true), roundedFloat(box.box.maxX, false),
                      roundedFloat(box.box.minY, true), roundedFloat(box.box.maxY, false)}});
  boxes.clear();
  boxes.shrink_to_fit();
  return writer.write(cells);
}

}  // namespace mapengine
