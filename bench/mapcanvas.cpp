// Benchmarks of the map canvas on a library of 100 000 mining areas (the areas of bench_mapengine):
// a full redraw of the whole register at 1920×1080 through the canvas's render function (figure
// caches warm, R-tree culling, sub-pixel figures as dots, layers drawn over the cores), beside a
// plain one-thread QPainter drawing of the same polygons without culling; the same for a
// county-sized window of about 40 km; the first load of the caches; the frame shown at once after a
// pan or a zoom (the moved back buffer) and the sharp frame that follows. The map window's first
// opening and the sharp frame after a pan or a zoom also run on a library of the same areas in a
// schema of the tests' throwaway PostgreSQL server (/server beside /file; skipped without
// MRR_TEST_DSN, see bench/README.md).
//
// The baseline QGIS renders the same GeoPackage with bench/qgis_render.py (see bench/README.md);
// this program prints the library's path and the two views for it. With MRR_BENCH_KEEP naming a
// folder the library is kept there (mapcanvas-<areas>.gpkg) and reused by the next runs, and the
// server's library stays in the schema bench_mapcanvas_<areas>_kept.
//
//   QT_QPA_PLATFORM=offscreen bench_mapcanvas [Google Benchmark options]
//   bench_mapcanvas --fill-demo <demo folder>   draws the registered rights of the demo's register
//                                               (e.g. bench_register --generate) into its map library

#include "support/BenchSupport.h"
#include "support/ServerLibrary.h"
#include "support/SyntheticAreas.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/FigureCache.h"
#include "mapcanvas/MapCanvas.h"
#include "mapcanvas/MapRenderer.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/MirrorBuilder.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"
#include "veltrane/coords/LayerImport.h"

#include <benchmark/benchmark.h>
#ifdef MRR_BENCH_POSTGIS
#include <libpq-fe.h>
#endif
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using mapengine::MapPoint;
using mapengine::MapRect;

using bench::areaCount;
const QString kLayer = QStringLiteral("采矿申请登记");
const QSize kScreen(1920, 1080);
// A pan moves the view by whole pixels, as a drag of the mouse does: a tenth of the screen's height,
// up and down, so that the uncovered rows cross the register (its sides are empty margins).
constexpr int kPanPixels = 108;

struct Fixture {
  QString path;
  mapengine::MapLibrary library;
  mapengine::CompoundMap map;
  MapRect whole;   // the register, degrees
  MapRect county;  // a window of about 40 km, degrees
};

Fixture* makeFixture() {
  auto* fixture = new Fixture;
  // A library of a million areas takes minutes to make: MRR_BENCH_KEEP keeps it for the next runs.
  fixture->path = bench::keptFixture(QStringLiteral("mapcanvas-%1.gpkg").arg(areaCount()), [](const QString& path) {
    mapengine::MapLibrary library;
    if (mapengine::MapLibrary::createEmpty(path) != mapengine::MapError::None ||
        library.open(path) != mapengine::MapError::None)
      return false;
    const std::vector<bench::AreaFigure> areas = bench::makeAreaFigures(areaCount(), 1);
    return bench::drawAreaFigures(library, kLayer, areas).size() == areas.size();
  });
  if (fixture->path.isEmpty() || fixture->library.open(fixture->path) != mapengine::MapError::None) return fixture;
  fixture->map.attach(fixture->library.handle());
  fixture->map.open(mapengine::EmptyLibrary::rightsMap());
  mapengine::DrawingStyle style;
  style.lineColour = QColor(160, 0, 0);
  style.fillColour = QColor(255, 200, 200);
  fixture->map.setStyle(kLayer, style);
  const bench::AreaExtent extent;
  fixture->whole = {extent.west, extent.south, extent.east, extent.north, false};
  fixture->county = {111.3, 27.2, 111.75, 27.56, false};
  std::fprintf(stderr, "library: %s\nwhole register: %.4f %.4f %.4f %.4f\ncounty window: %.4f %.4f %.4f %.4f\n",
               qPrintable(fixture->path), extent.west, extent.south, extent.east, extent.north, 111.3, 27.2, 111.75,
               27.56);
  return fixture;
}

