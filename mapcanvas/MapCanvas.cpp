/*
 * Keeps a view of a map and draws it in two steps. Changes to the view pass through viewChanged,
 * which cancels the frame being drawn, repaints at once from the last buffer moved into the new
 * view, and starts a timer. When the timer fires, startFrame gathers the scene on the GUI thread
 * and hands it to a worker as a Job; frameDone then takes the image over as the new buffer.
 * Overlays are not in the buffer: paintEvent draws them over it each time. Window points become
 * display coordinates through mView and map coordinates through mProjection, so code that may
 * replace the projection has to do so before it computes a view.
 */
#include "mapcanvas/MapCanvas.h"

#include "mapcanvas/MapRenderer.h"
#include "mapcanvas/PanFrame.h"
#include "mapengine/MapLibrary.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace mapcanvas {

using mapengine::Figure;
using mapengine::MapPoint;
using mapengine::MapRect;
using mapengine::ProjType;

namespace {

const QColor kHighlight(0, 200, 255);
constexpr double kClickSlop = 4;  // pixels a press may move and still be a click
// The most a frame is blown up to stand in for a resized view while that view is drawn: beyond it,
// its pixels show as blocks, not as the map.
constexpr double kMostStandInEnlargement = 4;

// The figure stays in map coordinates with their kind, and is projected at each paint, so a
// highlight follows the map through pans, zooms and a change of projection.
struct Drawn {
  Figure figure;  // map coordinates
  ProjType kind = ProjType::Geographic;
  QPen pen;
  QBrush brush;
};

}  // namespace

struct MapCanvas::Overlay {
  std::vector<Drawn> shapes;  // transient: wiped by a refresh
  struct Circle {
    MapPoint centre;
    double metres;
    QPen pen;
  };
  std::vector<Circle> circles;
  struct Symbol {
    MapPoint at;
    QColor colour;
    double sizeMm;
  };
  std::vector<Symbol> symbols;
  std::vector<Drawn> highlights;  // of the highlighted entities; kept until the next highlight
  // Leaves the highlights out: they outlast view changes and refreshes, which call this.
  void wipe() {
    shapes.clear();
    circles.clear();
    symbols.clear();
  }
};

// Shared by the widget and the worker. The worker's lambda holds its own shared_ptr, so the job
// lives on when mJob is reset or replaced. Once the worker runs, cancel is the only member still
// written, which is why it alone is atomic.
struct MapCanvas::Job {
  MapRenderView view;
  std::atomic<bool> cancel{false};
  QImage previous;              // the frame to move, when only a pan came between
  std::optional<QPoint> shift;  // where the previous frame lands
};

MapCanvas::MapCanvas(QWidget* parent)
    : QWidget(parent), mProjection(std::make_unique<DisplayProjection>()), mOverlay(std::make_unique<Overlay>()) {
  // Without tracking, Qt sends move events only while a button is held, and the rubber band of a
  // track would not follow the pointer between clicks.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt then does not clear the background before a paint, so paintEvent has to fill the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Single shot, and restarted by each viewChanged: a burst of pans or wheel steps gives one
  // frame, 40 ms after the last of them.
  mFrameTimer.setSingleShot(true);
  mFrameTimer.setInterval(40);
  connect(&mFrameTimer, &QTimer::timeout, this, &MapCanvas::startFrame);
  connect(&mWatcher, &QFutureWatcher<QImage>::finished, this, &MapCanvas::frameDone);
}

MapCanvas::~MapCanvas() {
  // Raised before the wait, so that the worker can stop early instead of drawing its frame to the
  // end.
  if (mJob) mJob->cancel = true;
  mWatcher.waitForFinished();
}

// Drops what belongs to the former map: cached figures, selection, highlights and drawings. No
// frame is asked for here; it comes with the next refresh or view change.
void MapCanvas::setCompoundMap(mapengine::CompoundMap* map) {
  mMap = map;
  mCache.clear();
  mSelection.clear();
  mHighlighted.clear();
  mOverlay = std::make_unique<Overlay>();
}

void MapCanvas::setInteractionSwitches(bool mouse, bool keyboard, bool wheel) {
  mMouseOn = mouse;
  mKeyboardOn = keyboard;
  mWheelOn = wheel;
}

