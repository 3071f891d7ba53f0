// Known figures drawn through the map window: north-aligned rectangles stored in a library of
// degrees and in one of Gauss plane metres, opened from the menu (on a window the login loaded
// before the figures came, or on a library that holds them) and from a case screen. Each corner
// must be drawn where the display's projection puts it, the edges square to the screen but for
// the meridian convergence, and the cursor read-out must give the corner back.
#include "MapWindowFixture.h"

#include "veltrane/map/MapCommands.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/map/frmGetShape.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegServices.h"
#include "mapengine/GaussKruger.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/ProjHandles.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <numbers>

namespace {

using mapengine::MapPoint;

constexpr double kDegree = std::numbers::pi / 180;

double dm(int degrees, int minutes) {
  return degrees + minutes / 60.0;
}

struct Box {
  double west, south, east, north;  // degrees
};

struct Drawing {
  const char* name;
  std::vector<Box> blocks;
};

const Drawing kDrawings[] = {
    {"two blocks at 117E 40N",
     {{dm(117, 5), dm(40, 4), dm(117, 7), dm(40, 5)}, {dm(117, 8), dm(40, 4), dm(117, 9), dm(40, 5)}}},
    {"near the east edge of 6-degree zone 20", {{dm(119, 50), dm(40, 0), dm(119, 56), dm(40, 3)}}},
    {"county-sized", {{dm(116, 30), dm(39, 50), dm(117, 10), dm(40, 20)}}},
};

enum class Library { Degrees, GaussPlane };
enum class Opening {
  MenuAfterLoginLoad,   // the login loaded the window (hidden) on an empty library; figures came later
  MenuOnStoredFigures,  // the menu loads the window on a library that holds the figures
  CaseScreen,           // a case screen's map command, on the case of the figures
  PendingCase           // a case screen's map command on a case without a figure: drawn while loading
};

// The corners of a box in degrees: south-west, south-east, north-east, north-west.
std::array<MapPoint, 4> cornersOf(const Box& box) {
  return {MapPoint{box.west, box.south}, MapPoint{box.east, box.south}, MapPoint{box.east, box.north},
          MapPoint{box.west, box.north}};
}

// The 6-degree Gauss-Krüger zone of a drawing (by its first block).
mapengine::GaussKruger zoneOf(const Drawing& drawing) {
  mapengine::GaussKruger gauss;
  EXPECT_TRUE(gauss.configure((drawing.blocks[0].west + drawing.blocks[0].east) / 2, 6));
  return gauss;
}

// A corner as a Gauss plane layer holds it: easting with zone digits, northing.
MapPoint planeOf(const mapengine::GaussKruger& gauss, const MapPoint& degrees) {
  const auto plane = gauss.forward({degrees.x, degrees.y});
  EXPECT_TRUE(plane.has_value());
  return plane ? MapPoint{plane->y, plane->x} : MapPoint{};
}

// A transverse Mercator on the suite's ellipsoid about the central meridian: metres east, north.
MapPoint transverseMercator(double centralMeridian, const MapPoint& degrees) {
  PJ* pj = mapengine::krassovskyTransverseMercator(centralMeridian);
  const PJ_COORD out = proj_trans(pj, PJ_FWD, proj_coord(degrees.x * kDegree, degrees.y * kDegree, 0, 0));
  return {out.xy.x, out.xy.y};
}

// Meridian convergence (degrees) at a place, against a central meridian.
double convergence(double centralMeridian, const MapPoint& degrees) {
  return std::atan(std::tan((degrees.x - centralMeridian) * kDegree) * std::sin(degrees.y * kDegree)) / kDegree;
}

double distance(const QPointF& a, const QPointF& b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

void moveMouse(QWidget* widget, const QPoint& at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

bool isWhite(const QImage& image, const QPointF& at) {
  const QPoint p = at.toPoint();
  return image.rect().contains(p) && image.pixelColor(p) == QColor(Qt::white);
}

class MapDrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::make_unique<NewRegDatabase>(TestEngine::SQLite);
    if (!data->skipReason().isEmpty()) GTEST_SKIP() << data->skipReason().toStdString();
    map = std::make_unique<NewRegMap>(*data);
    ASSERT_TRUE(map->isOpen());
    state = openMapState(*data, *map);
    ASSERT_NE(state, nullptr);
    mapwindow::registerMapCommands(commands, *state, services, nullptr, {});
  }
  void TearDown() override { releaseMapState(state); }

  /// The drawing stored as registered right 1: its case row, its figure in 采矿申请登记 (one polygon
  /// per block, a compound entity over several) and the attribute row. A Gauss plane library holds
  /// the corners in metres of the drawing's zone. Without a figure only the case row is written.
  qint64 store(const Drawing& drawing, Library library, bool withFigure = true) {
    mapengine::MapLayer rights = state->oSpaDB.layer(schema::kRegisterTable);
    if (library == Library::GaussPlane) {
      EXPECT_EQ(rights.setProjType(mapengine::ProjType::GaussPlane), mapengine::MapError::None);
    }
    const mapengine::GaussKruger gauss = zoneOf(drawing);
    QString cood = QString::number(drawing.blocks.size()) + QLatin1Char(',');
    mapengine::OidList members;
    for (const Box& box : drawing.blocks) {
      mapengine::Ring ring;
      cood += QStringLiteral("4,");
      int number = 0;
      for (const MapPoint& corner : cornersOf(box)) {
        ring.push_back(library == Library::Degrees ? corner : planeOf(gauss, corner));
        cood += QStringLiteral("%1,%2,%3,")
                    .arg(++number)
                    .arg(coords::Degree_To_DmsStr(corner.x), coords::Degree_To_DmsStr(corner.y));
      }
      ring.push_back(ring.front());
      cood += QStringLiteral(",,1号矿体,1,");
      if (withFigure) members.add(rights.addFigure(mapengine::Figure::area(ring)).first());
    }
    data->addRight(schema::kRegisterTable, 1, QStringLiteral("C1000002010001"), 1010, QStringLiteral("一号矿"));
    EXPECT_TRUE(data->conn()
                    .execute(QStringLiteral("update ") + schema::kRegisterTable +
                                 QStringLiteral(" set 区域坐标=? where 申请序号=1"),
                             {cood})
                    .ok);
    if (!withFigure) return 0;
    const qint64 oid = members.count() == 1 ? members.item(0) : rights.createCompound(members).first();
    EXPECT_GT(oid, 0);
    EXPECT_TRUE(map->mapDb
                    .insertRow(schema::kRegisterTable, {QStringLiteral("OID"), QStringLiteral("申请序号")},
                               {oid, QStringLiteral("1")})
                    .ok);
    return oid;
  }

  mapwindow::frmMap* open(const Drawing& drawing, Library library, Opening opening) {
    if (opening == Opening::MenuAfterLoginLoad) state->loadMapWindow();  // as the login does, hidden
    const bool caseScreen = opening == Opening::CaseScreen || opening == Opening::PendingCase;
    const qint64 oid = store(drawing, library, opening != Opening::PendingCase);
    if (caseScreen) {
      state->loadMapWindow();
      state->gCurProject.table = schema::kRegisterTable;
      state->gCurProject.sqxh = db::CaseSerial(1);
      services.showMap(nullptr);
    } else {
      EXPECT_TRUE(commands.run(QStringLiteral("Map_Query")));
    }
    mapwindow::frmMap* window = mapwindow::loadedMapWindow(*state);
    if (!window) return nullptr;
    window->resize(1000, 700);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->canvas()->waitForFrame();
    if (caseScreen) {
      EXPECT_EQ(window->canvas()->highlighted(),
                mapengine::OidList{opening == Opening::CaseScreen ? oid : state->gCurEntityOID});
    }
    return window;
  }

  /// A corner in the map's coordinates: degrees on a projected display; the layer's own on the plane.
  MapPoint mapPointOf(const mapcanvas::MapCanvas& canvas, const Drawing& drawing, Library library,
                      const MapPoint& degrees) const {
    return canvas.projectionCode() == 0 && library == Library::GaussPlane ? planeOf(zoneOf(drawing), degrees) : degrees;
  }

  /// Where the display's projection puts a corner, in window pixels, worked out apart from the
  /// canvas: the plane coordinates as they are, or a transverse Mercator about the display's
  /// central meridian.
  QPointF projectedWindowPoint(const mapcanvas::MapCanvas& canvas, const Drawing& drawing,
                               const MapPoint& degrees) const {
    const MapPoint display = canvas.projectionCode() == 0 ? planeOf(zoneOf(drawing), degrees)
                                                          : transverseMercator(canvas.projectionCentre().x, degrees);
    return canvas.view().toWindow(display);
  }

  std::unique_ptr<NewRegDatabase> data;
  std::unique_ptr<NewRegMap> map;
  std::unique_ptr<session::AppState> state;
  ScriptedMessages::Guard scripted;
  ui::CommandRegistry commands;
  forms::RegServices services;
};

using DrawingCase = std::tuple<int, Library, Opening>;

class MapDrawingTest : public MapDrawingFixture, public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(MapDrawingTest, NorthAlignedRectanglesAreDrawnAsProjectedAndTheReadOutGivesTheirCornersBack) {
  const auto [index, library, opening] = GetParam();
  const Drawing& drawing = kDrawings[index];
  mapwindow::frmMap* window = open(drawing, library, opening);
  ASSERT_NE(window, nullptr);
  const mapcanvas::MapCanvas& canvas = *window->canvas();
  // The window draws plane figures as they stand when it loads on them, else projected.
  // A case drawn while loading holds degrees whatever the library's kind.
  const bool planeFigures = library == Library::GaussPlane && opening != Opening::PendingCase;
  EXPECT_EQ(canvas.projectionCode(), planeFigures && opening != Opening::MenuAfterLoginLoad ? 0 : 1);
  const QImage image = window->canvas()->grab().toImage();
  mapengine::MapRect drawn;  // window pixels
  for (const Box& box : drawing.blocks) {
    std::array<QPointF, 4> at;
    for (int k = 0; k < 4; ++k) {
      const MapPoint degrees = cornersOf(box)[size_t(k)];
      const QPointF expected = projectedWindowPoint(canvas, drawing, degrees);
      const std::optional<QPointF> mapped = canvas.mapToWindow(mapPointOf(canvas, drawing, library, degrees));
      ASSERT_TRUE(mapped.has_value());
      at[size_t(k)] = *mapped;
      drawn.include(MapPoint{mapped->x(), mapped->y()});
      EXPECT_LE(distance(*mapped, expected), 1.0) << "corner " << k;
      // Drawn there: inside the figure beside the corner, blank outside it.
      const double sx = k == 0 || k == 3 ? 1 : -1, sy = k < 2 ? -1 : 1;  // towards the inside
      EXPECT_FALSE(isWhite(image, expected + QPointF(3 * sx, 3 * sy))) << "inside corner " << k;
      for (const QPointF& out : {QPointF(-3 * sx, -3 * sy), QPointF(3 * sx, -3 * sy), QPointF(-3 * sx, 3 * sy)})
        EXPECT_TRUE(isWhite(image, expected + out)) << "outside corner " << k;
      // The read-out is the inverse of the drawing.
      const std::optional<MapPoint> read = canvas.windowToDegrees(expected);
      ASSERT_TRUE(read.has_value());
      EXPECT_NEAR(read->x, degrees.x, 1e-6) << "corner " << k;
      EXPECT_NEAR(read->y, degrees.y, 1e-6) << "corner " << k;
    }
    // A parallel and a meridian of the block: square to the screen on a projected display (its
    // central meridian lies on the map); on a Gauss plane turned by the convergence.
    const MapPoint middle{(box.west + box.east) / 2, (box.south + box.north) / 2};
    const double turn = canvas.projectionCode() == 0 ? convergence(zoneOf(drawing).centralMeridian(), middle) : 0;
    const double parallel = std::atan2(at[0].y() - at[1].y(), at[1].x() - at[0].x()) / kDegree;
    const double meridian = std::atan2(at[0].x() - at[3].x(), at[0].y() - at[3].y()) / kDegree;
    EXPECT_NEAR(parallel, turn, 0.5);
    EXPECT_NEAR(meridian, turn, 0.5);
  }
  // Shown whole and large enough to see: a third of the view on a case, most of it on the whole map.
  EXPECT_TRUE(drawn.minX > 0 && drawn.minY > 0 && drawn.maxX < canvas.width() && drawn.maxY < canvas.height())
      << drawn.minX << "," << drawn.minY << " " << drawn.maxX << "," << drawn.maxY;
  const double share = std::max(drawn.width() / canvas.width(), drawn.height() / canvas.height());
  if (opening == Opening::CaseScreen || opening == Opening::PendingCase)
    EXPECT_NEAR(share, 1.0 / 3, 0.05);
  else
    EXPECT_GT(share, 0.8);
  const auto* scale = window->findChild<QLabel*>(QStringLiteral("Label2"));
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->text().toStdString(), "1：" + std::to_string(qint64(canvas.scale())));
  // The current layer is the one the case is drawn in (the case layer under its caption).
  const auto* layer = window->findChild<QComboBox*>(QStringLiteral("cmbLayer"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->currentText().toStdString(), opening == Opening::PendingCase ? "采矿权申请图层" : "采矿申请登记");
}

std::string drawingCaseName(const ::testing::TestParamInfo<DrawingCase>& info) {
  static const char* const kNames[] = {"TwoBlocksAt117E40N", "AtTheEdgeOfAZone", "CountySized"};
  static const char* const kOpenings[] = {"_MenuAfterLogin", "_Menu", "_CaseScreen", "_PendingCase"};
  return std::string(kNames[std::get<0>(info.param)]) +
         (std::get<1>(info.param) == Library::Degrees ? "_Degrees" : "_GaussPlane") +
         kOpenings[int(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Figures, MapDrawingTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kDrawings))),
                                            ::testing::Values(Library::Degrees, Library::GaussPlane),
                                            ::testing::Values(Opening::MenuAfterLoginLoad, Opening::MenuOnStoredFigures,
                                                              Opening::CaseScreen, Opening::PendingCase)),
                         drawingCaseName);

