#include "mapengine/serverstore/MirrorRtree.h"

#include "common/core/runtime/OnCores.h"
#include "mapengine/SqliteHandles.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace mapengine {

namespace {

using Cell = RtreeCell;

// The boxes of a run sorted at once as they come.
constexpr size_t kRunCells = 16384;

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

// A float as an unsigned key of the same order.
quint64 floatKey(float value) {
  quint32 bits;
  std::memcpy(&bits, &value, 4);
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// A signed integer as an unsigned key of the same order.
quint64 integerKey(qint64 value) {
  return quint64(value) ^ (quint64(1) << 63);
}

// Sorts [first, last) by key (an unsigned key of each item), a byte of the keys at a time from the
// lowest (stable); a byte that all keys share is passed over. Several times faster than comparisons
// for the hundreds of thousands of boxes of a layer. The buffers are the caller's, kept from sort to
// sort.
template <typename T, typename Key>
void radixSort(T* first, T* last, Key key, RadixBuffers<T>& buffers) {
  const size_t n = size_t(last - first);
  if (n < 64) {
    std::stable_sort(first, last, [&](const T& a, const T& b) { return key(a) < key(b); });
    return;
  }
  std::vector<quint64>& keys = buffers.keys;
  std::vector<quint64>& keysMoved = buffers.movedKeys;
  keys.resize(n);
  keysMoved.resize(n);
  buffers.moved.resize(n);
  for (size_t i = 0; i < n; ++i) keys[i] = key(first[i]);
  T* from = first;
  T* to = buffers.moved.data();
  for (int shift = 0; shift < 64; shift += 8) {
    size_t counts[256] = {};
    for (size_t i = 0; i < n; ++i) ++counts[(keys[i] >> shift) & 0xff];
    if (std::any_of(std::begin(counts), std::end(counts), [n](size_t count) { return count == n; })) continue;
    size_t at = 0;
    for (size_t& count : counts) at += std::exchange(count, at);
    for (size_t i = 0; i < n; ++i) {
      const size_t place = counts[(keys[i] >> shift) & 0xff]++;
      to[place] = from[i];
      keysMoved[place] = keys[i];
    }
    std::swap(from, to);
    keys.swap(keysMoved);
  }
  if (from != first) std::copy(from, from + n, first);
}

// Asks for the cache line at address ahead of its use (a hint; nothing where the compiler has none).
inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address, 1);
#else
  Q_UNUSED(address);
#endif
}

// Places ahead that a leaf's rows are asked for, in the rows of the boxes' arrival order.
constexpr size_t kRowsAhead = 16;

quint64 xKey(const Cell& cell) {
  return floatKey(centre(cell, 0));
}

// The slices of a level sorted by y in at most this many runs side by side.
constexpr size_t kSliceRuns = 4;

// Ids at most this many times their number apart (a layer's "OID"s) are put in order by their place.
constexpr quint64 kDenseIds = 4;