ProjType MapCanvas::mapKind() const {
  return mProjection->isPlane() ? ProjType::GaussPlane : ProjType::Geographic;
}

// display is written even when the result is false, so callers test the result before they use it.
bool MapCanvas::toDisplay(const MapPoint& map, MapPoint& display) const {
  display = map;
  // Map coordinates under a projection are degrees; on the plane display they are drawn as they are.
  return mProjection->forward(display, ProjType::Geographic);
}

void MapCanvas::setProjection(int mode, int code) {
  mProjectionMode = mode;
  // The plane display is not laid out about a centre, so code 0 spares the reading of the figures.
  const MapRect extent = code != 0 ? degreeExtent() : MapRect();
  // A map without figures keeps the place shown (when it is one in degrees) until figures come.
  MapPoint place = extent.empty ? centre() : extent.centre();
  if (!DisplayProjection::toDegrees(place, ProjType::Geographic)) place = {};
  // Replaced only now, because centre() above still needs the former projection to turn the view's
  // centre into map coordinates.
  mProjection = std::make_unique<DisplayProjection>(code, place);
  // While this is false, followPlace recentres on the first place it is given, however near that
  // is.
  mProjectionPlaced = !extent.empty;
  mRedrawAll = true;
  viewChanged();
}

MapRect MapCanvas::degreeExtent() {
  MapRect extent;
  mapengine::MapLibrary* library = mMap ? mapengine::MapLibrary::fromHandle(mMap->libraryHandle()) : nullptr;
  if (!library || !mMap->isOpen()) return extent;
  for (int position = 0; position < mMap->count(); ++position) {
    const std::optional<mapengine::LayerConfig> config = mMap->at(position);
    if (!config || config->image || !config->visible) continue;
    const mapengine::MapLayer layer = library->layer(config->name);
    // These bounds are in the layer's own coordinates, not the display's, so the extent can be
    // found before a display projection is chosen from it.
    const std::shared_ptr<const LayerFigures> stored = mCache.storedFigures(layer);
    if (!stored || stored->figures().empty()) continue;
    const QRectF b = stored->bounds();
    // All four corners are converted, because a rectangle in plane metres is not one in degrees
    // and two opposite corners could miss part of it. A corner that cannot be converted is left
    // out.
    for (MapPoint corner : {MapPoint{b.left(), b.top()}, MapPoint{b.right(), b.bottom()},
                            MapPoint{b.left(), b.bottom()}, MapPoint{b.right(), b.top()}})
      if (DisplayProjection::toDegrees(corner, layer.projType())) extent.include(corner);
  }
  return extent;
}

void MapCanvas::followPlace(const MapPoint& place) {
  constexpr double kFollowDegrees = 1;
  MapPoint degrees = place;
  if (mProjection->isPlane() || !DisplayProjection::toDegrees(degrees, ProjType::Geographic)) return;
  const MapPoint now = mProjection->centre();
  // With the centre at 114, 30, a place at 114.8, 30.5 keeps the projection, while one at 115.2,
  // 30 lies 1.2 degrees off and gets a new one.
  if (mProjectionPlaced && std::abs(degrees.x - now.x) <= kFollowDegrees &&
      std::abs(degrees.y - now.y) <= kFollowDegrees)
    return;
  mProjection = std::make_unique<DisplayProjection>(mProjection->code(), degrees);
  mProjectionPlaced = true;
  // The last buffer was laid out in the former display coordinates, so moving it could not give
  // the new frame.
  mRedrawAll = true;
}

// The box in display coordinates of the visible layers: figures count by their bounds, images by
// their outline.
MapRect MapCanvas::fullDisplayExtent() const {
  MapRect full;
  if (!mMap) return full;
  auto* self = const_cast<MapCanvas*>(this);
  // A default configuration to compare with: an image whose geoTransform still equals the default
  // has been given no place and must not stretch the extent.
  static const mapengine::LayerConfig unplaced;
  for (const SceneLayer& layer : self->mCache.scene(*mMap, *mProjection)) {
    if (!layer.config.visible) continue;
    QRectF b;
    if (layer.figures && !layer.figures->figures().empty())
      b = layer.figures->bounds();
    else if (!layer.image.isNull() && layer.config.geoTransform != unplaced.geoTransform)
      b = layer.imageToDisplay.mapRect(QRectF(QPointF(0, 0), QSizeF(layer.image.size())));  // a placed image
    else
      continue;
    full.include(MapPoint{b.left(), b.top()});
    full.include(MapPoint{b.right(), b.bottom()});
  }
  return full;
}

