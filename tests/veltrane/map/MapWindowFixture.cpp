/*
 * Builds the program state, sample data and mouse input that the map window tests run on. SetUp
 * opens the state over the fixture's databases, then stores each right twice: as a case row in the
 * register, and as a figure with an attribute row in the map library. Figures go in through the
 * state's own library handle, because the fixture's is closed by then. A test next calls
 * openWindow and works in window pixels through windowPointOf and drag. TearDown removes the
 * window before handing the borrowed connections back.
 */
#include "MapWindowFixture.h"

#include "veltrane/map/HitFile.h"
#include "veltrane/map/MapWindowLoader.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "mapengine/MapLibrary.h"

#include <QFile>
#include <QTest>

namespace {

// The ring is closed: its fifth point repeats the first.
mapengine::Ring square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

}  // namespace

std::unique_ptr<session::AppState> openMapState(NewRegDatabase& data, NewRegMap& map) {
  map.mapWindow.reset();
  auto state = std::make_unique<session::AppState>();
  state->endProgram = [] {};
  // Leaving here is harmless to the fixture, since the state does not hold its connections yet.
  if (state->oSpaDB.open(map.location()) != mapengine::MapError::None) return nullptr;
  // These owning pointers now refer to objects that belong to the fixture. They must be released,
  // as releaseMapState does, before the state is destroyed, or the state would delete them.
  state->gMapDB.reset(&map.mapDb);
  state->gMainConn.reset(&data.conn());
  state->mapContext.library = &state->oSpaDB;
  state->mapContext.mapDb = &map.mapDb;
  state->mapContext.mainConn = &data.conn();
  map.library.close();
  mapwindow::installMapWindow(*state);
  return state;
}

void releaseMapState(std::unique_ptr<session::AppState>& state) {
  if (!state) return;
  // The window goes first, while the library and connections in the state's map context are still
  // usable.
  if (state->mapWindow) delete state->mapWindow.data();
  (void)state->gMapDB.release();
  (void)state->gMainConn.release();
  state->oSpaDB.close();
  state.reset();
}

qint64 addLayerFigure(session::AppState& state, NewRegMap& map, const QString& layer, const QString& keyColumn,
                      const QVariant& key, const mapengine::Ring& ring) {
  const qint64 oid = state.oSpaDB.layer(layer).addFigure(mapengine::Figure::area(ring)).first();
  // EXPECT is used because ASSERT cannot return from a function with a result; after a failure the
  // caller still receives the OID.
  EXPECT_GT(oid, 0);
  EXPECT_TRUE(map.mapDb.insertRow(layer, {QStringLiteral("OID"), keyColumn}, {oid, key}).ok);
  return oid;
}

void MapWindowFixture::SetUp() {
  RegisterMapTest::SetUp();
  // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
  // checked before going on.
  if (IsSkipped() || HasFatalFailure()) return;
  // The state borrows the fixture's library handles: they are given back in TearDown.
  state = openMapState(data, maps);
  ASSERT_NE(state, nullptr);
  right1 = addRight(1, QStringLiteral("一号矿"), 117.00, 39.00, 0.02);
  right2 = addRight(2, QStringLiteral("二号矿"), 117.10, 39.00, 0.02);
  right3 = addRight(3, QStringLiteral("三号矿"), 117.50, 39.50, 0.02);
  data.insert(schema::kPlanningAreaTable,
              {{QStringLiteral("申请序号"), 7}, {QStringLiteral("区域名称"), QStringLiteral("规划区")}});
  // The key is text here though the case row holds the number 7; addRight converts its serial the
  // same way.
  addFigure(schema::kPlanningAreaTable, QStringLiteral("申请序号"), QStringLiteral("7"), 117.05, 39.05, 0.01);
  // A county of two polygons.
  mapengine::MapLayer counties = state->oSpaDB.layer(QStringLiteral("县行政区"));
  // The first polygon spans 116.9 to 117.2 by 38.9 to 39.2 and contains rights 1 and 2 and the
  // planning area; the second contains right 3.
  const qint64 a = counties.addFigure(mapengine::Figure::area(square(116.9, 38.9, 0.3))).first();
  const qint64 b = counties.addFigure(mapengine::Figure::area(square(117.45, 39.45, 0.1))).first();
  county = counties.createCompound(mapengine::OidList{a, b}).first();
  ASSERT_GT(county, 0);
  // The name row carries the OID of the compound, not those of its two parts.
  ASSERT_TRUE(maps.mapDb
                  .insertRow(QStringLiteral("县行政区"), {QStringLiteral("OID"), QStringLiteral("NAME")},
                             {county, QStringLiteral("两块县")})
                  .ok);
}

