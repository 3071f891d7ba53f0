#pragma once
// The map control of the programs: a back-buffered widget over a compound map of the engine. It
// keeps the view (projection, centre, scale), the tool (9 select, 1 zoom in, 2 zoom out, 3 pan),
// the selection and highlights, transient drawings (shapes, symbols, circles) that the next refresh
// wipes, and interactive tracking of shapes. Map coordinates are the layers' own: degrees under a
// projection code other than 0, plane metres under code 0.
//
// A pan or zoom shows the moved back buffer at once; the sharp frame is drawn on another thread
// and replaces it, unless a newer view change cancels it first; after a pan by whole pixels it moves
// the last sharp frame and draws only the uncovered strips. For one click with the select
// tool, entitySelected comes before picked.

#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/FigureCache.h"
#include "mapcanvas/ShapeTracker.h"
#include "mapcanvas/ViewTransform.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/LayerConfig.h"
#include "mapengine/OidList.h"

#include <QFutureWatcher>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mapcanvas {

class MapCanvas : public QWidget {
  Q_OBJECT
 public:
  enum Tool { ZoomIn = 1, ZoomOut = 2, Pan = 3, Select = 9 };

  explicit MapCanvas(QWidget* parent = nullptr);
  ~MapCanvas() override;

  /// The compound map to draw (not owned; it must outlive the canvas or be set back to nullptr).
  void setCompoundMap(mapengine::CompoundMap* map);
  mapengine::CompoundMap* compoundMap() const { return mMap; }

  // --- tools and switches ---
  void setTool(int tool) { mTool = tool; }
  int tool() const { return mTool; }
  /// The three interaction switches: mouse, keyboard, wheel zoom.
  void setInteractionSwitches(bool mouse, bool keyboard, bool wheel);

  // --- projection ---
  /// Mode as the callers set it (1 fixed, 2 automatic) and code (0 plane, 1, 1002, 3002), centred
  /// on the map's figures. A projected display follows what it is asked to show: showing the whole
  /// map centres it on the figures again, and a view set on a place more than a degree away from its
  /// centre (or set before the map held any figure) centres it on that place, so that figures keep
  /// their shape and only the meridian convergence turns them.
  void setProjection(int mode, int code);
  int projectionMode() const { return mProjectionMode; }
  int projectionCode() const { return mProjection->code(); }
  /// The geographic centre (degrees) about which a projected display is laid out.
  mapengine::MapPoint projectionCentre() const { return mProjection->centre(); }

  // --- view (map coordinates) ---
  mapengine::MapRect fullExtent() const;
  mapengine::MapRect visibleExtent() const;
  mapengine::MapPoint centre() const;
  /// Ground metres per screen metre at the centre of the view (scale denominator).
  double scale() const;
  /// Shows the whole map; a canvas not laid out yet, or a map without figures yet, shows it once the
  /// canvas gets its size (until the view is changed otherwise).
  void showWholeMap();
  /// Shows the rectangle of two opposite corners whole.
  void setViewRect(double x1, double y1, double x2, double y2);
  void setScaleAndCentre(double scale, const mapengine::MapPoint& centre);
  void centreOn(const mapengine::MapPoint& centre);
  /// Selects an entity and brings it into the middle of the view (zooming out when it does not fit).
  void focusEntity(qint64 oid);
  const ViewTransform& view() const { return mView; }

  // --- conversion ---
  std::optional<mapengine::MapPoint> windowToMap(const QPointF& window) const;
  std::optional<QPointF> mapToWindow(const mapengine::MapPoint& map) const;
  /// Longitude and latitude (degrees) under a window point: the map coordinates, with Gauss plane
  /// points (easting with zone digits) of the plane display taken back to degrees.
  std::optional<mapengine::MapPoint> windowToDegrees(const QPointF& window) const;
  /// Metres on the ground that a window pixel spans at the centre of the view.
  double metresPerPixel() const;

  // --- selection, focus layer, highlights and transient drawings ---
  mapengine::OidList selection() const { return mSelection; }
  void setSelection(const mapengine::OidList& oids) { mSelection = oids; }
  QString focusLayer() const { return mFocusLayer; }
  void setFocusLayer(const QString& name) { mFocusLayer = name; }
  /// Highlights the entities (replacing the earlier highlight; an empty list highlights nothing).
  void highlight(const mapengine::OidList& oids);
  mapengine::OidList highlighted() const { return mHighlighted; }
  /// Draws a figure highlighted until the next refresh.
  void drawHighlight(const mapengine::Figure& figure);
  void drawShape(const mapengine::Figure& figure, const mapengine::DrawingStyle& style);
  void drawSymbol(const mapengine::MapPoint& at, const QColor& colour, double sizeMm);
  /// Wipes the transient drawings (shapes, symbols, circles) without drawing the map anew.
  void clearDrawings();
  /// A circle of a radius in metres about a map point.
  void drawCircle(const mapengine::MapPoint& centre, double radiusMetres, int width, const QColor& colour);

  // --- tracking ---
  /// Lets the user draw a shape (1 point, 2 line, 3 polygon, 4 rectangle); done runs when the
  /// track ends. The drawn shape stays shown until endMeasureTrack or the next refresh.
  void trackShape(int kind, ShapeTracker::Done done);
  bool isTracking() const { return mTracker.isActive(); }
  void endMeasureTrack();
  ShapeTracker& tracker() { return mTracker; }