MapRect MapCanvas::toMapRect(const MapRect& display) const {
  MapRect map;
  if (display.empty) return map;
  // Four corners again, since a projected rectangle is turned or bent in map coordinates. The
  // result stays empty when none of them has an inverse.
  for (MapPoint p : {MapPoint{display.minX, display.minY}, MapPoint{display.maxX, display.maxY},
                     MapPoint{display.minX, display.maxY}, MapPoint{display.maxX, display.minY}})
    if (mProjection->inverse(p)) map.include(p);
  return map;
}

MapRect MapCanvas::fullExtent() const {
  return toMapRect(fullDisplayExtent());
}

MapRect MapCanvas::visibleExtent() const {
  return toMapRect(mView.visibleRect());
}

MapPoint MapCanvas::centre() const {
  MapPoint p = mView.centre;
  mProjection->inverse(p);
  return p;
}

double MapCanvas::scale() const {
  return mView.scale(mProjection->groundPerUnit(mView.centre));
}

double MapCanvas::metresPerPixel() const {
  return mView.unitsPerPixel * mProjection->groundPerUnit(mView.centre);
}

void MapCanvas::showWholeMap() {
  // Comes before fullDisplayExtent, whose coordinates depend on the projection that this may
  // replace.
  if (const MapRect extent = degreeExtent(); !extent.empty) followPlace(extent.centre());
  const MapRect full = fullDisplayExtent();
  if (!full.empty) {
    MapRect padded = full;
    // Two hundredths of the longer side on every edge: an extent of 1000 by 400 gets a margin of
    // 20 and becomes 1040 by 440.
    const double margin = std::max(full.width(), full.height()) * 0.02;
    padded.include(MapPoint{full.minX - margin, full.minY - margin});
    padded.include(MapPoint{full.maxX + margin, full.maxY + margin});
    mView = ViewTransform::fitting(padded, size(), logicalDpiX());
    viewChanged();
  }
  // Set after viewChanged, which clears it, and also when there was nothing to show, so that the
  // next resize tries again.
  mWholeMap = true;
}

void MapCanvas::setViewRect(double x1, double y1, double x2, double y2) {
  // The projection is settled first; the corners below must be projected with the one that will
  // draw them.
  followPlace({(x1 + x2) / 2, (y1 + y2) / 2});
  MapRect display;
  for (MapPoint p : {MapPoint{x1, y1}, MapPoint{x2, y2}, MapPoint{x1, y2}, MapPoint{x2, y1}}) {
    MapPoint d;
    if (toDisplay(p, d)) display.include(d);
  }
  if (display.empty) return;
  mView = ViewTransform::fitting(display, size(), logicalDpiX());
  viewChanged();
  // Has to follow viewChanged, which resets it.
  mFit = display;
}

void MapCanvas::setScaleAndCentre(double newScale, const MapPoint& at) {
  MapPoint display;
  if (newScale <= 0) return;
  followPlace(at);
  if (!toDisplay(at, display)) return;
  mView.centre = display;
  const double ground = mProjection->groundPerUnit(display);
  // The metres a pixel covers on the ground, divided by the metres in a display unit. At 1 :
  // 10000, 96 dpi and 1 metre per unit: 10000 × 0.0254 / 96, about 2.65 units per pixel.
  mView.unitsPerPixel = newScale * 0.0254 / (mView.dpi * ground);
  viewChanged();
}

void MapCanvas::centreOn(const MapPoint& at) {
  followPlace(at);
  MapPoint display;
  if (!toDisplay(at, display)) return;
  mView.centre = display;
  viewChanged();
}

