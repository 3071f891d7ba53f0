// Benchmarks of the map engine on a library of 100 000 mining areas (one to three blocks, one
// province, a tenth laid over earlier ones): the entity at a point, the selection inside a
// county-sized area, the selection within 5 km of a point and the overlap candidates of one new
// area, each answered through the file's R-tree, beside a full scan of the same layer (every stored
// figure read and its envelope compared), the least that any query without the index would cost.
// The four queries run on each store of the engine: the library file (/file) and a library of the
// same areas in a schema of the tests' throwaway PostgreSQL server with PostGIS (/server, through
// the engine's server store; skipped without MRR_TEST_DSN, see bench/README.md).
// The same queries against PostGIS (GiST index; the 5 km query on a table projected to metres) run
// in the same process as the baseline, on a throwaway server that the program starts itself; they
// are skipped when PostgreSQL with PostGIS is not installed. Times are wall-clock times (the
// server's work is not the client's CPU time).
//
//   bench_mapengine [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/ServerLibrary.h"
#include "support/SyntheticAreas.h"

#include "mapengine/GdalHandles.h"
#include "mapengine/LocalProjection.h"
#include "mapengine/MapLibrary.h"
#ifdef MRR_BENCH_POSTGIS
#include "support/PostgisCluster.h"
#endif

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {

using mapengine::Figure;
using mapengine::MapPoint;

constexpr int kAreas = 100000;
constexpr int kQueries = 1024;
const QString kLayer = QStringLiteral("采矿申请登记");

/// The library of kAreas areas, made once per process.
struct Fixture {
  QString path;
  mapengine::MapLibrary library;
  std::vector<MapPoint> points;          // query points: half on areas, half anywhere
  std::vector<Figure> counties;          // squares of about 40 × 40 km
  std::vector<Figure> newBlocks;         // first blocks of areas that are not in the library
  std::vector<bench::AreaFigure> areas;  // the areas of the library, in the order drawn
};

Fixture* makeFixture() {
  auto* fixture = new Fixture;
  fixture->path = bench::scratchFile(QStringLiteral("mapengine.gpkg"));
  QElapsedTimer timer;
  timer.start();
  if (mapengine::MapLibrary::createEmpty(fixture->path) != mapengine::MapError::None ||
      fixture->library.open(fixture->path) != mapengine::MapError::None)
    return fixture;
  const std::vector<bench::AreaFigure> areas = bench::makeAreaFigures(kAreas, 1);
  if (bench::drawAreaFigures(fixture->library, kLayer, areas).size() != areas.size()) {
    fixture->library.close();
    return fixture;
  }
  std::fprintf(stderr, "library of %d areas made in %.1f s\n", kAreas, timer.elapsed() / 1000.0);

  const bench::AreaExtent extent;
  const std::vector<bench::AreaFigure> others = bench::makeAreaFigures(2 * kQueries, 2, 0);
  for (int i = 0; i < kQueries; ++i) {
    const MapPoint anywhere = Figure::area(others[size_t(i)].blocks.front()).bounds().centre();
    fixture->points.push_back(i % 2 ? anywhere : Figure::area(areas[size_t(i) * 97].blocks.front()).bounds().centre());
    const double west = std::min(anywhere.x, extent.east - 0.45);
    const double south = std::min(anywhere.y, extent.north - 0.36);
    fixture->counties.push_back(
        Figure::area({{west, south}, {west + 0.45, south}, {west + 0.45, south + 0.36}, {west, south + 0.36}}));
    fixture->newBlocks.push_back(Figure::area(others[size_t(kQueries + i)].blocks.front()));
  }
  fixture->areas = areas;
  return fixture;
}

Fixture& fixture() {
  static Fixture* shared = makeFixture();
  return *shared;
}

/// The same areas in a library on the server, drawn once per process when a benchmark first asks;
/// with MRR_BENCH_KEEP the library stays in the schema bench_mapengine_kept and later runs reuse it
/// (drawing it takes minutes).
struct ServerFixture : bench::ServerLibrary {
  ServerFixture() : bench::ServerLibrary(QStringLiteral("bench_mapengine"), Lifetime::KeptWhenAsked) {
    if (reused && size_t(library.layer(kLayer).entityCount()) != fixture().areas.size()) makeAnew();
    if (!skipReason.isEmpty()) return;
    if (fixture().areas.empty()) {
      skipReason = QStringLiteral("no map library fixture");
      return;
    }
    QElapsedTimer timer;
    timer.start();
    if (reused)
      std::fprintf(stderr, "reusing the server library %s\n", qPrintable(schema));
    else if (bench::drawAreaFigures(library, kLayer, fixture().areas).size() != fixture().areas.size())
      skipReason = QStringLiteral("cannot draw the areas on the server");
    else
      std::fprintf(stderr, "server library of %zu areas made in %.1f s\n", fixture().areas.size(),
                   timer.elapsed() / 1000.0);
    // The planner's statistics as the server's autovacuum would have them, and the plan of the
    // engine's read of one county window.
    if (skipReason.isEmpty() && !analyse(kLayer)) skipReason = QStringLiteral("cannot analyse the layer's table");
    if (skipReason.isEmpty())
      std::fprintf(stderr, "plan of a county window on the server:\n%s",
                   qPrintable(explainWindow(kLayer, fixture().counties.front().bounds())));
    if (skipReason.isEmpty())
      std::fprintf(stderr, "plans of a copy's catch-up on the server:\n%s", qPrintable(explainChanges(kLayer)));
    // The first query starts the build of the library's copy on this machine behind the reads; the
    // queries run once it is built (timed here, apart from the queries' own figures).
    timer.restart();
    library.layer(kLayer).entityAt(fixture().counties.front().bounds().centre());
    if (skipReason.isEmpty() && !waitForCopy(library, kLayer)) skipReason = QStringLiteral("the copy was not built");
    std::fprintf(stderr, "the copy read whole, when kept, in %.2f s\n", timer.elapsed() / 1000.0);
  }
};

/// The stores the queries run on.
enum class Store { File, Server };

mapengine::MapLayer layerOrSkip(benchmark::State& state, Store store = Store::File) {
  if (store == Store::Server) {
    ServerFixture* server = bench::keptOrSkip<ServerFixture>(state, [] { return new ServerFixture; });
    return server ? server->library.layer(kLayer) : mapengine::MapLayer();
  }
  mapengine::MapLayer layer = fixture().library.layer(kLayer);
  if (!layer.isValid()) state.SkipWithError("no map library fixture");
  return layer;
}

void BM_EntityAtPoint(benchmark::State& state, Store store) {
  mapengine::MapLayer layer = layerOrSkip(state, store);
  if (!layer.isValid()) return;
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const qint64 oid = layer.entityAt(fixture().points[i++ % kQueries]);
    hits += oid > 0;
    benchmark::DoNotOptimize(oid);
  }
  state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_EntityAtPoint, file, Store::File)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EntityAtPoint, server, Store::Server)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Runs a selection for each query in turn and reports how many entities it found on average.