// Pairs of (id, value ≠ 0) put in the order of their ids: each at its id's place among the ids from the
// lowest to the highest where they lie close (one pass, no sort), else sorted.
void putInIdOrder(std::vector<std::pair<qint64, qint64>>& pairs, RadixBuffers<std::pair<qint64, qint64>>& buffers) {
  const auto byKey = [](const auto& pair) { return integerKey(pair.first); };
  if (pairs.empty()) return;
  const auto [lowest, highest] =
      std::minmax_element(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const qint64 low = lowest->first;
  const quint64 span = quint64(highest->first) - quint64(low);
  if (span < kDenseIds * pairs.size()) {
    std::vector<quint64>& valueOf = buffers.keys;  // by id - low; 0: no pair of that id
    valueOf.assign(size_t(span) + 1, 0);
    bool unique = true;
    for (const auto& [id, value] : pairs) {
      quint64& at = valueOf[size_t(quint64(id) - quint64(low))];
      unique = unique && at == 0 && value != 0;
      at = quint64(value);
    }
    if (unique) {
      size_t next = 0;
      for (size_t i = 0; i < valueOf.size(); ++i)
        if (valueOf[i] != 0) pairs[next++] = {qint64(quint64(low) + i), qint64(valueOf[i])};
      return;
    }
  }
  radixSort(pairs.data(), pairs.data() + pairs.size(), byKey, buffers);
}

// The rows of a tree built at once, inserted into the R-tree module's own tables: its nodes in the
// order of their numbers (node 1 the root), then the map of nodes to their parents and of rows to their
// leaves, each in key order.
class RtreeTables {
 public:
  RtreeTables(sqlite3* db, const QString& rtree)
      : mNode(prepareSqlite(db, "INSERT OR REPLACE INTO " + quotedSqliteName(rtree + QStringLiteral("_node")) +
                                    " (nodeno, data) VALUES (?1, ?2)")),
        mParent(prepareSqlite(db, "INSERT INTO " + quotedSqliteName(rtree + QStringLiteral("_parent")) +
                                      " (nodeno, parentnode) VALUES (?1, ?2)")),
        mRowid(prepareSqlite(db, "INSERT INTO " + quotedSqliteName(rtree + QStringLiteral("_rowid")) +
                                     " (rowid, nodeno) VALUES (?1, ?2)")) {}

  bool ready() const { return mNode && mParent && mRowid; }

  bool node(qint64 number, const QByteArray& data) {
    sqlite3_bind_int64(mNode.get(), 1, number);
    sqlite3_bind_blob(mNode.get(), 2, data.constData(), int(data.size()), SQLITE_STATIC);
    const bool written = sqlite3_step(mNode.get()) == SQLITE_DONE;
    sqlite3_reset(mNode.get());
    return written;
  }
  bool parents(const std::vector<std::pair<qint64, qint64>>& pairs) { return pairsInto(mParent.get(), pairs); }
  bool rowids(const std::vector<std::pair<qint64, qint64>>& pairs) { return pairsInto(mRowid.get(), pairs); }

 private:
  static bool pairsInto(sqlite3_stmt* s, const std::vector<std::pair<qint64, qint64>>& pairs) {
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
};

// Builds a tree bottom-up from its leaves' cells into rows; the root is node 1.
class RtreeBuilder {
 public:
  RtreeBuilder(int nodeBytes, RtreeTables& rows, RadixBuffers<Cell>& buffers)
      : mNodeBytes(nodeBytes), mRows(rows), mNode(nodeBytes, '\0'), mCellBuffers(buffers) {}

  int capacity() const { return (mNodeBytes - 4) / kCellBytes; }

  // The leaves' cells, each id a row's place in rows (each row its id and its leaf, 1 until the tree
  // has more than the root; ascending: the ids are in ascending order), the cells sorted by x. The
  // levels are made from the leaves up, then the nodes handed over in the order of their numbers:
  // the root, the leaves, the levels above them.
  bool write(std::vector<Cell>& cells, std::vector<std::pair<qint64, qint64>>& rows, bool ascending) {
    std::vector<Level> levels;
    std::vector<std::pair<qint64, qint64>> parents;  // node → parent
    qint64 next = 2;
    while (qsizetype(cells.size()) > capacity()) {
      Level level{{}, tiles(cells, levels.empty())};
      std::vector<Cell> above;
      for (const auto& [from, count] : level.nodes) {
        Cell up{next++, {cells[from].box[0], cells[from].box[1], cells[from].box[2], cells[from].box[3]}};
        for (size_t i = from; i < from + count; ++i) {
          Cell& cell = cells[i];
          for (int k = 0; k < 4; ++k)
            up.box[k] = k % 2 == 0 ? std::min(up.box[k], cell.box[k]) : std::max(up.box[k], cell.box[k]);
          if (levels.empty()) {
            // The row's leaf noted, and the row's id put in its cell for the leaf's node.
            if (i + kRowsAhead < cells.size()) prefetch(&rows[size_t(cells[i + kRowsAhead].id)]);
            auto& row = rows[size_t(cell.id)];
            row.second = up.id;
            cell.id = row.first;
          } else {
            parents.emplace_back(cell.id, up.id);
          }
        }
        above.push_back(up);
      }
      level.cells = std::exchange(cells, std::move(above));
      levels.push_back(std::move(level));
    }
    for (Cell& cell : cells) {
      if (levels.empty())
        cell.id = rows[size_t(cell.id)].first;  // the root is the only leaf
      else
        parents.emplace_back(cell.id, 1);
    }
    // The nodes written while another thread, where one is free, puts the pairs in order.
    bool written = true;
    const std::function<void()> steps[] = {[&] { written = writeNodes(cells, levels); },
                                           [&] { putPairsInOrder(parents, rows, ascending); }};
    cores::forEachOnCores(steps, [](const std::function<void()>& step) { step(); });
    return written && mRows.parents(parents) && mRows.rowids(rows);
  }

 private:
  // Sort-tile-recursive: cells sorted by x into vertical slices, each slice by y, cut into full
  // nodes. The nodes as (first cell, count).
  std::vector<std::pair<size_t, size_t>> tiles(std::vector<Cell>& cells, bool sortedByX) const {
    const size_t perNode = size_t(capacity());
    const size_t nodes = (cells.size() + perNode - 1) / perNode;
    const size_t perSlice = perNode * size_t(std::ceil(std::sqrt(double(nodes))));
    if (!sortedByX) radixSort(cells.data(), cells.data() + cells.size(), xKey, mCellBuffers);
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t slice = 0; slice < cells.size(); slice += perSlice)
      for (size_t at = slice, end = std::min(cells.size(), slice + perSlice); at < end; at += perNode)
        out.emplace_back(at, std::min(perNode, end - at));
    sortSlicesByY(cells, perSlice);
    return out;
  }

  // Each slice of cells sorted by y, the slices in a few runs of them side by side on the threads that
  // are free; the first run with the builder's buffers, the others each with its own.
  void sortSlicesByY(std::vector<Cell>& cells, size_t perSlice) const {
    struct Run {
      size_t from, to;
      RadixBuffers<Cell>* buffers;
    };
    const size_t slices = (cells.size() + perSlice - 1) / perSlice;
    const size_t perRun = (slices + kSliceRuns - 1) / kSliceRuns * perSlice;
    std::vector<Run> runs;
    for (size_t from = 0; from < cells.size(); from += perRun)
      runs.push_back({from, std::min(cells.size(), from + perRun), runs.empty() ? &mCellBuffers : nullptr});
    cores::forEachOnCores(runs, [&cells, perSlice](const Run& run) {
      RadixBuffers<Cell> own;
      RadixBuffers<Cell>& buffers = run.buffers ? *run.buffers : own;
      for (size_t slice = run.from; slice < run.to; slice += perSlice)
        radixSort(
            cells.data() + slice, cells.data() + std::min(run.to, slice + perSlice),
            [](const Cell& cell) { return floatKey(centre(cell, 1)); }, buffers);
    });
  }

  // A level below the root: its cells in the order of its nodes, each node as (first cell, count).
  struct Level {
    std::vector<Cell> cells;
    std::vector<std::pair<size_t, size_t>> nodes;
  };

  // The root (of the cells left at the top), then the nodes of the levels below it in turn.
  bool writeNodes(const std::vector<Cell>& root, const std::vector<Level>& levels) {
    if (!node(1, int(levels.size()), root.data(), root.size())) return false;
    qint64 number = 2;
    for (const Level& level : levels)
      for (const auto& [from, count] : level.nodes)
        if (!node(number++, 0, level.cells.data() + from, count)) return false;
    return true;
  }

  // The nodes' parents in the order of the nodes, the rows' leaves in the order of their ids (mostly so
  // already, put in order where they are not).
  static void putPairsInOrder(std::vector<std::pair<qint64, qint64>>& parents,
                              std::vector<std::pair<qint64, qint64>>& rows, bool ascending) {
    RadixBuffers<std::pair<qint64, qint64>> buffers;
    const auto byKey = [](const auto& pair) { return integerKey(pair.first); };
    radixSort(parents.data(), parents.data() + parents.size(), byKey, buffers);
    if (!ascending) putInIdOrder(rows, buffers);
  }

  // One node: the tree's depth (the root only), the number of cells, the cells, big-endian.
  bool node(qint64 number, int depth, const Cell* cells, size_t count) {
    auto* at = reinterpret_cast<uchar*>(mNode.data());
    std::fill(at, at + mNodeBytes, uchar(0));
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
    return mRows.node(number, mNode);
  }

  int mNodeBytes;
  RtreeTables& mRows;
  QByteArray mNode;  // the node handed over, its buffer kept from node to node
  RadixBuffers<Cell>& mCellBuffers;
};

// The size of a node of the R-tree named rtree of db, as the module chose it when it made the (still
// empty) table; 0 when it cannot be read.
int rtreeNodeBytes(sqlite3* db, const QString& rtree) {
  // The node size the module chose when it made the table: the length of its empty root.
  SqliteStatementPtr size = prepareSqlite(
      db, "SELECT length(data) FROM " + quotedSqliteName(rtree + QStringLiteral("_node")) + " WHERE nodeno = 1");
  return size && sqlite3_step(size.get()) == SQLITE_ROW ? sqlite3_column_int(size.get(), 0) : 0;
}

}  // namespace