void MapCanvas::focusEntity(qint64 oid) {
  mapengine::MapLibrary* library = mMap ? mapengine::MapLibrary::fromHandle(mMap->libraryHandle()) : nullptr;
  if (!library) return;
  const mapengine::MapEntity entity = library->entity(oid);
  if (!entity.isValid()) return;
  mSelection = mapengine::OidList{oid};
  const MapRect box = entity.bounds();
  if (MapPoint middle = box.centre(); DisplayProjection::toDegrees(middle, entity.projType())) followPlace(middle);
  MapPoint a{box.minX, box.minY}, b{box.maxX, box.maxY};
  if (!mProjection->forward(a, entity.projType()) || !mProjection->forward(b, entity.projType())) return;
  mView.centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Units per pixel at which the box just fits the tighter direction; the lower bound of 1 keeps a
  // canvas without size from dividing by zero.
  const double need = std::max(std::abs(b.x - a.x) / std::max(1, width()), std::abs(b.y - a.y) / std::max(1, height()));
  // Only ever zooms out. If the box needs 10 and the view has 4, the view goes to 12, leaving some
  // room around; if it needs 3, or 0 for a single point, 4 stays.
  if (need > mView.unitsPerPixel) mView.unitsPerPixel = need * 1.2;
  viewChanged();
}

std::optional<MapPoint> MapCanvas::windowToMap(const QPointF& window) const {
  MapPoint p = mView.toDisplay(window);
  if (!mProjection->inverse(p)) return std::nullopt;
  return p;
}

std::optional<MapPoint> MapCanvas::windowToDegrees(const QPointF& window) const {
  std::optional<MapPoint> point = windowToMap(window);
  if (point && mProjection->isPlane() && !DisplayProjection::toDegrees(*point, ProjType::GaussPlane))
    return std::nullopt;
  return point;
}

std::optional<QPointF> MapCanvas::mapToWindow(const MapPoint& map) const {
  MapPoint display;
  if (!toDisplay(map, display)) return std::nullopt;
  return mView.toWindow(display);
}

void MapCanvas::highlight(const mapengine::OidList& oids) {
  // The list is kept as given; an id without a valid entity stays in it but draws nothing.
  mHighlighted = oids;
  mOverlay->highlights.clear();
  mapengine::MapLibrary* library = mMap ? mapengine::MapLibrary::fromHandle(mMap->libraryHandle()) : nullptr;
  if (library)
    for (qint64 oid : oids) {
      const mapengine::MapEntity entity = library->entity(oid);
      if (entity.isValid())
        mOverlay->highlights.push_back(
            {entity.figure(), entity.projType(), QPen(kHighlight, 2.5), QBrush(QColor(0, 200, 255, 60))});
    }
  update();
}

void MapCanvas::drawHighlight(const Figure& figure) {
  // Kept among the shapes rather than the highlights, so that wipe removes it.
  mOverlay->shapes.push_back({figure, mapKind(), QPen(kHighlight, 3), QBrush(QColor(0, 200, 255, 90))});
  update();
}

void MapCanvas::drawShape(const Figure& figure, const mapengine::DrawingStyle& style) {
  mOverlay->shapes.push_back({figure, mapKind(), MapRenderer::pen(style, logicalDpiX()),
                              figure.type == mapengine::EntityType::Area ? MapRenderer::brush(style) : QBrush()});
  update();
}

void MapCanvas::drawSymbol(const MapPoint& at, const QColor& colour, double sizeMm) {
  mOverlay->symbols.push_back({at, colour, sizeMm});
  update();
}

void MapCanvas::clearDrawings() {
  mOverlay->wipe();
  update();
}

void MapCanvas::drawCircle(const MapPoint& c, double radiusMetres, int lineWidth, const QColor& colour) {
  mOverlay->circles.push_back({c, radiusMetres, QPen(colour, lineWidth)});
  update();
}

void MapCanvas::trackShape(int kind, ShapeTracker::Done done) {
  mTrackedShape.clear();
  // Runs when the track ends and keeps its vertices and kind, from which paintOverlays goes on
  // drawing the shape. done comes last, so a callback that calls endMeasureTrack finds the shape
  // stored and can remove it.
  mTracker.start(kind, [this, kind, done = std::move(done)](bool finished, const mapengine::PointList& points) {
    mTrackedShape = points.points();
    mTrackedKind = kind;
    update();
    if (done) done(finished, points);
  });
  // Brings key presses here, so that Escape can cancel the track.
  setFocus();
}

