#include "mapcanvas/DisplayProjection.h"

#include "common/core/runtime/OnCores.h"
#include "mapcanvas/ProjectionGrid.h"
#include "mapengine/GaussKruger.h"

#include <proj.h>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapcanvas {

using mapengine::MapPoint;
using mapengine::ProjType;

struct DisplayProjection::Pj {
  QByteArray pipelineText;
  PJ* pipeline = nullptr;    // degrees → metres
  PJ* projection = nullptr;  // radians → metres (for the scale factors)
  ~Pj() {
    if (pipeline) proj_destroy(pipeline);
    if (projection) proj_destroy(projection);
  }
};

namespace {

QString projString(int code, const MapPoint& c) {
  const QString lon = QString::number(c.x, 'f', 6);
  const QString lat = QString::number(c.y, 'f', 6);
  switch (code) {
    case 1002:
      return QStringLiteral("+proj=cea +lat_ts=%1 +lon_0=%2 +ellps=krass").arg(lat, lon);
    case 3002:
      return QStringLiteral("+proj=laea +lat_0=%1 +lon_0=%2 +ellps=krass").arg(lat, lon);
    default:
      return QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=1 +ellps=krass").arg(lon);
  }
}

/// A Gauss plane point (easting with zone digits) back to degrees; false without zone digits. A
/// layer marked as plane whose figures hold degrees (as the figure procedures store them) is
/// taken as it stands.
bool planeToDegrees(MapPoint& p) {
  if (std::abs(p.x) <= 360 && std::abs(p.y) <= 90) return true;
  const int zone = int(p.x / 1'000'000);
  if (zone <= 0) return false;
  mapengine::GaussKruger gauss;
  const double width = mapengine::GaussKruger::zoneWidthOfZone(zone);
  if (!gauss.configure(mapengine::GaussKruger::centralMeridian(zone, width), width)) return false;
  const std::optional<mapengine::GeoCoord> geo = gauss.inverse({p.y, p.x});
  if (!geo) return false;
  p = {geo->longitude, geo->latitude};
  return true;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr size_t kPointsPerThread = 200'000;  // fewer are projected on the calling thread
// From this many points on, a set is projected through a grid (where the grid holds the tolerance).
constexpr size_t kGridFrom = 100'000;
// The points of a set go through the grid in runs of this many, spread over the cores.
constexpr size_t kGridRun = 1 << 16;

// The coordinates of the two kinds of point lists the canvas projects, both two doubles.
double& xOf(MapPoint& p) {
  return p.x;
}
double& yOf(MapPoint& p) {
  return p.y;
}
double& xOf(QPointF& p) {
  return p.rx();
}
double& yOf(QPointF& p) {
  return p.ry();
}

template <typename Point>
struct PointRun {
  Point* first;
  size_t count;
};

template <typename Point>
void transform(PJ* pipeline, const PointRun<Point>& run) {
  proj_trans_generic(pipeline, PJ_FWD, &xOf(*run.first), sizeof(Point), run.count, &yOf(*run.first), sizeof(Point),
                     run.count, nullptr, 0, 0, nullptr, 0, 0);
}

/// The points in runs over the cores, each run through a pipeline of its own (a PROJ object serves
/// one thread at a time), made from the same definition: the same results as one pass.
template <typename Point>
void transformOnCores(const QByteArray& pipelineText, std::vector<Point>& points) {
  const size_t threads = std::min<size_t>(size_t(std::max(1, QThread::idealThreadCount())),
                                          (points.size() + kPointsPerThread - 1) / kPointsPerThread);
  std::vector<PointRun<Point>> runs;
  const size_t step = (points.size() + threads - 1) / threads;
  for (size_t from = 0; from < points.size(); from += step)
    runs.push_back({&points[from], std::min(step, points.size() - from)});
  cores::forEachOnCores(runs, [&pipelineText](const PointRun<Point>& run) {
    PJ_CONTEXT* context = proj_context_create();
    if (PJ* pipeline = proj_create(context, pipelineText.constData())) {
      transform(pipeline, run);
      proj_destroy(pipeline);
    } else {
      std::fill(run.first, run.first + run.count, Point{kNaN, kNaN});
    }
    proj_context_destroy(context);
  });
}

/// A projected point as the canvas keeps it: NaN both ways when it did not come through.
template <typename Point>
void markUnusable(Point& p) {
  if (!std::isfinite(xOf(p)) || !std::isfinite(yOf(p)) || std::abs(xOf(p)) > 1e20) p = {kNaN, kNaN};
}

/// The box in degrees of the points within the degrees' ranges; empty when none is.
template <typename Point>
mapengine::MapRect extentInDegrees(const PointRun<Point>& run) {
  mapengine::MapRect extent;
  for (Point* p = run.first; p != run.first + run.count; ++p)
    if (std::abs(xOf(*p)) <= 360 && std::abs(yOf(*p)) <= 90) extent.include(MapPoint{xOf(*p), yOf(*p)});
  return extent;
}

/// The points of a run through the grid, those it leaves through a pipeline of the run's own.
template <typename Point>
void transformThroughGrid(const ProjectionGrid& grid, const QByteArray& pipelineText, const PointRun<Point>& run) {
  PJ_CONTEXT* context = nullptr;
  PJ* pipeline = nullptr;
  for (Point* p = run.first; p != run.first + run.count; ++p) {
    QPointF point(xOf(*p), yOf(*p));
    if (!grid.interpolate(point)) {
      if (!context) {
        context = proj_context_create();
        pipeline = proj_create(context, pipelineText.constData());
      }
      const PJ_COORD out = pipeline ? proj_trans(pipeline, PJ_FWD, proj_coord(point.x(), point.y(), 0, 0))
                                    : proj_coord(kNaN, kNaN, 0, 0);
      point = {out.xy.x, out.xy.y};
    }
    xOf(*p) = point.x();
    yOf(*p) = point.y();
    markUnusable(*p);
  }
  if (pipeline) proj_destroy(pipeline);
  if (context) proj_context_destroy(context);
}

/// A Gauss plane point of a list back to degrees in place; NaN when it cannot be.
template <typename Point>
void takeToDegrees(Point& p) {
  MapPoint degrees{xOf(p), yOf(p)};
  if (!planeToDegrees(degrees)) degrees = {kNaN, kNaN};
  xOf(p) = degrees.x;
  yOf(p) = degrees.y;
}

}  // namespace

DisplayProjection::DisplayProjection() : mKey(QStringLiteral("0")) {}

DisplayProjection::DisplayProjection(int code, const MapPoint& centre) : mCode(code == 0 ? 0 : code) {
  if (mCode == 0) {
    mKey = QStringLiteral("0");
    return;
  }
  if (mCode != 1002 && mCode != 3002) mCode = 1;
  mCentre = centre;
  const QString proj = projString(mCode, centre);
  mKey = QString::number(mCode) + QLatin1Char(' ') + proj;
  mPj = std::make_unique<Pj>();
  const QByteArray pipeline =
      ("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " + proj).toLatin1();
  mPj->pipelineText = pipeline;
  mPj->pipeline = proj_create(PJ_DEFAULT_CTX, pipeline.constData());
  mPj->projection = proj_create(PJ_DEFAULT_CTX, proj.toLatin1().constData());
}

DisplayProjection::~DisplayProjection() = default;

bool DisplayProjection::toDegrees(MapPoint& p, ProjType kind) {
  if (kind == ProjType::GaussPlane) return planeToDegrees(p);
  return std::abs(p.x) <= 360 && std::abs(p.y) <= 90;
}

bool DisplayProjection::forward(MapPoint& p, ProjType kind) const {
  if (mCode == 0) return std::isfinite(p.x) && std::isfinite(p.y);
  if (kind == ProjType::GaussPlane && !planeToDegrees(p)) return false;
  if (!mPj || !mPj->pipeline) return false;
  const PJ_COORD out = proj_trans(mPj->pipeline, PJ_FWD, proj_coord(p.x, p.y, 0, 0));
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return false;
  p = {out.xy.x, out.xy.y};
  return true;
}

template <typename Point>
void DisplayProjection::forwardAll(std::vector<Point>& points, ProjType kind) const {
  if (mCode == 0) return;
  if (kind == ProjType::GaussPlane) {
    for (Point& p : points) takeToDegrees(p);
  }
  if (!mPj || !mPj->pipeline || points.empty()) return;
  if (points.size() >= kGridFrom && forwardThroughGrid(points)) return;
  if (points.size() < 2 * kPointsPerThread)
    transform(mPj->pipeline, PointRun<Point>{points.data(), points.size()});
  else
    transformOnCores(mPj->pipelineText, points);
  for (Point& p : points) markUnusable(p);
}

// A large set goes through a grid laid over its extent, in runs over the cores; false, and the set
// untouched, when no grid pays off for it.
template <typename Point>
bool DisplayProjection::forwardThroughGrid(std::vector<Point>& points) const {
  struct Run {
    PointRun<Point> points;
    mapengine::MapRect extent;
  };
  std::vector<Run> runs;
  for (size_t from = 0; from < points.size(); from += kGridRun)
    runs.push_back({{&points[from], std::min(kGridRun, points.size() - from)}, {}});
  cores::forEachOnCores(runs, [](Run& run) { run.extent = extentInDegrees(run.points); });
  mapengine::MapRect extent;
  for (const Run& run : runs) extent.include(run.extent);
  if (extent.empty) return false;
  PJ* pipeline = mPj->pipeline;
  const QRectF box(QPointF(extent.minX, extent.minY), QPointF(extent.maxX, extent.maxY));
  const ProjectionGrid grid(box, points.size(), [pipeline](QPointF* first, size_t count) {
    transform(pipeline, PointRun<QPointF>{first, count});
  });
  if (!grid.isUsable()) return false;
  const QByteArray& pipelineText = mPj->pipelineText;
  cores::forEachOnCores(
      runs, [&grid, &pipelineText](const Run& run) { transformThroughGrid(grid, pipelineText, run.points); });
  return true;
}

void DisplayProjection::forward(std::vector<MapPoint>& points, ProjType kind) const {
  forwardAll(points, kind);
}

void DisplayProjection::forward(std::vector<QPointF>& points, ProjType kind) const {
  forwardAll(points, kind);
}

bool DisplayProjection::inverse(MapPoint& p) const {
  if (mCode == 0) return true;
  if (!mPj || !mPj->pipeline) return false;
  const PJ_COORD out = proj_trans(mPj->pipeline, PJ_INV, proj_coord(p.x, p.y, 0, 0));
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return false;
  p = {out.xy.x, out.xy.y};
  return true;
}

double DisplayProjection::groundPerUnit(const MapPoint& display) const {
  if (mCode == 0 || !mPj || !mPj->projection) return 1;
  MapPoint geo = display;
  if (!inverse(geo)) return 1;
  const PJ_FACTORS f = proj_factors(mPj->projection, proj_coord(proj_torad(geo.x), proj_torad(geo.y), 0, 0));
  const double k = (f.meridional_scale + f.parallel_scale) / 2;
  return k > 0 && std::isfinite(k) ? 1 / k : 1;
}

ProjectionStream::ProjectionStream(const DisplayProjection& projection, ProjType kind, std::vector<QPointF>& points)
    : mProjection(projection), mKind(kind), mPoints(points) {
  mOff = projection.isPlane() || !projection.mPj || !projection.mPj->pipeline;
}

ProjectionStream::~ProjectionStream() {
  wait();
}

void ProjectionStream::advance() {
  if (mOff) return;
  collect(false);
  while (mPoints.size() - mHanded >= kGridRun) {
    if (!mGrid && (layGrid(), mOff)) return;
    Run& run = mRuns.emplace_back();
    run.first = mHanded;
    run.points = mPoints.data() + mHanded;
    run.count = kGridRun;
    mHanded += kGridRun;
    run.done = QtConcurrent::run([this, &run] { take(run); });
  }
}

// The runs the pool has not started are taken from the last, while the pool works from the first:
// a thread that waits never waits for a pool with no thread free.
void ProjectionStream::wait() {
  for (auto run = mRuns.rbegin(); run != mRuns.rend(); ++run) take(*run);
  collect(true);
}

void ProjectionStream::collect(bool waiting) {
  while (!mRuns.empty() && (waiting || mRuns.front().done.isFinished())) {
    Run& run = mRuns.front();
    run.done.waitForFinished();
    mLeft.insert(mLeft.end(), run.left.begin(), run.left.end());
    mRuns.pop_front();
  }
}

// The grid over the first run's extent in degrees, widened by a tenth each way: the first points
// of a layer mostly show where the rest lie. A list that will hold too few points for a grid, or
// points too far apart, is left to finish().
void ProjectionStream::layGrid() {
  const size_t expected = std::max(mPoints.capacity(), mPoints.size());
  std::vector<QPointF> first(mPoints.begin(), mPoints.begin() + kGridRun);
  if (mKind == ProjType::GaussPlane)
    for (QPointF& p : first) takeToDegrees(p);
  const mapengine::MapRect extent = extentInDegrees(PointRun<QPointF>{first.data(), first.size()});
  mOff = expected < kGridFrom || extent.empty;
  if (mOff) return;
  const double widenX = extent.width() / 10, widenY = extent.height() / 10;
  const QRectF box(QPointF(extent.minX - widenX, extent.minY - widenY),
                   QPointF(extent.maxX + widenX, extent.maxY + widenY));
  PJ* pipeline = mProjection.mPj->pipeline;
  mGrid = std::make_unique<ProjectionGrid>(box, expected, [pipeline](QPointF* points, size_t count) {
    transform(pipeline, PointRun<QPointF>{points, count});
  });
  mOff = !mGrid->isUsable();
}

void ProjectionStream::take(Run& run) const {
  if (!run.taken.exchange(true)) project(run);
}

void ProjectionStream::project(Run& run) const {
  if (mKind == ProjType::GaussPlane)
    for (size_t i = 0; i < run.count; ++i) takeToDegrees(run.points[i]);
  run.left.clear();
  mGrid->interpolate(run.points, run.count, run.left);
  for (Stretch& stretch : run.left) stretch.first += run.first;
}

// The last points go through the grid here; those it did not hold (in degrees by now) are
// projected together, as a list of their own.
void ProjectionStream::finish() {
  wait();
  if (mOff || !mGrid) {
    mProjection.forward(mPoints, mKind);
    return;
  }
  Run last;
  last.first = mHanded;
  last.points = mPoints.data() + mHanded;
  last.count = mPoints.size() - mHanded;
  project(last);
  mHanded = mPoints.size();
  mLeft.insert(mLeft.end(), last.left.begin(), last.left.end());
  std::vector<QPointF> left;
  for (const Stretch& stretch : mLeft)
    left.insert(left.end(), mPoints.begin() + stretch.first, mPoints.begin() + stretch.first + stretch.count);
  mProjection.forward(left, ProjType::Geographic);
  const QPointF* next = left.data();
  for (const Stretch& stretch : mLeft) {
    std::copy_n(next, stretch.count, mPoints.begin() + stretch.first);
    next += stretch.count;
  }
  mLeft.clear();
}

}  // namespace mapcanvas
