#pragma once
// How the map canvas turns map coordinates into display coordinates, by the engine's projection
// code: 0 draws the map coordinates as they are (plane layers in metres); any other code takes
// geographic layers (degrees) through PROJ onto a plane in metres on the Krassovsky 1940 ellipsoid:
//   1    automatic: a transverse Mercator about the central meridian of the map (the Gauss form),
//        true to scale along that meridian and near it, which suits a province or a county;
//   1002 equal-area cylindrical (+proj=cea), true to scale on the parallel through the map's centre;
//   3002 azimuthal equal-area (+proj=laea) centred on the map.
// Gauss plane layers (easting with zone digits) are taken back to degrees first; figures of such a
// layer that hold degrees are taken as degrees. An unknown code
// falls back to the automatic projection.

#include "mapcanvas/ProjectionGrid.h"
#include "mapengine/MapTypes.h"

#include <QFuture>
#include <QPointF>
#include <QString>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace mapcanvas {

class DisplayProjection {
 public:
  /// The plane display (code 0): map coordinates are display coordinates.
  DisplayProjection();
  /// A projection of the code about a geographic centre (degrees).
  DisplayProjection(int code, const mapengine::MapPoint& centre);
  ~DisplayProjection();
  DisplayProjection(const DisplayProjection&) = delete;
  DisplayProjection& operator=(const DisplayProjection&) = delete;

  int code() const { return mCode; }
  /// The geographic centre (degrees) the projection is laid out about; (0, 0) on the plane display.
  mapengine::MapPoint centre() const { return mCentre; }
  bool isPlane() const { return mCode == 0; }
  /// Identifies the projection and its centre (for caches).
  QString key() const { return mKey; }

  /// Map point (of a layer of the kind) to display coordinates; false when it cannot be projected.
  bool forward(mapengine::MapPoint& point, mapengine::ProjType kind) const;
  /// Projects points of a layer in place; points that cannot be projected become NaN. A large set
  /// (a hundred thousand points or more) goes through a grid of exactly projected points: each
  /// point within ProjectionGrid::kTolerance (metres) of its exact projection.
  void forward(std::vector<mapengine::MapPoint>& points, mapengine::ProjType kind) const;
  void forward(std::vector<QPointF>& points, mapengine::ProjType kind) const;
  /// Display coordinates back to map coordinates (degrees for a projected display).
  bool inverse(mapengine::MapPoint& point) const;
  /// A point of a layer of the kind in degrees: Gauss plane points (easting with zone digits,
  /// northing) taken back, degrees as they are. False for a plane point without zone digits, or a
  /// geographic one outside the degree ranges.
  static bool toDegrees(mapengine::MapPoint& point, mapengine::ProjType kind);
  /// Ground metres per display unit at a display point (1 on a plane display; the projection's
  /// local scale elsewhere).
  double groundPerUnit(const mapengine::MapPoint& display) const;

 private:
  friend class ProjectionStream;
  struct Pj;
  template <typename Point>
  void forwardAll(std::vector<Point>& points, mapengine::ProjType kind) const;
  template <typename Point>
  bool forwardThroughGrid(std::vector<Point>& points) const;
  int mCode = 0;
  mapengine::MapPoint mCentre;
  QString mKey;
  std::unique_ptr<Pj> mPj;
};

/// Projects a large list of points of a layer while the list is still being filled, so that the
/// projection runs on other cores beside the read: the points go to the pool in runs as they come,
/// through a grid laid over the extent of the first run (widened a little); the points the grid
/// does not hold, and the last points, are projected by finish(), through a grid of their own when
/// they are many. The results are those of forward(): each point within ProjectionGrid::kTolerance
/// of its exact projection, NaN where it cannot be projected. A list too small for a grid is
/// projected whole by finish(). The list must not be moved nor cut while runs are out: wait() first.
class ProjectionStream {
 public:
  /// For a list of a layer of the kind; the list's capacity when its first run is handed over tells
  /// how many points it will hold.
  ProjectionStream(const DisplayProjection& projection, mapengine::ProjType kind, std::vector<QPointF>& points);
  ~ProjectionStream();
  ProjectionStream(const ProjectionStream&) = delete;
  ProjectionStream& operator=(const ProjectionStream&) = delete;

  /// Hands the points added to the list since over to the pool, a run at a time.
  void advance();
  /// True while runs are out: the list must then not be moved.
  bool running() const { return !mRuns.empty(); }
  /// Waits for the runs out, projecting those the pool has not started on this thread.
  void wait();
  /// Projects every point of the list not yet projected; the list is then wholly in the projection.
  void finish();

 private:
  /// Points of the list next to each other: those the grid leaves come in stretches where the
  /// layer's figures lie outside it.
  using Stretch = ProjectionGrid::Stretch;
  struct Run {
    size_t first = 0;  // index into the list
    QPointF* points = nullptr;
    size_t count = 0;
    std::vector<Stretch> left;       // the run's points the grid did not hold
    std::atomic<bool> taken{false};  // by a thread of the pool, or by the one that waits
    QFuture<void> done;
  };
  /// Takes the runs done (every run, when waiting) off the front of those out.
  void collect(bool waiting);
  void layGrid();
  /// Projects the run unless another thread has taken it.
  void take(Run& run) const;
  void project(Run& run) const;

  const DisplayProjection& mProjection;
  mapengine::ProjType mKind;
  std::vector<QPointF>& mPoints;
  size_t mHanded = 0;  // points handed over to runs
  bool mOff = false;   // no grid pays off: finish() projects the list whole
  std::unique_ptr<ProjectionGrid> mGrid;
  std::deque<Run> mRuns;       // out
  std::vector<Stretch> mLeft;  // of the runs done: the points the grid did not hold
};

}  // namespace mapcanvas