void MapCanvas::endMeasureTrack() {
  mTrackedShape.clear();
  mTrackedKind = 0;
  update();
}

// --- drawing ---

MapRenderView MapCanvas::renderView(const ViewTransform& view) {
  // Works from the view passed in rather than mView, so that renderTo can give it one sized for
  // another device. It uses mCache and therefore runs on the caller's thread, before any worker
  // starts.
  MapRenderView render;
  if (mMap) render.layers = mCache.scene(*mMap, *mProjection);
  render.transform = view;
  render.scale = view.scale(mProjection->groundPerUnit(view.centre));
  render.textScale = sheetTextScale(render.scale);
  if (mPage || mSheetScale > 0) render.minTextMm = 0;
  return render;
}

double MapCanvas::sheetTextScale(double viewScale) const {
  // A sheet scale wins over the page's scale. For a sheet at 1 : 5000 in a view at 1 : 10000 the
  // factor is 0.5, so lettering of 3 mm is drawn 1.5 mm high.
  return mSheetScale > 0 && viewScale > 0 ? mSheetScale / viewScale : mTextScale;
}

double MapCanvas::textScale() const {
  return sheetTextScale(scale());
}

void MapCanvas::showSheetAt(double denominator) {
  if (mSheetScale == denominator) return;
  mSheetScale = denominator;
  refresh();
}

void MapCanvas::showPage(double scale) {
  // mPage is tested too: a first call with 1, the starting value of mTextScale, still has to
  // refresh.
  if (mPage && mTextScale == scale) return;
  mPage = true;
  mTextScale = scale;
  refresh();
}

void MapCanvas::refresh() {
  // A refresh keeps a view asked for as a rectangle or as the whole map.
  const std::optional<MapRect> fit = mFit;
  const bool wholeMap = mWholeMap;
  mOverlay->wipe();
  mTrackedShape.clear();
  mRedrawAll = true;  // asked to draw anew: nothing of the last frame is reused
  viewChanged();
  // Put back after viewChanged, which has just cleared both.
  mFit = fit;
  mWholeMap = wholeMap;
}

// Does not go through viewChanged, which would wipe the drawings and forget a fitted rectangle or
// the whole map.
bool MapCanvas::redrawChanged() {
  if (!mMap || FigureCache::layerCounts(*mMap) == mFrameCounts) return false;
  mRedrawAll = true;
  if (mJob) mJob->cancel = true;
  update();
  // A frame already asked for is not put off: looks quicker than its delay would starve it.
  if (!mFrameTimer.isActive()) mFrameTimer.start();
  return true;
}

// To be called after mView is set. It forgets mFit and mWholeMap, so a caller that wants either
// kept sets it again afterwards.
void MapCanvas::viewChanged() {
  mFit.reset();
  mWholeMap = false;
  // Drawings on the map last until the map is drawn again, as the callers expect.
  mOverlay->wipe();
  if (mJob) mJob->cancel = true;
  update();
  mFrameTimer.start();
}