void MapWindowFixture::TearDown() {
  releaseMapState(state);
}

qint64 MapWindowFixture::addFigure(const QString& layer, const QString& keyColumn, const QVariant& key, double x,
                                   double y, double size) {
  return addLayerFigure(*state, maps, layer, keyColumn, key, square(x, y, size));
}

qint64 MapWindowFixture::addRight(qint32 sqxh, const QString& mine, double x, double y, double size) {
  addCase(sqxh, mine, x, y, size);
  return addFigure(schema::kRegisterTable, QStringLiteral("申请序号"), QString::number(sqxh), x, y, size);
}

void MapWindowFixture::addCase(qint32 sqxh, const QString& mine, double x, double y, double size) {
  // The serial is padded to three digits, so right 2 gets C100000201002.
  data.addRight(schema::kRegisterTable, sqxh, QStringLiteral("C100000201%1").arg(sqxh, 3, 10, QLatin1Char('0')), 1010,
                mine);
  // The case row's coordinates (the window finds the figure through the attribute row).
  QString cood = QStringLiteral("1,4,");
  // Four corners, matching the 4 in the prefix: unlike the ring in square, the text does not
  // repeat the first point.
  const double corners[4][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  for (int i = 0; i < 4; ++i)
    cood += QStringLiteral("%1,%2,%3,")
                .arg(i + 1)
                .arg(coords::Degree_To_DmsStr(corners[i][0]), coords::Degree_To_DmsStr(corners[i][1]));
  cood += QStringLiteral(",,1号矿体,1,");
  EXPECT_TRUE(data.conn()
                  .execute(QStringLiteral("update ") + schema::kRegisterTable +
                               QStringLiteral(" set 区域坐标=? where 申请序号=?"),
                           {cood, sqxh})
                  .ok);
}

mapwindow::frmMap* MapWindowFixture::openWindow(const QString& table, qint32 sqxh) {
  // The current case is set before loading, so the window finds it in place; the defaults are an
  // empty table and serial 0.
  state->gCurProject.table = table;
  state->gCurProject.sqxh = db::CaseSerial(sqxh);
  window = mapwindow::loadMapWindow(*state);
  if (!window) return nullptr;
  window->resize(1000, 700);
  window->show();
  // Waiting for a frame lets callers convert points and grab pixels straight away.
  window->canvas()->waitForFrame();
  return window;
}

QStringList MapWindowFixture::hitLines() const {
  if (!QFile::exists(HitFile::path())) return {};
  return TextFile::readLines(HitFile::path()).lines;
}

QPoint MapWindowFixture::windowPointOf(const mapengine::MapPoint& point) const {
  // A point the canvas cannot place comes back as (0, 0), not as an error.
  return window->canvas()->mapToWindow(point).value_or(QPointF()).toPoint();
}

void MapWindowFixture::drag(const QPoint& from, const QPoint& to) {
  QWidget* canvas = window->canvas();
  const auto send = [canvas](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  };
  // Following Qt's convention, a move names no changed button but lists the left one as held, and
  // the release lists none. Events are delivered directly, so the handlers have run when drag
  // returns.
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
