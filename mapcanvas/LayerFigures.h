#pragma once
// The figures of one layer in display coordinates, projected once and kept until the layer or the
// projection changes, with a packed R-tree over their boxes for culling (built when first asked).
// Immutable once built, so that drawing threads can share it.

#include "mapcanvas/ProcessorBuild.h"
#include "mapengine/MapTypes.h"

#include <QPointF>
#include <QRectF>
#include <QtGlobal>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace mapcanvas {

class DisplayProjection;
class ProjectionStream;

// The members in this order leave no padding: a million figures take 56 MB, not 64.
struct CachedFigure {
  qint64 oid = 0;
  QRectF box;          // display coordinates
  int firstRing = 0;   // into LayerFigures::ringSizes
  int ringCount = 0;   // rings (areas: outer first, then holes; lines and points: one)
  int firstPoint = 0;  // into LayerFigures::points
  mapengine::EntityType type = mapengine::EntityType::None;
};

class LayerFigures {
 public:
  /// Hands every figure of a layer (by ascending OID), flattened, to a visitor; false when the read
  /// failed.
  using FigureVisitor = std::function<void(qint64 oid, const mapengine::FlatFigure& figure)>;
  using FigureReader = std::function<bool(const FigureVisitor& visit)>;

  /// Projects the figures (by OID) of a layer of the kind; figures that cannot be projected whole
  /// are left out.
  LayerFigures(const std::map<qint64, mapengine::Figure>& figures, mapengine::ProjType kind,
               const DisplayProjection& projection);
  /// The figures a reader hands over, as they are (map coordinates); ok() is false, and the set
  /// empty, when the read failed.
  /// About `expected` figures: the lists are sized for them once the first figures have shown how
  /// many points a figure has.
  explicit LayerFigures(const FigureReader& read, size_t expected = 0);
  /// The figures a reader hands over, carried into a projection as they come in (no set in map
  /// coordinates is kept); ok() and `expected` as above.
  LayerFigures(const FigureReader& read, mapengine::ProjType kind, const DisplayProjection& projection,
               size_t expected = 0);
  /// The figures of another set (in map coordinates) carried into a projection.
  LayerFigures(const LayerFigures& mapFigures, mapengine::ProjType kind, const DisplayProjection& projection);
  /// A set brought up to date: base without the figures of the changed entities (OIDs in ascending
  /// order), and the figures those entities have now (now: in the same coordinates as base), each
  /// in its place by OID. Both sets must be in ascending OID order, as every set made here is.
  LayerFigures(const LayerFigures& base, const std::vector<qint64>& changed, const LayerFigures& now);
  LayerFigures(const LayerFigures&) = delete;
  LayerFigures& operator=(const LayerFigures&) = delete;

  bool ok() const { return mOk; }

  const std::vector<CachedFigure>& figures() const { return mFigures; }
  const std::vector<QPointF>& points() const { return mPoints; }
  const std::vector<int>& ringSizes() const { return mRingSizes; }
  /// The display box of all figures (meaningless when there are none).
  QRectF bounds() const { return mBounds; }
  /// Indexes of the figures whose box meets the rectangle, in ascending order. The index over the
  /// boxes is built by the first query (a drawing of the whole layer needs none).
  std::vector<int> query(const QRectF& rect) const;
  const CachedFigure* find(qint64 oid) const;

 private:
  struct Node {
    QRectF box;
    int first = 0;  // children: nodes of the next level, or figure indexes at the leaves
    int count = 0;
  };
  bool readAll(const FigureReader& read, size_t expected, ProjectionStream* stream);
  void reserveFor(size_t expected);
  /// True when the figure fits in the lists' reserves (appending it moves none of them).
  bool roomFor(const mapengine::FlatFigure& figure) const;
  void append(qint64 oid, const mapengine::FlatFigure& figure);
  /// Appends the figures [first, last) of another set with their points and rings.
  void appendFrom(const LayerFigures& from, size_t first, size_t last);
  void project(mapengine::ProjType kind, const DisplayProjection& projection);
  /// Moves the figures whose points all came through the projection up over those left out, with
  /// their boxes in the projection.
  void keepProjected();
  /// The boxes of every figure, in the projection; false when a figure has a point that is not a
  /// number (the boxes then are not all made).
  bool boxAllOnCores();
  bool keep(CachedFigure figure);
  MRR_INLINED_INTO_BOTH_BUILDS int pointCount(const CachedFigure& figure) const;
  void buildIndex() const;
  void search(int level, int node, const QRectF& rect, std::vector<int>& out) const;

  std::vector<CachedFigure> mFigures;
  std::vector<QPointF> mPoints;
  std::vector<int> mRingSizes;
  QRectF mBounds;
  bool mOk = true;
  bool mBoxesInProjection = false;      // a read into a projection: keep() leaves the checks and boxes to project()
  mutable std::once_flag mIndexed;      // the index is built once, by the first query
  mutable std::vector<int> mLeafOrder;  // figure indexes sorted for the leaves
  mutable std::vector<std::vector<Node>> mTree;  // level 0: leaves; last level: the root's children
};

}  // namespace mapcanvas