void MapCanvas::startFrame() {
  // One worker at a time: the old one is told to stop, then waited for, which holds the GUI thread
  // until it gives up.
  if (mJob) mJob->cancel = true;
  mWatcher.waitForFinished();
  auto job = std::make_shared<Job>();
  // Taken before the figures are read: a read that brings other programs' commits in moves them.
  mFrameCounts = mMap ? FigureCache::layerCounts(*mMap) : decltype(mFrameCounts)();
  job->view = renderView(mView);
  if (mHasBuffer && !mRedrawAll) {
    // Holds a value only when the new view can be had by moving the last frame; otherwise the
    // worker draws the whole image.
    job->shift = PanFrame::reusableShift(mBufferRender, job->view);
    if (job->shift) job->previous = mBuffer;
  }
  // Set before the future is watched, so that frameDone finds the job its image belongs to.
  mJob = job;
  // Captures the job and not the widget: the worker reads its own view and touches no member of
  // the canvas.
  mWatcher.setFuture(QtConcurrent::run([job]() {
    if (job->shift) return PanFrame::draw(job->previous, *job->shift, job->view, job->view.transform.dpi, &job->cancel);
    QImage image(job->view.transform.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    MapRenderer::render(painter, job->view, job->view.transform.dpi, &job->cancel);
    return image;
  }));
}

void MapCanvas::frameDone() {
  // A cancelled frame may be half drawn and is dropped. There is no job when waitForFrame has
  // already taken the frame and the finished signal arrives after it.
  if (!mJob || mJob->cancel) return;
  mBuffer = mWatcher.result();
  mBufferView = mJob->view.transform;
  mBufferRender = mJob->view;
  // Cleared only by a frame that was completed, so a cancelled full redraw is still owed by the
  // next one.
  mRedrawAll = false;
  mHasBuffer = true;
  mJob.reset();
  update();
  emit viewDrawn();
}

void MapCanvas::waitForFrame() {
  // A frame that is only scheduled is started now, or there would be nothing to wait for.
  if (mFrameTimer.isActive()) {
    mFrameTimer.stop();
    startFrame();
  }
  mWatcher.waitForFinished();
  // The wait does not run the event loop, so the finished signal is not delivered yet and the
  // frame is taken here.
  if (mJob) frameDone();
}

// Draws synchronously and afresh for the device, without the buffer. Highlights and transient
// drawings are not part of the render view and do not appear.
void MapCanvas::renderTo(QPainter& painter, const QSize& deviceSize, double dpi) {
  const MapRenderView view = renderView(mView.resized(deviceSize, dpi));
  MapRenderer::render(painter, view, dpi);
}

QImage MapCanvas::renderImage(const QSize& imageSize, double dpi) {
  QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderTo(painter, imageSize, dpi);
  return image;
}

void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (mHasBuffer) {
    // The buffer's pixels carried into the current view: old window → display → new window.
    const double k = mBufferView.unitsPerPixel / mView.unitsPerPixel;
    const QPointF origin = mView.toWindow(mBufferView.toDisplay(QPointF(0, 0)));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(origin);
    painter.scale(k, k);
    painter.drawImage(QPointF(0, 0), mBuffer);
    painter.restore();
  }
  painter.setRenderHint(QPainter::Antialiasing);
  paintOverlays(painter);
}

void MapCanvas::paintOverlays(QPainter& painter) {
  // Points without a place in the display are left out and their neighbours joined, so the result
  // can be shorter than the input, even empty; hence the size checks below.
  const auto polygonOf = [this](const std::vector<MapPoint>& pts, ProjType kind) {
    QPolygonF polygon;
    for (MapPoint p : pts)
      if (mProjection->forward(p, kind)) polygon.append(mView.toWindow(p));
    return polygon;
  };
  const auto drawFigure = [&](const Drawn& drawn) {
    painter.setPen(drawn.pen);
    painter.setBrush(drawn.brush);
    const Figure& f = drawn.figure;
    if (f.type == mapengine::EntityType::Area) {
      for (const mapengine::Polygon& polygon : f.polygons) painter.drawPolygon(polygonOf(polygon.outer, drawn.kind));
    } else if (f.type == mapengine::EntityType::Line) {
      painter.drawPolyline(polygonOf(f.points, drawn.kind));
    } else if (!f.points.empty()) {
      const QPolygonF at = polygonOf(f.points, drawn.kind);
      if (!at.isEmpty()) painter.drawEllipse(at.first(), 3, 3);
    }
  };
  for (const Drawn& drawn : mOverlay->highlights) drawFigure(drawn);
  for (const Drawn& drawn : mOverlay->shapes) drawFigure(drawn);
  for (const Overlay::Symbol& symbol : mOverlay->symbols)
    if (const auto at = mapToWindow(symbol.at)) {
      // Length of each arm of the cross, at 25.4 mm to the inch: 5 mm at 96 dpi gives about 19
      // pixels. Tiny sizes are held at 2 pixels.
      const double r = std::max(2.0, symbol.sizeMm / 25.4 * logicalDpiX());
      painter.setPen(QPen(symbol.colour, 2));
      painter.drawLine(*at - QPointF(r, 0), *at + QPointF(r, 0));
      painter.drawLine(*at - QPointF(0, r), *at + QPointF(0, r));
    }
  // The figures above may have left a fill set, which would cover the map inside the circles.
  painter.setBrush(Qt::NoBrush);
  // Taken at the centre of the view and used for all circles: 500 metres at 2 metres per pixel
  // gives a radius of 250 pixels.
  const double perPixel = metresPerPixel();
  for (const Overlay::Circle& circle : mOverlay->circles)
    if (const auto at = mapToWindow(circle.centre); at && perPixel > 0) {
      painter.setPen(circle.pen);
      painter.drawEllipse(*at, circle.metres / perPixel, circle.metres / perPixel);
    }
  // The track in progress with its rubber band, or the last finished one.
  std::vector<MapPoint> track = mTracker.isActive() ? mTracker.vertices() : mTrackedShape;
  const int kind = mTracker.isActive() ? mTracker.kind() : mTrackedKind;
  // The pointer stands in as the next vertex, which gives the rubber band; it is added to this
  // copy only.
  if (mTracker.isActive() && !track.empty()) track.push_back(mTracker.cursor());
  if (track.empty()) return;
  painter.setPen(QPen(Qt::red, 1.5));
  const QPolygonF line = polygonOf(track, ProjType::Geographic);
  // Two opposite corners span a rectangle upright in the window, and normalized lets them come in
  // either order. With a single point the polyline branch is taken.
  if (kind == ShapeTracker::Rectangle && line.size() >= 2)
    painter.drawRect(QRectF(line[0], line[1]).normalized());
  else if (kind == ShapeTracker::Polygon)
    painter.drawPolygon(line);
  else
    painter.drawPolyline(line);
}