Fixture& fixture() {
  static Fixture* shared = makeFixture();
  return *shared;
}

/// A library's rights map, its register layer styled as the file fixture's.
void openRightsMap(mapengine::CompoundMap& map, const mapengine::MapLibrary& library) {
  map.attach(library.handle());
  map.open(mapengine::EmptyLibrary::rightsMap());
  if (const auto style = fixture().map.config(kLayer)) map.setStyle(kLayer, style->style);
}

/// The same areas in a library on the server, its rights map styled as the file's, made when a
/// benchmark first asks.
struct ServerFixture : bench::ServerLibrary {
  mapengine::CompoundMap map;

  ServerFixture()
      : bench::ServerLibrary(QStringLiteral("bench_mapcanvas_%1").arg(areaCount()), Lifetime::KeptWhenAsked) {
    if (reused && library.layer(kLayer).entityCount() != areaCount()) makeAnew();
    if (!skipReason.isEmpty()) return;
    if (reused) {
      std::fprintf(stderr, "reusing the server library %s\n", qPrintable(schema));
    } else {
      QElapsedTimer timer;
      timer.start();
      const std::vector<bench::AreaFigure> areas = bench::makeAreaFigures(areaCount(), 1);
      if (bench::drawAreaFigures(library, kLayer, areas).size() != areas.size()) {
        skipReason = QStringLiteral("cannot draw the areas on the server");
        return;
      }
      std::fprintf(stderr, "server library of %zu areas made in %.1f s\n", areas.size(), timer.elapsed() / 1000.0);
    }
    openRightsMap(map, library);
    // The copy on this machine built before the benchmarks run, as an earlier opening leaves it.
    if (!waitForCopy(library, kLayer)) skipReason = QStringLiteral("the copy of the server library was not built");
  }
};

/// The stores the window's benchmarks run on.
enum class Store { File, Server };

/// The server library, made once for every benchmark that asks; nullptr (the benchmark skipped)
/// when it cannot serve.
ServerFixture* serverOrSkip(benchmark::State& state) {
  return bench::keptOrSkip<ServerFixture>(state, [] { return new ServerFixture; });
}

/// The rights map of a store's library; nullptr (the benchmark skipped) when it cannot serve.
mapengine::CompoundMap* mapOrSkip(benchmark::State& state, Store store) {
  if (!fixture().library.isOpen()) {
    state.SkipWithError("no map library fixture");
    return nullptr;
  }
  if (store == Store::File) return &fixture().map;
  ServerFixture* server = serverOrSkip(state);
  return server ? &server->map : nullptr;
}

/// The automatic projection about the register's centre, and a view of a rectangle of degrees.
const mapcanvas::DisplayProjection& projection() {
  static const mapcanvas::DisplayProjection shared(1, fixture().whole.centre());
  return shared;
}

mapcanvas::ViewTransform viewOf(const MapRect& degrees) {
  MapPoint a{degrees.minX, degrees.minY}, b{degrees.maxX, degrees.maxY};
  projection().forward(a, mapengine::ProjType::Geographic);
  projection().forward(b, mapengine::ProjType::Geographic);
  return mapcanvas::ViewTransform::fitting({a.x, a.y, b.x, b.y, false}, kScreen, 96);
}

/// Wall milliseconds of the two parts of a first frame, and the process's CPU milliseconds over
/// every thread, added up over the iterations.
struct FirstFrameParts {
  double loadMs = 0;  // the caches loaded (read and projected)
  double drawMs = 0;  // the frame drawn
  double cpuMs = 0;   // the whole opening, the pool's threads and the system's work for it included

  void report(benchmark::State& state) const {
    const auto perIteration = [&state](double ms) {
      return benchmark::Counter(ms / double(std::max<benchmark::IterationCount>(1, state.iterations())));
    };
    state.counters["load_ms"] = perIteration(loadMs);
    state.counters["draw_ms"] = perIteration(drawMs);
    state.counters["cpu_ms"] = perIteration(cpuMs);
  }
};