template <typename Query, typename Select>
void runSelections(benchmark::State& state, Store store, const std::vector<Query>& queries, Select select) {
  mapengine::MapLayer layer = layerOrSkip(state, store);
  if (!layer.isValid()) return;
  size_t i = 0;
  int found = 0;
  for (auto _ : state) found += select(layer, queries[i++ % queries.size()]).count();
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_SelectInCounty(benchmark::State& state, Store store) {
  runSelections(state, store, fixture().counties,
                [](mapengine::MapLayer& layer, const Figure& county) { return layer.selectInArea(county); });
}
BENCHMARK_CAPTURE(BM_SelectInCounty, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SelectInCounty, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectWithin5km(benchmark::State& state, Store store) {
  runSelections(state, store, fixture().points,
                [](mapengine::MapLayer& layer, const MapPoint& centre) { return layer.selectInRange(centre, 5000); });
}
BENCHMARK_CAPTURE(BM_SelectWithin5km, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SelectWithin5km, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OverlapCandidates(benchmark::State& state, Store store) {
  runSelections(state, store, fixture().newBlocks,
                [](mapengine::MapLayer& layer, const Figure& block) { return layer.selectInArea(block); });
}
BENCHMARK_CAPTURE(BM_OverlapCandidates, file, Store::File)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OverlapCandidates, server, Store::Server)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The 5 km query in a mixed run: before each one the other three queries run (a county window, a
/// point, a new block's overlap candidates), so that it finds what the reader keeps as they left
/// it. Only the 5 km query is timed.
void BM_SelectWithin5kmMixed(benchmark::State& state, Store store) {
  mapengine::MapLayer layer = layerOrSkip(state, store);
  if (!layer.isValid()) return;
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const size_t q = i++ % kQueries;
    benchmark::DoNotOptimize(layer.selectInArea(fixture().counties[q]).count());
    benchmark::DoNotOptimize(layer.entityAt(fixture().points[(q + 1) % kQueries]));
    benchmark::DoNotOptimize(layer.selectInArea(fixture().newBlocks[q]).count());
    QElapsedTimer timer;
    timer.start();
    found += layer.selectInRange(fixture().points[q], 5000).count();
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_SelectWithin5kmMixed, file, Store::File)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_SelectWithin5kmMixed, server, Store::Server)->Unit(benchmark::kMillisecond)->UseManualTime();

/// Reads every stored figure of the layer and compares its envelope with a point's.
void BM_FullScanOfTheLayer(benchmark::State& state) {
  if (!layerOrSkip(state).isValid()) return;
  mapengine::registerGdalDrivers();
  mapengine::GdalDatasetPtr file(
      GDALDataset::Open(fixture().path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  OGRLayer* table = file ? file->GetLayerByName(kLayer.toUtf8().constData()) : nullptr;
  if (!table) {
    state.SkipWithError("cannot read the fixture with GDAL");
    return;
  }
  size_t i = 0;
  int candidates = 0;
  for (auto _ : state) {
    const MapPoint p = fixture().points[i++ % kQueries];
    table->ResetReading();
    while (mapengine::OgrFeaturePtr feature{table->GetNextFeature()}) {
      OGREnvelope envelope;
      feature->GetGeometryRef()->getEnvelope(&envelope);
      candidates += envelope.MinX <= p.x && p.x <= envelope.MaxX && envelope.MinY <= p.y && p.y <= envelope.MaxY;
    }
  }
  state.counters["candidates"] = benchmark::Counter(candidates, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullScanOfTheLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef MRR_BENCH_POSTGIS

// ---- the same queries against PostGIS ----------------------------------------------------------

// The meridian of the projected table: the middle of the synthetic province.
constexpr double kPlaneMeridian = 111.0;

QByteArray number(double value) {
  return QByteArray::number(value, 'g', 17);
}

QByteArray ringText(const mapengine::Ring& ring, const mapengine::LocalProjection* plane) {
  QByteArray text = "(";
  for (const MapPoint& corner : ring) {
    const MapPoint p = plane ? plane->toMetres(corner) : corner;
    text += number(p.x) + ' ' + number(p.y) + ',';
  }
  text.back() = ')';
  return text;
}

QByteArray multiPolygonText(const bench::AreaFigure& area, const mapengine::LocalProjection* plane) {
  QByteArray text = "MULTIPOLYGON(";
  for (const mapengine::Ring& block : area.blocks) text += '(' + ringText(block, plane) + "),";
  text.back() = ')';
  return text;
}

/// The areas of the library as rows of two tables with GiST indexes: areas (degrees, SRID 4326) and
/// areas_plane (metres on a transverse Mercator plane, Krassovsky, as the engine measures), made once.
struct PostgisFixture {
  bench::PostgisCluster cluster;
  QString skipReason;
  std::vector<QByteArray> blockTexts;  // the new blocks as WKT
};

PostgisFixture* makePostgisFixture() {
  auto* pg = new PostgisFixture;
  if (fixture().areas.empty()) return pg->skipReason = QStringLiteral("no map library fixture"), pg;
  if (!pg->cluster.start()) return pg->skipReason = pg->cluster.skipReason(), pg;
  QElapsedTimer timer;
  timer.start();
  const mapengine::LocalProjection plane(kPlaneMeridian);
  std::vector<QByteArray> degrees, metres;
  for (size_t i = 0; i < fixture().areas.size(); ++i) {
    const QByteArray id = QByteArray::number(qint64(i + 1));
    degrees.push_back(id + "\tSRID=4326;" + multiPolygonText(fixture().areas[i], nullptr) + '\n');
    metres.push_back(id + '\t' + multiPolygonText(fixture().areas[i], &plane) + '\n');
  }
  bench::PostgisCluster& c = pg->cluster;
  const bool loaded =
      c.execute("CREATE TABLE areas (id bigint PRIMARY KEY, geom geometry(MultiPolygon, 4326))") &&
      c.execute("CREATE TABLE areas_plane (id bigint PRIMARY KEY, geom geometry(MultiPolygon))") &&
      c.copyIn("COPY areas (id, geom) FROM STDIN", degrees) &&
      c.copyIn("COPY areas_plane (id, geom) FROM STDIN", metres) &&
      // Blocks of one area may overlap: PostGIS wants a valid multipolygon, the same ground dissolved.
      c.execute("UPDATE areas SET geom = ST_Multi(ST_UnaryUnion(geom)) WHERE NOT ST_IsValid(geom)") &&
      c.execute("UPDATE areas_plane SET geom = ST_Multi(ST_UnaryUnion(geom)) WHERE NOT ST_IsValid(geom)") &&
      c.execute("CREATE INDEX areas_geom ON areas USING gist (geom)") &&
      c.execute("CREATE INDEX areas_plane_geom ON areas_plane USING gist (geom)") &&
      c.execute("VACUUM ANALYZE areas") && c.execute("VACUUM ANALYZE areas_plane") &&
      c.prepare("at_point",
                "SELECT id FROM areas WHERE ST_Intersects(geom, ST_SetSRID(ST_MakePoint($1::float8, $2::float8), "
                "4326)) ORDER BY id DESC LIMIT 1",
                2) &&
      c.prepare("in_window",
                "SELECT id FROM areas WHERE ST_Intersects(geom, ST_MakeEnvelope($1::float8, $2::float8, "
                "$3::float8, $4::float8, 4326))",
                4) &&
      c.prepare("within",
                "SELECT id FROM areas_plane WHERE ST_DWithin(geom, ST_MakePoint($1::float8, $2::float8), "
                "$3::float8)",
                3) &&
      c.prepare("overlaps", "SELECT id FROM areas WHERE ST_Intersects(geom, ST_GeomFromText($1, 4326))", 1);
  if (!loaded) return pg->skipReason = QStringLiteral("cannot load PostGIS: ") + c.lastError(), pg;
  for (const Figure& block : fixture().newBlocks)
    pg->blockTexts.push_back("POLYGON(" + ringText(block.polygons.front().outer, nullptr) + ')');
  std::fprintf(stderr, "PostGIS tables of %zu areas loaded in %.1f s\n", degrees.size(), timer.elapsed() / 1000.0);
  return pg;
}

PostgisFixture* postgisOrSkip(benchmark::State& state) {
  // Destroyed at exit, which stops the throwaway server.
  static const std::unique_ptr<PostgisFixture> shared(makePostgisFixture());
  if (shared->skipReason.isEmpty()) return shared.get();
  state.SkipWithError(qPrintable(shared->skipReason));
  return nullptr;
}

/// Runs one prepared PostGIS query per iteration (parameters from the i-th query) and reports how
/// many rows it gave on average.
template <typename Parameters>
void runPostgis(benchmark::State& state, const QByteArray& statement, Parameters parameters) {
  PostgisFixture* pg = postgisOrSkip(state);
  if (!pg) return;
  size_t i = 0;
  int found = 0;
  std::vector<qint64> ids;
  for (auto _ : state) {
    const int rows = pg->cluster.runPrepared(statement, parameters(*pg, i++ % kQueries), &ids);
    if (rows < 0) return state.SkipWithError(qPrintable(pg->cluster.lastError()));
    found += rows;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_PostgisEntityAtPoint(benchmark::State& state) {
  runPostgis(state, "at_point", [](const PostgisFixture&, size_t i) {
    const MapPoint p = fixture().points[i];
    return std::vector<QByteArray>{number(p.x), number(p.y)};
  });
}
BENCHMARK(BM_PostgisEntityAtPoint)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PostgisSelectInCounty(benchmark::State& state) {
  runPostgis(state, "in_window", [](const PostgisFixture&, size_t i) {
    const mapengine::MapRect r = fixture().counties[i].bounds();
    return std::vector<QByteArray>{number(r.minX), number(r.minY), number(r.maxX), number(r.maxY)};
  });
}
BENCHMARK(BM_PostgisSelectInCounty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostgisSelectWithin5km(benchmark::State& state) {
  const mapengine::LocalProjection plane(kPlaneMeridian);
  runPostgis(state, "within", [&plane](const PostgisFixture&, size_t i) {
    const MapPoint p = plane.toMetres(fixture().points[i]);
    return std::vector<QByteArray>{number(p.x), number(p.y), "5000"};
  });
}
BENCHMARK(BM_PostgisSelectWithin5km)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostgisOverlapCandidates(benchmark::State& state) {
  runPostgis(state, "overlaps",
             [](const PostgisFixture& pg, size_t i) { return std::vector<QByteArray>{pg.blockTexts[i]}; });
}
BENCHMARK(BM_PostgisOverlapCandidates)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The 5 km query on PostGIS in a mixed run, as BM_SelectWithin5kmMixed: the other three queries
/// before each one, only the 5 km query timed.
void BM_PostgisSelectWithin5kmMixed(benchmark::State& state) {
  PostgisFixture* pg = postgisOrSkip(state);
  if (!pg) return;
  const mapengine::LocalProjection plane(kPlaneMeridian);
  size_t i = 0;
  int found = 0;
  std::vector<qint64> ids;
  for (auto _ : state) {
    const size_t q = i++ % kQueries;
    const mapengine::MapRect r = fixture().counties[q].bounds();
    const MapPoint p = fixture().points[(q + 1) % kQueries];
    const MapPoint m = plane.toMetres(fixture().points[q]);
    const bool others = pg->cluster.runPrepared(
                            "in_window", {number(r.minX), number(r.minY), number(r.maxX), number(r.maxY)}, &ids) >= 0 &&
                        pg->cluster.runPrepared("at_point", {number(p.x), number(p.y)}, &ids) >= 0 &&
                        pg->cluster.runPrepared("overlaps", {pg->blockTexts[q]}, &ids) >= 0;
    QElapsedTimer timer;
    timer.start();
    const int rows = pg->cluster.runPrepared("within", {number(m.x), number(m.y), "5000"}, &ids);
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    if (!others || rows < 0) return state.SkipWithError(qPrintable(pg->cluster.lastError()));
    found += rows;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PostgisSelectWithin5kmMixed)->Unit(benchmark::kMillisecond)->UseManualTime();

#endif

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