void MapCanvas::resizeEvent(QResizeEvent*) {
  // Returns before anything is cleared, so a requested rectangle or whole map waits for a real
  // size.
  if (size().isEmpty()) return;
  // A view asked for as a rectangle or as the whole map keeps showing it whole (the window was
  // hidden or not laid out yet when it was set, and the map may have gained figures since).
  if (mWholeMap) {
    showWholeMap();
  } else {
    const std::optional<MapRect> fit = mFit;
    mView = fit ? ViewTransform::fitting(*fit, size(), logicalDpiX()) : mView.resized(size(), logicalDpiX());
    viewChanged();
    mFit = fit;
  }
  // Comes last because it compares the buffer with the resolution of the new view.
  dropBlownUpFrame();
}

void MapCanvas::dropBlownUpFrame() {
  // A frame drawn for a much smaller canvas (a window not yet laid out or maximized) leaves the
  // canvas white until the view is drawn at its size.
  if (mHasBuffer && mBufferView.unitsPerPixel > kMostStandInEnlargement * mView.unitsPerPixel) {
    mHasBuffer = false;
    mBuffer = QImage();
  }
}

// --- mouse and keys ---

void MapCanvas::mousePressEvent(QMouseEvent* event) {
  if (!mMouseOn) return;
  mPressAt = event->position().toPoint();
  mPressButton = event->button();
  mDragging = false;
  // Panning measures from this copy for as long as the button is held.
  mPressView = mView;
  emit mousePressed(int(event->button()), mPressAt);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!mMouseOn) return;
  const QPoint at = event->position().toPoint();
  if (mTracker.isActive()) {
    if (const auto p = windowToMap(at)) mTracker.move(*p);
    update();
  } else if (event->buttons() & Qt::LeftButton) {
    // The sum of both offsets counts: 2 right and 2 down is still a click, 3 and 2 is a drag. Once
    // dragging, a return to the start does not make it a click again.
    if ((at - mPressAt).manhattanLength() > kClickSlop) mDragging = true;
    if (mDragging && mTool == Pan) {
      // Each move starts over from the view at the press, so the pan equals the whole pointer
      // offset and no rounding adds up. Dragging 30 pixels right puts the point 30 pixels left of
      // the old middle into the centre.
      mView = mPressView;
      mView.centre = mPressView.toDisplay(QPointF(mPressView.size.width() / 2.0, mPressView.size.height() / 2.0) -
                                          QPointF(at - mPressAt));
      viewChanged();
    } else if (mDragging && mTool == ZoomIn) {
      update();
    }
  }
  emit mouseMoved(int(event->buttons()), at);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!mMouseOn) return;
  const QPoint at = event->position().toPoint();
  // Read before the flag is reset for the next press.
  const bool click = !mDragging;
  mDragging = false;
  // While a track runs it takes the release: the right button ends it, a left click adds a vertex,
  // a drag adds none, and the current tool does not act.
  if (mTracker.isActive()) {
    if (event->button() == Qt::RightButton)
      mTracker.finish();
    else if (event->button() == Qt::LeftButton && click)
      if (const auto p = windowToMap(at)) mTracker.click(*p);
    update();
    emit mouseReleased(int(event->button()), at);
    return;
  }
  // Sent before the tool acts, so listeners still see the view as it was when the button came up.
  emit mouseReleased(int(event->button()), at);
  if (event->button() != Qt::LeftButton) return;
  if (mTool == ZoomIn) {
    if (click) {
      zoomAt(at, 0.5);
    } else {
      const MapPoint a = mView.toDisplay(mPressAt), b = mView.toDisplay(at);
      // Grown from both corners, so the box may be dragged in any direction.
      MapRect r;
      r.include(a);
      r.include(b);
      mView = ViewTransform::fitting(r, size(), logicalDpiX());
      viewChanged();
    }
  } else if (mTool == ZoomOut && click) {
    zoomAt(at, 2);
  } else if (mTool == Select && click) {
    select(at);
  }
}

void MapCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click here instead of to mousePressEvent.
  if (mTracker.isActive()) {
    if (const auto p = windowToMap(event->position())) mTracker.click(*p);
    mTracker.finish();
    update();
  }
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
  // Purely horizontal scrolling has a vertical delta of 0 and would otherwise count as zooming
  // out.
  if (!mWheelOn || event->angleDelta().y() == 0) return;
  // The two factors are reciprocal, so a step in and a step out at the same point restore the
  // view.
  zoomAt(event->position(), event->angleDelta().y() > 0 ? 0.8 : 1.25);
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
  // Works even with the keyboard switch off, and this Escape is not passed on as keyPressed.
  if (mTracker.isActive() && event->key() == Qt::Key_Escape) {
    mTracker.cancel();
    update();
    return;
  }
  if (mKeyboardOn) emit keyPressed(event->key(), int(event->modifiers()));
}

void MapCanvas::zoomAt(const QPointF& window, double factor) {
  // The point under the cursor stays where it is.
  const MapPoint fixed = mView.toDisplay(window);
  // With the centre at x 1000, 2 units per pixel and the pointer 100 pixels right of it, the point
  // is 1200. Halved, the pointer would show 1100, so the centre moves by 100 to 1100 and 1200 is
  // under the pointer again.
  mView.unitsPerPixel *= factor;
  const MapPoint moved = mView.toDisplay(window);
  mView.centre.x += fixed.x - moved.x;
  mView.centre.y += fixed.y - moved.y;
  viewChanged();
}

void MapCanvas::select(const QPoint& window) {
  mapengine::MapLibrary* library = mMap ? mapengine::MapLibrary::fromHandle(mMap->libraryHandle()) : nullptr;
  const std::optional<MapPoint> at = windowToMap(window);
  qint64 found = 0;
  if (library && at) {
    // Three pixels on the ground: 6 metres at 2 metres per pixel.
    const double tolerance = 3 * metresPerPixel();
    const double currentScale = scale();
    // Layers are asked in map order and the first hit ends the search.
    for (int position = 0; position < mMap->count() && found == 0; ++position) {
      const std::optional<mapengine::LayerConfig> config = mMap->at(position);
      // Images, hidden layers and layers outside their scale range are not drawn as figures now,
      // so they cannot be hit.
      if (!config || config->image || !config->visible || !MapRenderer::inScaleRange(*config, currentScale)) continue;
      mapengine::MapLayer layer = library->layer(config->name);
      if (!layer.isValid()) continue;
      found = layer.entityAt(*at, tolerance);
    }
  }
  // A miss leaves the earlier selection in place; picked is sent either way.
  if (found > 0) {
    mSelection = mapengine::OidList{found};
    emit entitySelected(found);
  }
  emit picked(int(Qt::LeftButton), window);
}

}  // namespace mapcanvas