  // --- drawing ---
  /// The canvas shows a sheet of paper reduced to scale screen millimetres per sheet millimetre (a
  /// page preview): annotation sizes, sheet millimetres, are drawn scaled by it and without the map
  /// window's readable minimum, so that the page looks as it prints.
  void showPage(double scale);
  /// The canvas shows a sheet that prints at 1 : denominator: annotation sizes, sheet millimetres,
  /// are drawn at the size the sheet's ground gives them in the view (scaled by denominator ÷ the
  /// view's scale, following zoom), without the readable minimum. 0 gives the map's own sizes back.
  void showSheetAt(double denominator);
  /// Device millimetres per sheet millimetre at which the view draws annotation sizes.
  double textScale() const;
  /// Draws the map anew (transient drawings wiped); the sharp frame follows asynchronously.
  void refresh();
  /// Draws the map anew when its layers changed since it was drawn (entities other programs added
  /// or removed that came into the library): the view, the selection and the drawings on the map
  /// stay, and only the changed figures are read. False when nothing changed.
  bool redrawChanged();
  void redraw() { refresh(); }
  /// Waits for the sharp frame in progress (tests, printing).
  void waitForFrame();
  /// Draws the current view on a painter whose device is size pixels at resolution dpi (printer,
  /// image export): the same ground extent, centred.
  void renderTo(QPainter& painter, const QSize& size, double dpi);
  QImage renderImage(const QSize& size, double dpi);
  /// Draws the map at a scale denominator (ground metres per metre of the device at the centre)
  /// about a map point, on a device of size pixels at dpi: a print at true scale, annotations at
  /// their sheet sizes (as renderExtent). Nothing when the
  /// scale is 0 or less or the point has no place in the display projection.
  void renderAtScale(QPainter& painter, const QSize& size, double dpi, const mapengine::MapPoint& centre, double scale);
  /// Draws a map rectangle whole, centred, on a device of size pixels at dpi; nothing for an empty
  /// rectangle.
  void renderExtent(QPainter& painter, const QSize& size, double dpi, const mapengine::MapRect& extent);
  FigureCache& cache() { return mCache; }

 signals:
  void mousePressed(int button, const QPoint& window);
  void mouseMoved(int button, const QPoint& window);
  void mouseReleased(int button, const QPoint& window);
  void keyPressed(int key, int modifiers);
  void picked(int button, const QPoint& window);
  void entitySelected(qint64 oid);
  void viewDrawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Overlay;
  struct Job;
  MapRenderView renderView(const ViewTransform& view);
  void viewChanged();
  void dropBlownUpFrame();
  void startFrame();
  void frameDone();
  void select(const QPoint& window);
  void zoomAt(const QPointF& window, double factor);
  bool toDisplay(const mapengine::MapPoint& map, mapengine::MapPoint& display) const;
  void paintOverlays(QPainter& painter);
  mapengine::MapRect fullDisplayExtent() const;
  /// The box in degrees of the figures of the map's visible layers (Gauss plane figures taken back
  /// to degrees); empty when they hold none.
  mapengine::MapRect degreeExtent();
  /// Centres a projected display on a place (degrees) when it has no centre from figures yet or the
  /// place lies more than a degree from its centre; the view must be set anew afterwards.
  void followPlace(const mapengine::MapPoint& place);
  /// The map rectangle holding the corners of a display rectangle.
  mapengine::MapRect toMapRect(const mapengine::MapRect& display) const;
  mapengine::ProjType mapKind() const;
  /// The text scale of a view of that scale denominator (see showPage, showSheetAt).
  double sheetTextScale(double viewScale) const;

  mapengine::CompoundMap* mMap = nullptr;
  std::unique_ptr<DisplayProjection> mProjection;
  bool mProjectionPlaced = false;  // a projected display is centred on figures or on a place shown
  int mProjectionMode = 2;
  ViewTransform mView;
  FigureCache mCache;
  double mTextScale = 1;  // see showPage
  bool mPage = false;
  double mSheetScale = 0;  // see showSheetAt
  int mTool = Select;
  bool mMouseOn = true, mKeyboardOn = true, mWheelOn = true;
  mapengine::OidList mSelection;
  mapengine::OidList mHighlighted;
  QString mFocusLayer;
  std::unique_ptr<Overlay> mOverlay;
  ShapeTracker mTracker;
  std::vector<mapengine::MapPoint> mTrackedShape;  // the last finished track, in map coordinates
  int mTrackedKind = 0;

  QImage mBuffer;
  ViewTransform mBufferView;
  MapRenderView mBufferRender;  // what the buffer was drawn from: a pan moves it instead of drawing anew
  bool mHasBuffer = false;
  bool mRedrawAll = true;  // the next sharp frame is drawn whole (refresh, projection, map)
  QTimer mFrameTimer;
  std::shared_ptr<Job> mJob;
  QFutureWatcher<QImage> mWatcher;
  std::vector<std::pair<qint64, quint64>> mFrameCounts;  // the layers' counts of changes the last frame began from

  std::optional<mapengine::MapRect> mFit;  // a display rectangle to show whole again after a resize
  bool mWholeMap = false;                  // the whole map is asked for: shown anew after a resize
  QPoint mPressAt;
  Qt::MouseButton mPressButton = Qt::NoButton;
  bool mDragging = false;
  ViewTransform mPressView;
};

}  // namespace mapcanvas