class MapReadOutTest : public MapDrawingFixture, public ::testing::WithParamInterface<Library> {};

TEST_P(MapReadOutTest, TheCursorReadOutShowsTheCornerUnderTheMouseAsPackedDegrees) {
  const Library library = GetParam();
  const Drawing& drawing = kDrawings[0];
  mapwindow::frmMap* window = open(drawing, library, Opening::MenuOnStoredFigures);
  ASSERT_NE(window, nullptr);
  mapcanvas::MapCanvas* canvas = window->canvas();
  const MapPoint corner{dm(117, 9), dm(40, 5)};
  const QPoint at = canvas->mapToWindow(mapPointOf(*canvas, drawing, library, corner)).value_or(QPointF()).toPoint();
  moveMouse(canvas, at);
  const auto* longitude = window->findChild<QLineEdit*>(QStringLiteral("txtLongitude"));
  const auto* latitude = window->findChild<QLineEdit*>(QStringLiteral("txtLatitude"));
  ASSERT_TRUE(longitude && latitude);
  // Within a pixel of the corner: the packed degrees of 117°09′ and 40°05′ give or take a second.
  EXPECT_NEAR(coords::DmsStr_To_Degree(longitude->text()), corner.x, 2.0 / 3600) << longitude->text().toStdString();
  EXPECT_NEAR(coords::DmsStr_To_Degree(latitude->text()), corner.y, 2.0 / 3600) << latitude->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Libraries, MapReadOutTest, ::testing::Values(Library::Degrees, Library::GaussPlane),
                         [](const ::testing::TestParamInfo<Library>& info) {
                           return std::string(info.param == Library::Degrees ? "Degrees" : "GaussPlane");
                         });

