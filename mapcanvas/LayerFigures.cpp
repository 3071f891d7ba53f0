#include "mapcanvas/LayerFigures.h"

#include "mapcanvas/DisplayProjection.h"

#include <algorithm>
#include <cmath>

namespace mapcanvas {

using mapengine::EntityType;
using mapengine::Figure;
using mapengine::MapPoint;

namespace {

constexpr int kFanout = 16;

QRectF boxOf(const std::vector<QPointF>& points, size_t from) {
  double minX = points[from].x(), maxX = minX, minY = points[from].y(), maxY = minY;
  for (size_t i = from + 1; i < points.size(); ++i) {
    minX = std::min(minX, points[i].x());
    maxX = std::max(maxX, points[i].x());
    minY = std::min(minY, points[i].y());
    maxY = std::max(maxY, points[i].y());
  }
  return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

/// The box holding both (QRectF::united passes over boxes of no size, such as a point's).
QRectF unite(const QRectF& a, const QRectF& b) {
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
  for (const auto& [oid, figure] : figures) add(oid, figure, kind, projection);
}

LayerFigures::LayerFigures(const FigureReader& read) {
  static const DisplayProjection asStored;
  mOk = read([this](qint64 oid, const Figure& figure) { add(oid, figure, mapengine::ProjType::Geographic, asStored); });
  if (mOk) return;
  mFigures.clear();
  mPoints.clear();
  mRingSizes.clear();
  mBounds = QRectF();
}

// Every point of the set is projected in one pass, then each figure is kept when all its points came
// through, as the figures would be one by one.
LayerFigures::LayerFigures(const LayerFigures& mapFigures, mapengine::ProjType kind,
                           const DisplayProjection& projection) {
  std::vector<MapPoint> projected;
  projected.reserve(mapFigures.mPoints.size());
  for (const QPointF& p : mapFigures.mPoints) projected.push_back({p.x(), p.y()});
  projection.forward(projected, kind);
  mFigures.reserve(mapFigures.mFigures.size());
  mPoints.reserve(projected.size());
  mRingSizes.reserve(mapFigures.mRingSizes.size());
  for (const CachedFigure& f : mapFigures.mFigures) {
    int count = 0;
    for (int r = 0; r < f.ringCount; ++r) count += mapFigures.mRingSizes[size_t(f.firstRing + r)];
    const auto first = projected.begin() + f.firstPoint;
    if (!std::all_of(first, first + count, [](const MapPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
      continue;
    CachedFigure cached = f;
    cached.firstRing = int(mRingSizes.size());
    cached.firstPoint = int(mPoints.size());
    mRingSizes.insert(mRingSizes.end(), mapFigures.mRingSizes.begin() + f.firstRing,
                      mapFigures.mRingSizes.begin() + f.firstRing + f.ringCount);
    for (auto p = first; p != first + count; ++p) mPoints.emplace_back(p->x, p->y);
    cached.box = boxOf(mPoints, size_t(cached.firstPoint));
    mBounds = mFigures.empty() ? cached.box : unite(mBounds, cached.box);
    mFigures.push_back(cached);
  }
}

void LayerFigures::addProjected(const CachedFigure& figure, std::vector<MapPoint> pts, std::vector<int> rings) {
  for (const MapPoint& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  CachedFigure cached = figure;
  cached.firstRing = int(mRingSizes.size());
  cached.firstPoint = int(mPoints.size());
  mRingSizes.insert(mRingSizes.end(), rings.begin(), rings.end());
  for (const MapPoint& p : pts) mPoints.emplace_back(p.x, p.y);
  cached.box = boxOf(mPoints, size_t(cached.firstPoint));
  mBounds = mFigures.empty() ? cached.box : unite(mBounds, cached.box);
  mFigures.push_back(cached);
}

void LayerFigures::add(qint64 oid, const Figure& figure, mapengine::ProjType kind,
                       const DisplayProjection& projection) {
  std::vector<MapPoint> pts;
  std::vector<int> rings;
  if (figure.type == EntityType::Area) {
    for (const mapengine::Polygon& polygon : figure.polygons) {
      pts.insert(pts.end(), polygon.outer.begin(), polygon.outer.end());
      rings.push_back(int(polygon.outer.size()));
      for (const mapengine::Ring& hole : polygon.holes) {
        pts.insert(pts.end(), hole.begin(), hole.end());
        rings.push_back(int(hole.size()));
      }
    }
  } else {
    pts = figure.points;
    rings.push_back(int(pts.size()));
  }
  if (pts.empty()) return;
  projection.forward(pts, kind);
  CachedFigure cached;
  cached.oid = oid;
  cached.type = figure.type;
  cached.ringCount = int(rings.size());
  addProjected(cached, std::move(pts), std::move(rings));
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