/// The window's first frame of the whole register: the figure caches loaded anew and drawn.
void drawFirstFrame(const mapengine::CompoundMap& map, QImage& image, FirstFrameParts* parts = nullptr) {
  QElapsedTimer timer;
  timer.start();
  const std::clock_t cpu = std::clock();  // the process's CPU time (on Linux: every thread's)
  mapcanvas::FigureCache cache;
  mapcanvas::MapRenderView view;
  view.layers = cache.scene(map, projection());
  const qint64 loaded = timer.nsecsElapsed();
  view.transform = viewOf(fixture().whole);
  view.scale = view.transform.scale(1);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  mapcanvas::MapRenderer::render(painter, view, 96);
  painter.end();
  if (!parts) return;
  parts->loadMs += double(loaded) / 1e6;
  parts->drawMs += double(timer.nsecsElapsed() - loaded) / 1e6;
  parts->cpuMs += double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
}

mapcanvas::FigureCache& warmCache() {
  static mapcanvas::FigureCache cache;
  cache.scene(fixture().map, projection());
  return cache;
}

void renderWithCanvas(benchmark::State& state, const MapRect& degrees) {
  if (!fixture().library.isOpen()) return state.SkipWithError("no map library fixture");
  mapcanvas::MapRenderView view;
  view.layers = warmCache().scene(fixture().map, projection());
  view.transform = viewOf(degrees);
  view.scale = view.transform.scale(1);
  QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    mapcanvas::MapRenderer::render(painter, view, 96);
  }
}

/// Every polygon of the layer drawn on one thread, no culling, no dots: the plain way.
void renderPlain(benchmark::State& state, const MapRect& degrees) {
  if (!fixture().library.isOpen()) return state.SkipWithError("no map library fixture");
  const auto figures = warmCache().figures(fixture().library.layer(kLayer), projection());
  const mapcanvas::ViewTransform view = viewOf(degrees);
  QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(160, 0, 0));
    painter.setBrush(QColor(255, 200, 200));
    int first = 0;
    QPolygonF polygon;
    for (size_t ring = 0; ring < figures->ringSizes().size(); ++ring) {
      polygon.clear();
      const int size = figures->ringSizes()[ring];
      for (int i = 0; i < size; ++i) {
        const QPointF& p = figures->points()[size_t(first + i)];
        polygon.append(view.toWindow({p.x(), p.y()}));
      }
      painter.drawPolygon(polygon);
      first += size;
    }
  }
}