struct CaptureCase {
  Library library;
  const char* projectionItem;  // the map window's projection command, none for the plane display
  int code;
};

class CaptureWindowTest : public MapDrawingFixture, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureWindowTest, TheCaptureWindowShowsTheCallersProjectionAndTakesThePointClickedAfterZooming) {
  const CaptureCase c = GetParam();
  const Drawing& drawing = kDrawings[0];
  mapwindow::frmMap* window = open(drawing, c.library, Opening::MenuOnStoredFigures);
  ASSERT_NE(window, nullptr);
  if (c.projectionItem) window->trigger(QString::fromLatin1(c.projectionItem));
  ASSERT_EQ(window->canvas()->projectionCode(), c.code);

  mapwindow::frmGetShape capture(window);
  ASSERT_TRUE(capture.Init(*window->canvas(), 1));
  capture.resize(640, 480);
  capture.show();
  QCoreApplication::processEvents();  // the capture starts once the window is shown
  mapcanvas::MapCanvas* map = capture.map();
  map->waitForFrame();
  EXPECT_EQ(map->projectionCode(), c.code);
  EXPECT_EQ(map->projectionMode(), window->canvas()->projectionMode());

  // The caption names the coordinates under the mouse in the map's own terms.
  const MapPoint corner = mapPointOf(*map, drawing, c.library, {dm(117, 9), dm(40, 5)});
  QPoint at = map->mapToWindow(corner).value_or(QPointF()).toPoint();
  moveMouse(map, at);
  const MapPoint under = map->windowToMap(at).value_or(MapPoint{});
  const QString expected = c.code == 0 ? QStringLiteral("鼠标采集数据窗口(横坐标：%1米,纵坐标：%2米)")
                                             .arg(QString::number(under.x, 'f', 2), QString::number(under.y, 'f', 2))
                                       : QStringLiteral("鼠标采集数据窗口(经度：%1,纬度：%2)")
                                             .arg(QString::number(under.x, 'f', 7), QString::number(under.y, 'f', 7));
  EXPECT_EQ(capture.windowTitle().toStdString(), expected.toStdString());

