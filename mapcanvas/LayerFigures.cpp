#include "mapcanvas/LayerFigures.h"

#include "common/core/runtime/OnCores.h"
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/ProcessorBuild.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace mapcanvas {

using mapengine::EntityType;
using mapengine::Figure;
using mapengine::MapPoint;

namespace {

constexpr int kFanout = 16;
// The figures whose boxes one thread of the pool makes at a time.
constexpr size_t kFiguresPerPart = 1 << 15;
// The figures read before the lists are sized for the figures expected.
constexpr size_t kSampleFigures = 1000;

/// Asks the system to back the unwritten reserve of a large list with huge pages: the list is
/// written once from end to end, and each page the system sets up on first touch costs about the
/// same whatever its size. Only a hint; elsewhere than on Linux, nothing.
template <typename T>
void preferHugePages(const std::vector<T>& list) {
#ifdef Q_OS_LINUX
  constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(list.data() + list.size()) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(list.data() + list.capacity()) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  Q_UNUSED(list);
#endif
}

/// Sets up the pages of the unwritten reserves of large lists on a thread of the pool while the
/// reader fills them, so that the reader does not stop at each fresh page (on a virtual machine the
/// system's first touch of a page costs more than reading what goes into it). A page is set up as a
/// write to it would be, its contents untouched, so the reader may write ahead of or behind the
/// setting up. stop() waits for the part in hand; a list must not be moved (grown) before.
/// Elsewhere than on Linux, or on a system without the call, nothing.
class ReservePrefault {
 public:
  ReservePrefault() = default;
  ReservePrefault(const ReservePrefault&) = delete;
  ReservePrefault& operator=(const ReservePrefault&) = delete;
  ~ReservePrefault() { stop(); }

  template <typename T>
  void add(const std::vector<T>& list) {
    const auto* begin = reinterpret_cast<const char*>(list.data() + list.size());
    const auto* end = reinterpret_cast<const char*>(list.data() + list.capacity());
    if (end - begin >= kWorthFrom) mRanges.push_back({const_cast<char*>(begin), size_t(end - begin)});
  }
  /// Sets up the pages of the lists added, the lists in step (each the same share of its reserve).
  void start() {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (mRanges.empty()) return;
    mRunning = true;
    mRun = QtConcurrent::run([this] {
      size_t total = 0;
      for (const Range& range : mRanges) total += range.size;
      const size_t steps = std::max<size_t>(1, total / kStep);
      for (size_t step = 1; step <= steps && !mStop.load(std::memory_order_relaxed); ++step)
        for (const Range& range : mRanges) populate(range, range.size * (step - 1) / steps, range.size * step / steps);
      mRunning = false;
    });
#endif
  }
  /// Asked for every figure read: a flag, not the future's lock.
  bool running() const {
    return mRunning.load(std::memory_order_relaxed);
  }
  void stop() {
    mStop = true;
    mRun.waitForFinished();
    mRunning = false;
  }

 private:
  struct Range {
    char* first;
    size_t size;
  };
  static constexpr std::ptrdiff_t kWorthFrom = std::ptrdiff_t(8) << 20;  // bytes of reserve
  static constexpr size_t kStep = size_t(4) << 20;                       // bytes set up at a time

  static void populate([[maybe_unused]] const Range& range, [[maybe_unused]] size_t from, [[maybe_unused]] size_t to) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(range.first + from) + kPage - 1) & ~(kPage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(range.first + to) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
  }

  std::vector<Range> mRanges;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mRunning{false};  // true from start() until the pages are set up or stop() is asked
  QFuture<void> mRun;
};

/// The box of points, in one pass with the check that every one is a number; false when one is not.
MRR_INLINED_INTO_BOTH_BUILDS bool finiteBox(const QPointF* first, size_t count, QRectF& box) {
  double minX = first->x(), maxX = minX, minY = first->y(), maxY = minY;
  bool finite = true;
  for (const QPointF* p = first; p != first + count; ++p) {
    // Not a number nor infinite both fail the comparison.
    finite &= std::abs(p->x()) <= std::numeric_limits<double>::max() &&
              std::abs(p->y()) <= std::numeric_limits<double>::max();
    minX = std::min(minX, p->x());
    maxX = std::max(maxX, p->x());
    minY = std::min(minY, p->y());
    maxY = std::max(maxY, p->y());
  }
  box = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
  return finite;
}

/// The box holding both (QRectF::united passes over boxes of no size, such as a point's).
MRR_INLINED_INTO_BOTH_BUILDS QRectF unite(const QRectF& a, const QRectF& b) {
  return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

bool meets(const QRectF& a, const QRectF& b) {
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

}  // namespace

LayerFigures::LayerFigures(const std::map<qint64, Figure>& figures, mapengine::ProjType kind,
                           const DisplayProjection& projection) {
  mFigures.reserve(figures.size());
  mapengine::FlatFigure flat;
  for (const auto& [oid, figure] : figures) {
    flat.assign(figure);
    append(oid, flat);
  }
  project(kind, projection);
}

LayerFigures::LayerFigures(const FigureReader& read, size_t expected) {
  readAll(read, expected, nullptr);
}

LayerFigures::LayerFigures(const FigureReader& read, mapengine::ProjType kind, const DisplayProjection& projection,
                           size_t expected) {
  // The projection checks the points and makes the boxes; those in map coordinates would be thrown away.
  mBoxesInProjection = !projection.isPlane();
  ProjectionStream stream(projection, kind, mPoints);
  if (readAll(read, expected, &stream) && mBoxesInProjection) keepProjected();
}

LayerFigures::LayerFigures(const LayerFigures& mapFigures, mapengine::ProjType kind,
                           const DisplayProjection& projection)
    : mFigures(mapFigures.mFigures),
      mPoints(mapFigures.mPoints),
      mRingSizes(mapFigures.mRingSizes),
      mBounds(mapFigures.mBounds) {
  project(kind, projection);
}

LayerFigures::LayerFigures(const LayerFigures& base, const std::vector<qint64>& changed, const LayerFigures& now) {
  mFigures.reserve(base.mFigures.size() + now.mFigures.size());
  mPoints.reserve(base.mPoints.size() + now.mPoints.size());
  mRingSizes.reserve(base.mRingSizes.size() + now.mRingSizes.size());
  // Runs of base's figures between the changed ones are copied whole.
  size_t run = 0, next = 0;
  for (size_t i = 0; i < base.mFigures.size(); ++i) {
    const qint64 oid = base.mFigures[i].oid;
    size_t to = next;
    while (to < now.mFigures.size() && now.mFigures[to].oid < oid) ++to;
    const bool gone = std::binary_search(changed.begin(), changed.end(), oid);
    if (to == next && !gone) continue;
    appendFrom(base, run, i);
    appendFrom(now, next, to);
    next = to;
    run = gone ? i + 1 : i;
  }
  appendFrom(base, run, base.mFigures.size());
  appendFrom(now, next, now.mFigures.size());
}

void LayerFigures::appendFrom(const LayerFigures& from, size_t first, size_t last) {
  if (first >= last) return;
  const CachedFigure& head = from.mFigures[first];
  const CachedFigure& tail = from.mFigures[last - 1];
  const int pointShift = int(mPoints.size()) - head.firstPoint;
  const int ringShift = int(mRingSizes.size()) - head.firstRing;
  const auto points = from.mPoints.begin();
  mPoints.insert(mPoints.end(), points + head.firstPoint, points + tail.firstPoint + from.pointCount(tail));
  const auto rings = from.mRingSizes.begin();
  mRingSizes.insert(mRingSizes.end(), rings + head.firstRing, rings + tail.firstRing + tail.ringCount);
  for (size_t i = first; i < last; ++i) {
    CachedFigure figure = from.mFigures[i];
    figure.firstPoint += pointShift;
    figure.firstRing += ringShift;
    mBounds = mFigures.empty() ? figure.box : unite(mBounds, figure.box);
    mFigures.push_back(figure);
  }
}

// With a stream, the points are projected as they come in: finished with the read, or given up
// (waited for) when it fails.
bool LayerFigures::readAll(const FigureReader& read, size_t expected, ProjectionStream* stream) {
  mFigures.reserve(expected);
  preferHugePages(mFigures);
  ReservePrefault prefault;
  const auto stopUsing = [&prefault, stream] {
    prefault.stop();
    if (stream) stream->wait();
  };
  mOk = read([&](qint64 oid, const mapengine::FlatFigure& figure) {
    // A list about to be moved is no longer set up ahead, nor projected while it moves.
    if ((prefault.running() || (stream && stream->running())) && !roomFor(figure)) stopUsing();
    append(oid, figure);
    if (mFigures.size() == kSampleFigures && expected > kSampleFigures) {
      if (stream) stream->wait();
      reserveFor(expected);
      prefault.add(mFigures);
      prefault.add(mPoints);
      prefault.add(mRingSizes);
      prefault.start();
    }
    if (stream) stream->advance();
  });
  prefault.stop();
  if (stream && mOk) stream->finish();
  if (stream) stream->wait();
  if (mOk) return true;
  mFigures.clear();
  mPoints.clear();
  mRingSizes.clear();
  mBounds = QRectF();
  return false;
}

// The lists sized for the figures expected, by the points and rings of those read so far (and a
// twentieth more), so that a large layer's lists are not moved as they grow.
void LayerFigures::reserveFor(size_t expected) {
  const double share = 1.05 * double(expected) / double(mFigures.size());
  mPoints.reserve(size_t(double(mPoints.size()) * share));
  mRingSizes.reserve(size_t(double(mRingSizes.size()) * share));
  preferHugePages(mPoints);
  preferHugePages(mRingSizes);
}

bool LayerFigures::roomFor(const mapengine::FlatFigure& figure) const {
  return mFigures.size() < mFigures.capacity() && mPoints.capacity() - mPoints.size() >= figure.points.size() &&
         mRingSizes.capacity() - mRingSizes.size() >= figure.ringSizes.size();
}

// The figure's points and rings go straight onto the ends of the set's lists, and come off again
// when the figure has no points or one that is not a number.
void LayerFigures::append(qint64 oid, const mapengine::FlatFigure& figure) {
  CachedFigure cached;
  cached.oid = oid;
  cached.type = figure.type;
  cached.firstRing = int(mRingSizes.size());
  cached.firstPoint = int(mPoints.size());
  cached.ringCount = int(figure.ringSizes.size());
  // Sized once, then written as a plain copy (no check of the list's room for each point).
  mPoints.resize(mPoints.size() + figure.points.size());
  QPointF* out = mPoints.data() + cached.firstPoint;
  for (const MapPoint& point : figure.points) *out++ = QPointF(point.x, point.y);
  mRingSizes.insert(mRingSizes.end(), figure.ringSizes.begin(), figure.ringSizes.end());
  if (!figure.points.empty() && keep(cached)) return;
  mPoints.resize(size_t(cached.firstPoint));
  mRingSizes.resize(size_t(cached.firstRing));
}

int LayerFigures::pointCount(const CachedFigure& figure) const {
  const auto first = mRingSizes.begin() + figure.firstRing;
  return std::accumulate(first, first + figure.ringCount, 0);
}

/// Adds a figure whose points and rings lie at the ends of the lists, with its box, unless one of
/// its points is not a number.
bool LayerFigures::keep(CachedFigure figure) {
  if (mBoxesInProjection) {
    mFigures.push_back(figure);
    return true;
  }
  const QPointF* first = mPoints.data() + figure.firstPoint;
  const size_t count = size_t(pointCount(figure));
  if (!finiteBox(first, count, figure.box)) return false;
  mBounds = mFigures.empty() ? figure.box : unite(mBounds, figure.box);
  mFigures.push_back(figure);
  return true;
}

// Every point of the set is projected in one pass; then the figures whose points all came through
// are moved up, in place, over those left out, and get their boxes in the projection, as the
// figures would one by one.
void LayerFigures::project(mapengine::ProjType kind, const DisplayProjection& projection) {
  if (projection.isPlane()) return;
  projection.forward(mPoints, kind);
  keepProjected();
}

// The boxes are made over the cores; the figures are moved only when one was left out.
void LayerFigures::keepProjected() {
  if (boxAllOnCores()) return;
  size_t kept = 0;
  int points = 0, rings = 0;
  for (size_t i = 0; i < mFigures.size(); ++i) {
    CachedFigure figure = mFigures[i];
    const int count = pointCount(figure);
    const auto from = mPoints.begin() + figure.firstPoint;
    if (!finiteBox(&*from, size_t(count), figure.box)) continue;
    if (figure.firstPoint != points) std::copy(from, from + count, mPoints.begin() + points);
    const auto ringsFrom = mRingSizes.begin() + figure.firstRing;
    if (figure.firstRing != rings) std::copy(ringsFrom, ringsFrom + figure.ringCount, mRingSizes.begin() + rings);
    figure.firstPoint = points;
    figure.firstRing = rings;
    mBounds = kept == 0 ? figure.box : unite(mBounds, figure.box);
    mFigures[kept++] = figure;
    points += count;
    rings += figure.ringCount;
  }
  if (kept == 0) mBounds = QRectF();
  mFigures.resize(kept);
  mPoints.resize(size_t(points));
  mRingSizes.resize(size_t(rings));
}

bool LayerFigures::boxAllOnCores() {
  struct Part {
    size_t first, last;
    QRectF bounds;
    bool allKept = true;
  };
  std::vector<Part> parts;
  for (size_t first = 0; first < mFigures.size(); first += kFiguresPerPart)
    parts.push_back({first, std::min(mFigures.size(), first + kFiguresPerPart), {}});
  cores::forEachOnCores(parts, [this](Part& part) {
    inThisProcessorsBuild([&]() MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS {
      for (size_t i = part.first; i < part.last && part.allKept; ++i) {
        CachedFigure& figure = mFigures[i];
        part.allKept = finiteBox(mPoints.data() + figure.firstPoint, size_t(pointCount(figure)), figure.box);
        part.bounds = i == part.first ? figure.box : unite(part.bounds, figure.box);
      }
    });
  });
  mBounds = parts.empty() ? QRectF() : parts.front().bounds;
  for (const Part& part : parts) {
    if (!part.allKept) return false;
    mBounds = unite(mBounds, part.bounds);
  }
  return true;
}

void LayerFigures::buildIndex() const {
  // Sort-tile-recursive packing: slices by x, then by y within each slice.
  const int n = int(mFigures.size());
  mLeafOrder.resize(size_t(n));
  for (int i = 0; i < n; ++i) mLeafOrder[size_t(i)] = i;
  const auto cx = [this](int i) { return mFigures[size_t(i)].box.center().x(); };
  const auto cy = [this](int i) { return mFigures[size_t(i)].box.center().y(); };
  std::sort(mLeafOrder.begin(), mLeafOrder.end(), [&](int a, int b) { return cx(a) < cx(b); });
  const int leaves = (n + kFanout - 1) / kFanout;
  const int slices = std::max(1, int(std::ceil(std::sqrt(double(leaves)))));
  const int perSlice = slices * kFanout;
  for (int s = 0; s < n; s += perSlice)
    std::sort(mLeafOrder.begin() + s, mLeafOrder.begin() + std::min(n, s + perSlice),
              [&](int a, int b) { return cy(a) < cy(b); });
  std::vector<Node> level;
  for (int i = 0; i < n; i += kFanout) {
    Node node{mFigures[size_t(mLeafOrder[size_t(i)])].box, i, std::min(kFanout, n - i)};
    for (int k = 1; k < node.count; ++k) node.box = unite(node.box, mFigures[size_t(mLeafOrder[size_t(i + k)])].box);
    level.push_back(node);
  }
  while (!level.empty()) {
    mTree.push_back(level);
    if (level.size() <= size_t(kFanout)) break;
    std::vector<Node> upper;
    for (int i = 0; i < int(level.size()); i += kFanout) {
      Node node{level[size_t(i)].box, i, std::min(kFanout, int(level.size()) - i)};
      for (int k = 1; k < node.count; ++k) node.box = unite(node.box, level[size_t(i + k)].box);
      upper.push_back(node);
    }
    level = std::move(upper);
  }
}

void LayerFigures::search(int level, int node, const QRectF& rect, std::vector<int>& out) const {
  const Node& current = mTree[size_t(level)][size_t(node)];
  if (!meets(current.box, rect)) return;
  for (int k = 0; k < current.count; ++k) {
    const int child = current.first + k;
    if (level == 0) {
      const int figure = mLeafOrder[size_t(child)];
      if (meets(mFigures[size_t(figure)].box, rect)) out.push_back(figure);
    } else {
      search(level - 1, child, rect, out);
    }
  }
}

std::vector<int> LayerFigures::query(const QRectF& rect) const {
  std::call_once(mIndexed, [this] { buildIndex(); });
  std::vector<int> out;
  if (mTree.empty()) return out;
  const int top = int(mTree.size()) - 1;
  for (int i = 0; i < int(mTree[size_t(top)].size()); ++i) search(top, i, rect, out);
  std::sort(out.begin(), out.end());
  return out;
}

const CachedFigure* LayerFigures::find(qint64 oid) const {
  const auto it = std::lower_bound(mFigures.begin(), mFigures.end(), oid,
                                   [](const CachedFigure& f, qint64 o) { return f.oid < o; });
  return it != mFigures.end() && it->oid == oid ? &*it : nullptr;
}

}  // namespace mapcanvas