void RtreeBoxes::add(qint64 id, const MapRect& box) {
  mAscending = mAscending && (mRows.empty() || id > mRows.back().first);
  mCells.push_back({qint64(mRows.size()),
                    {roundedFloat(box.minX, true), roundedFloat(box.maxX, false), roundedFloat(box.minY, true),
                     roundedFloat(box.maxY, false)}});
  mMerged.push_back(mCells.back());
  mRows.emplace_back(id, 1);
  if (mCells.size() - mSorted >= kRunCells) sortRun();
}

// A run sorted, then merged with the runs before it as long as they are no larger (their sizes halve
// from the first on), so that the merging is spread over the rows as they come.
void RtreeBoxes::sortRun() {
  if (mSorted == mCells.size()) return;
  radixSort(mCells.data() + mSorted, mCells.data() + mCells.size(), xKey, mSortBuffers);
  mSorted = mCells.size();
  mRunEnds.push_back(mSorted);
  while (mRunEnds.size() > 1 && runSize(mRunEnds.size() - 2) <= runSize(mRunEnds.size() - 1)) mergeLastRuns();
}

size_t RtreeBoxes::runSize(size_t run) const {
  return mRunEnds[run] - (run == 0 ? 0 : mRunEnds[run - 1]);
}

// The last two runs merged into one (through mMerged), the earlier's cells first of equal ones.
void RtreeBoxes::mergeLastRuns() {
  const size_t end = mRunEnds.back();
  mRunEnds.pop_back();
  const size_t middle = mRunEnds.back();
  mRunEnds.pop_back();
  const size_t from = mRunEnds.empty() ? 0 : mRunEnds.back();
  const auto cells = mCells.begin();
  std::merge(cells + qsizetype(from), cells + qsizetype(middle), cells + qsizetype(middle), cells + qsizetype(end),
             mMerged.begin() + qsizetype(from), [](const Cell& a, const Cell& b) { return xKey(a) < xKey(b); });
  std::copy(mMerged.begin() + qsizetype(from), mMerged.begin() + qsizetype(end), cells + qsizetype(from));
  mRunEnds.push_back(end);
}

void RtreeBoxes::mergeRuns() {
  sortRun();
  while (mRunEnds.size() > 1) mergeLastRuns();
}

bool fillEmptyRtree(sqlite3* db, const QString& rtree, RtreeBoxes& boxes) {
  if (boxes.mCells.empty()) return true;
  RtreeTables tables(db, rtree);
  const int nodeBytes = rtreeNodeBytes(db, rtree);
  if (!tables.ready() || (nodeBytes - 4) / kCellBytes < 2) return false;
  boxes.mergeRuns();
  std::vector<Cell> sorted = std::move(boxes.mCells);
  std::vector<std::pair<qint64, qint64>> rowsOfBoxes = std::move(boxes.mRows);
  const bool ascending = boxes.mAscending;
  // The sorts of the tiles take the buffers and the merges' cells, whose memory is had already.
  RadixBuffers<Cell> buffers = std::move(boxes.mSortBuffers);
  buffers.moved = std::move(boxes.mMerged);
  boxes = RtreeBoxes();
  RtreeBuilder builder(nodeBytes, tables, buffers);
  return builder.write(sorted, rowsOfBoxes, ascending);
}

}  // namespace mapengine