void BM_FullRedrawWhole(benchmark::State& state) {
  renderWithCanvas(state, fixture().whole);
}
BENCHMARK(BM_FullRedrawWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainQPainterWhole(benchmark::State& state) {
  renderPlain(state, fixture().whole);
}
BENCHMARK(BM_PlainQPainterWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRedrawCounty(benchmark::State& state) {
  renderWithCanvas(state, fixture().county);
}
BENCHMARK(BM_FullRedrawCounty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainQPainterCounty(benchmark::State& state) {
  renderPlain(state, fixture().county);
}
BENCHMARK(BM_PlainQPainterCounty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstLoadOfTheCaches(benchmark::State& state) {
  if (!fixture().library.isOpen()) return state.SkipWithError("no map library fixture");
  for (auto _ : state) {
    mapcanvas::FigureCache cache;
    benchmark::DoNotOptimize(cache.scene(fixture().map, projection()).size());
  }
}
BENCHMARK(BM_FirstLoadOfTheCaches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The map window opening on the whole register: the first load of the caches and the first frame.
void BM_WindowOpensWhole(benchmark::State& state, Store store) {
  mapengine::CompoundMap* map = mapOrSkip(state, store);
  if (!map) return;
  QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
  FirstFrameParts parts;
  for (auto _ : state) drawFirstFrame(*map, image, &parts);
  parts.report(state);
}
BENCHMARK_CAPTURE(BM_WindowOpensWhole, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowOpensWhole, server, Store::Server)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

/// How a fresh opening of the map window finds the store: the file, or the server library with its
/// copy on this machine missing (cold) or in step (warm).
enum class Opening { File, ServerCold, ServerWarm };

/// The window's first opening from scratch: the library opened, its rights map styled, the caches
/// loaded and the first frame drawn, with a library object of its own each time.
void BM_WindowOpensAnew(benchmark::State& state, Opening opening) {
  if (!fixture().library.isOpen()) return state.SkipWithError("no map library fixture");
  ServerFixture* server = nullptr;
  if (opening != Opening::File && !(server = serverOrSkip(state))) return;
  const auto openAnew = [&](mapengine::MapLibrary& library) {
    return server ? library.openOnServer(server->connection, server->schema) : library.open(fixture().path);
  };
  QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
  if (opening == Opening::ServerWarm) {
    // The copy brought up to the server before the clock runs, as an earlier opening leaves it.
    mapengine::MapLibrary library;
    if (openAnew(library) != mapengine::MapError::None) return state.SkipWithError("cannot open the library");
    mapengine::CompoundMap map;
    openRightsMap(map, library);
    drawFirstFrame(map, image);
    if (!bench::ServerLibrary::waitForCopy(library, kLayer)) return state.SkipWithError("the copy was not built");
  }
  double closeMs = 0;  // the library's close: on a cold opening it stops the copy's build behind the frame
  int building = 0;    // iterations whose frame was drawn while the copy was still being built
  for (auto _ : state) {
    if (opening == Opening::ServerCold) {
      state.PauseTiming();
      if (const QString folder = mapengine::MapLibrary::serverCacheFolder(); !folder.isEmpty())
        QDir(folder).removeRecursively();
      state.ResumeTiming();
    }
    auto library = std::make_unique<mapengine::MapLibrary>();
    if (openAnew(*library) != mapengine::MapError::None) return state.SkipWithError("cannot open the library");
    auto map = std::make_unique<mapengine::CompoundMap>();
    openRightsMap(*map, *library);
    drawFirstFrame(*map, image);
    building += library->copyPercent() ? 1 : 0;
    // Inside the iteration: the builder does not outlive it.
    QElapsedTimer closing;
    closing.start();
    map.reset();
    library.reset();
    closeMs += double(closing.nsecsElapsed()) / 1e6;
  }
  const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["close_ms"] = closeMs / iterations;
  state.counters["copy_building"] = building / iterations;
}
BENCHMARK_CAPTURE(BM_WindowOpensAnew, file, Opening::File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowOpensAnew, server_cold, Opening::ServerCold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowOpensAnew, server_warm, Opening::ServerWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

/// The copy of the server library made whole on a new machine (its folder emptied before each
/// iteration), alone, as the program's builder makes it behind the first map: a connection of its
/// own, one stream, the fresh file put in place; no library object, no drawing.
void BM_CopyMadeWhole(benchmark::State& state) {
  ServerFixture* server = serverOrSkip(state);
  if (!server) return;
  const QString folder = server->cacheFolder + QStringLiteral("-whole");
  for (auto _ : state) {
    state.PauseTiming();
    QDir(folder).removeRecursively();
    state.ResumeTiming();
    mapengine::MirrorBuilder builder(server->connection, folder, server->schema);
    while (builder.outcome() == mapengine::MirrorBuilder::Outcome::Building) QThread::msleep(1);
    if (builder.outcome() != mapengine::MirrorBuilder::Outcome::Whole)
      return state.SkipWithError(("cannot make the copy: " + builder.failure()).toStdString().c_str());
  }
  QDir(folder).removeRecursively();
}
BENCHMARK(BM_CopyMadeWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The check of a copy opened for the first time while the library is open (SQLite's quick_check,
/// which reads every page in use and so checks each page's sum), on the copy the builder made.
void BM_CopyCheckedAtItsFirstOpening(benchmark::State& state) {
  ServerFixture* server = serverOrSkip(state);
  if (!server) return;
  const QString folder = server->cacheFolder + QStringLiteral("-checked");
  QDir(folder).removeRecursively();
  {
    mapengine::MirrorBuilder builder(server->connection, folder, server->schema);
    while (builder.outcome() == mapengine::MirrorBuilder::Outcome::Building) QThread::msleep(1);
    if (builder.outcome() != mapengine::MirrorBuilder::Outcome::Whole)
      return state.SkipWithError("cannot make the copy");
  }
  const db::ReadResult<QString> path = mapengine::ServerMirror::pathIn(folder, server->connection, server->schema);
  for (auto _ : state) {
    mapengine::ServerMirror::Found found;
    QString why;
    if (!mapengine::ServerMirror::open(*path, server->connection, server->schema, true, found, why))
      return state.SkipWithError(("the copy failed its check: " + why).toStdString().c_str());
  }
  state.counters["copy_MB"] = double(QFileInfo(*path).size()) / 1e6;
  QDir(folder).removeRecursively();
}
BENCHMARK(BM_CopyCheckedAtItsFirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

#ifdef MRR_BENCH_POSTGIS
/// A libpq connection of the benchmark's login to the fixture's server; nullptr when it cannot be made.
PGconn* connectToFixture(ServerFixture& server) {
  const db::QueryResult where = server.connection.query(
      QStringLiteral("select host(inet_server_addr()), current_setting('port'), current_database()"));
  if (!where || where.isEmpty()) return nullptr;
  const QByteArray host = where.at(0).text(0).toUtf8(), port = where.at(0).text(1).toUtf8(),
                   name = where.at(0).text(2).toUtf8(), user = qgetenv("MRR_TEST_DSN_USER"),
                   password = qgetenv("MRR_TEST_DSN_PASSWORD");
  const char* const keys[] = {"host", "port", "dbname", "user", "password", nullptr};
  const char* const values[] = {host.constData(), port.constData(),     name.constData(),
                                user.constData(), password.constData(), nullptr};
  PGconn* pg = PQconnectdbParams(keys, values, 0);
  if (PQstatus(pg) == CONNECTION_OK) return pg;
  PQfinish(pg);
  return nullptr;
}

/// Every figure of the rights layer from PostGIS, the plain statement through libpq (binary
/// results); the number of figures, -1 when the statement failed.
qint64 everyFigure(PGconn* pg, ServerFixture& server) {
  const QByteArray sql =
      QStringLiteral("select \"OID\", ST_AsBinary(geom) from %1")
          .arg(mapengine::ServerNames::qualified(server.schema, mapengine::ServerNames::featureTable(kLayer)))
          .toUtf8();
  PGresult* result = PQexecParams(pg, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 1);
  const qint64 rows = PQresultStatus(result) == PGRES_TUPLES_OK ? PQntuples(result) : -1;
  PQclear(result);
  return rows;
}

/// The anchor of the copy made whole: PostGIS handing over every figure of the rights layer on one
/// connection, its server process reading the table again each iteration after the first.
void BM_EveryFigureFromPostgis(benchmark::State& state) {
  ServerFixture* server = serverOrSkip(state);
  if (!server) return;
  PGconn* pg = connectToFixture(*server);
  if (!pg) return state.SkipWithError("cannot reach the server through libpq");
  qint64 rows = 0;
  for (auto _ : state)
    if ((rows = everyFigure(pg, *server)) < 0) break;
  PQfinish(pg);
  if (rows < 0) return state.SkipWithError("the statement failed");
  state.counters["figures"] = double(rows);
}
BENCHMARK(BM_EveryFigureFromPostgis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The same from a new server process each iteration, as the copy's streams read (the login
/// outside the clock): its first read of the table maps the server's shared pages into it.
void BM_EveryFigureFromPostgisAnew(benchmark::State& state) {
  ServerFixture* server = serverOrSkip(state);
  if (!server) return;
  qint64 rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PGconn* pg = connectToFixture(*server);
    state.ResumeTiming();
    rows = pg ? everyFigure(pg, *server) : -1;
    state.PauseTiming();
    if (pg) PQfinish(pg);
    state.ResumeTiming();
    if (rows < 0) break;
  }
  if (rows < 0) return state.SkipWithError("cannot read every figure through libpq");
  state.counters["figures"] = double(rows);
}
BENCHMARK(BM_EveryFigureFromPostgisAnew)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

/// A canvas of screen size showing a view; each iteration pans (by kPanPixels) or zooms it, and measures either
/// the frame shown at once or the wait for the sharp one.
void browse(benchmark::State& state, const MapRect& degrees, bool zoom, bool sharp, Store store = Store::File) {
  mapengine::CompoundMap* map = mapOrSkip(state, store);
  if (!map) return;
  mapcanvas::MapCanvas canvas;
  canvas.resize(kScreen);
  canvas.setCompoundMap(map);
  canvas.setProjection(2, 1);
  canvas.setViewRect(degrees.minX, degrees.minY, degrees.maxX, degrees.maxY);
  canvas.waitForFrame();
  QImage frame(kScreen, QImage::Format_ARGB32_Premultiplied);
  double step = 1;
  for (auto _ : state) {
    step = -step;
    const MapPoint centre = canvas.centre();
    if (zoom)
      canvas.setScaleAndCentre(canvas.scale() * (step > 0 ? 1.25 : 0.8), centre);
    else if (const auto to =
                 canvas.windowToMap(QPointF(kScreen.width() / 2.0, kScreen.height() / 2.0 + step * kPanPixels)))
      canvas.centreOn(*to);
    if (sharp) {
      canvas.waitForFrame();
    } else {
      canvas.render(&frame);
      state.PauseTiming();
      canvas.waitForFrame();
      state.ResumeTiming();
    }
  }
}

void BM_PanShownWhole(benchmark::State& state) {
  browse(state, fixture().whole, false, false);
}
BENCHMARK(BM_PanShownWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PanSharpWhole(benchmark::State& state, Store store) {
  browse(state, fixture().whole, false, true, store);
}
BENCHMARK_CAPTURE(BM_PanSharpWhole, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PanSharpWhole, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ZoomShownCounty(benchmark::State& state) {
  browse(state, fixture().county, true, false);
}
BENCHMARK(BM_ZoomShownCounty)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ZoomSharpCounty(benchmark::State& state, Store store) {
  browse(state, fixture().county, true, true, store);
}
BENCHMARK_CAPTURE(BM_ZoomSharpCounty, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ZoomSharpCounty, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();

// --fill-demo <folder>: the layer 采矿申请登记 of the folder's map library rebuilt from the registered
// rights of its register, as the layer rebuild of the program does it.
int fillDemo(const QString& folder) {
  db::Connection registerDb, attributes;
  mapengine::MapLibrary library;
  if (!registerDb.openFile(folder + QStringLiteral("/采矿权登记.mdb")).ok ||
      library.open(folder + QStringLiteral("/矿业权图.gpkg")) != mapengine::MapError::None ||
      !attributes.openFile(library.attributeDatabasePath()).ok) {
    std::fprintf(stderr, "cannot open the demo's register or map library\n");
    return 1;
  }
  QElapsedTimer timer;
  timer.start();
  const auto rows = registerDb.query(QStringLiteral("select 申请序号,区域坐标,项目类型 from ") +
                                     schema::kRegisterTable + QStringLiteral(" where 项目类型>1000 order by 申请序号"));
  if (!rows) {
    std::fprintf(stderr, "cannot read the demo's register: %s\n", qPrintable(rows.error().message));
    return 1;
  }
  forms::MapContext context;
  context.library = &library;
  context.mapDb = &attributes;
  context.mainConn = &registerDb;
  context.layerTplKind = forms::LayerTplKind::Geographic;  // the figures are drawn in degrees
  const bool ok = casecoords::Import_TableToLayer(context, rows, kLayer, nullptr);
  std::printf("%d rows drawn in %.1f s: %s\n", rows.rowCount(), timer.elapsed() / 1000.0, ok ? "ok" : "failed");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--fill-demo"))
    return fillDemo(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