  // The first click zooms in about the place and takes nothing; the next one takes the point.
  QTest::mouseClick(map, Qt::RightButton, Qt::NoModifier, at);
  ASSERT_TRUE(capture.isVisible());
  map->waitForFrame();
  at = map->mapToWindow(corner).value_or(QPointF()).toPoint();
  const MapPoint pixel = map->windowToMap(at + QPoint(1, 1)).value_or(MapPoint{});
  const MapPoint atCorner = map->windowToMap(at).value_or(MapPoint{});
  const double tolerance = std::hypot(pixel.x - atCorner.x, pixel.y - atCorner.y);
  QTest::mouseClick(map, Qt::RightButton, Qt::NoModifier, at);
  EXPECT_FALSE(capture.isVisible());
  mapengine::PointList shape;
  ASSERT_TRUE(capture.GetShape(shape));
  ASSERT_EQ(shape.count(), 1);
  EXPECT_NEAR(shape.item(0).x, corner.x, tolerance);
  EXPECT_NEAR(shape.item(0).y, corner.y, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Projections, CaptureWindowTest,
                         ::testing::Values(CaptureCase{Library::GaussPlane, nullptr, 0},
                                           CaptureCase{Library::Degrees, "mnu_coll", 1002},
                                           CaptureCase{Library::Degrees, "mnu_posi", 3002}),
                         [](const ::testing::TestParamInfo<CaptureCase>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

}  // namespace
