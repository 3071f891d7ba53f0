// Benchmarks of the map engine on a library of 100 000 mining areas (one to three blocks, one
// province, a tenth laid over earlier ones): the entity at a point, the selection inside a
// county-sized area, the selection within 5 km of a point and the overlap candidates of one new
// area, each answered through the file's R-tree, beside a full scan of the same layer (every stored
// figure read and its envelope compared), the least that any query without the index would cost.
//
//   bench_mapengine [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/SyntheticAreas.h"

#include "mapengine/GdalHandles.h"
#include "mapengine/MapLibrary.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cstdio>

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
  std::vector<MapPoint> points;   // query points: half on areas, half anywhere
  std::vector<Figure> counties;   // squares of about 40 × 40 km
  std::vector<Figure> newBlocks;  // first blocks of areas that are not in the library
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
  return fixture;
}

Fixture& fixture() {
  static Fixture* shared = makeFixture();
  return *shared;
}

mapengine::MapLayer layerOrSkip(benchmark::State& state) {
  mapengine::MapLayer layer = fixture().library.layer(kLayer);
  if (!layer.isValid()) state.SkipWithError("no map library fixture");
  return layer;
}

void BM_EntityAtPoint(benchmark::State& state) {
  const mapengine::MapLayer layer = layerOrSkip(state);
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const qint64 oid = layer.entityAt(fixture().points[i++ % kQueries]);
    hits += oid > 0;
    benchmark::DoNotOptimize(oid);
  }
  state.counters["hits"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EntityAtPoint)->Unit(benchmark::kMicrosecond);

/// Runs a selection for each query in turn and reports how many entities it found on average.
template <typename Query, typename Select>
void runSelections(benchmark::State& state, const std::vector<Query>& queries, Select select) {
  const mapengine::MapLayer layer = layerOrSkip(state);
  size_t i = 0;
  int found = 0;
  for (auto _ : state) found += select(layer, queries[i++ % queries.size()]).count();
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_SelectInCounty(benchmark::State& state) {
  runSelections(state, fixture().counties,
                [](const mapengine::MapLayer& layer, const Figure& county) { return layer.selectInArea(county); });
}
BENCHMARK(BM_SelectInCounty)->Unit(benchmark::kMillisecond);

void BM_SelectWithin5km(benchmark::State& state) {
  runSelections(state, fixture().points, [](const mapengine::MapLayer& layer, const MapPoint& centre) {
    return layer.selectInRange(centre, 5000);
  });
}
BENCHMARK(BM_SelectWithin5km)->Unit(benchmark::kMillisecond);

void BM_OverlapCandidates(benchmark::State& state) {
  runSelections(state, fixture().newBlocks,
                [](const mapengine::MapLayer& layer, const Figure& block) { return layer.selectInArea(block); });
}
BENCHMARK(BM_OverlapCandidates)->Unit(benchmark::kMicrosecond);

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

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
