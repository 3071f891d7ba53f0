// Benchmarks of a clerk's catch-up with what other clerks committed (MapLibrary::refresh), on a map
// library of 100 000 mining areas (MRR_BENCH_AREAS for another count), in a file (/file) and in a
// schema of the tests' throwaway PostgreSQL server (/server; skipped without MRR_TEST_DSN, see
// bench/README.md):
// - BM_CatchUpNothingNew: the look with nothing new (the timer's catch-up of an idle office);
// - BM_CatchUpFewChanges: the catch-up after another clerk's completion (one write: a figure deleted,
//   two drawn), the entity index brought up to date;
// - BM_CatchUpAndPick: the same and a pick at the new figure (on the server this brings the copy of
//   the figures on this machine up as well);
// - BM_ColleagueFigureDrawn: the open map window after such a completion: the catch-up, the figure
//   caches brought up to date and the sharp frame of the whole register (what the window's timer and
//   its first opening do), at 1920×1080.
// Another clerk is another library object with a connection of its own. The file library is drawn
// from the synthetic areas (bench/support/SyntheticAreas.h); the server's is filled by one
// statement per table with squares spread over the same province (drawing a million areas through
// the engine takes over twenty minutes there). With MRR_BENCH_KEEP both are kept for the next runs
// (catchup-<areas>.gpkg, schema bench_catchup_<areas>_kept).

#include "support/BenchSupport.h"
#include "support/ServerLibrary.h"
#include "support/SyntheticAreas.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "mapengine/serverstore/ServerNames.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <deque>

namespace {

using mapengine::MapPoint;

using bench::areaCount;
const QString kLayer = QStringLiteral("采矿申请登记");
const QSize kScreen(1920, 1080);

enum class Store { File, Server };

/// The clerk whose catch-up is measured and another clerk who commits, on one store.
struct Clerks {
  QString skipReason;
  mapengine::MapLibrary* mine = nullptr;
  mapengine::MapLibrary other;
  db::Connection otherConnection;
  std::deque<qint64> drawn;  // the other clerk's figures, deleted again one a round
  int round = 0;
  QString failure;

  /// Another clerk's completion in one write: its oldest figure deleted (a cancelled right), two
  /// drawn (a new right, a changed right's figure). Returns a point inside the newest figure.
  MapPoint commitAsAnotherClerk() {
    const bench::AreaExtent extent;
    const double x = extent.west + 0.5 + (round % 400) * 0.01;
    const double y = extent.south + 0.5 + (round / 400) * 0.01;
    ++round;
    mapengine::MapLibrary::Batch batch(other);
    if (drawn.size() > 8) {
      if (other.deleteEntity(drawn.front()) != mapengine::MapError::None) failure = QStringLiteral("delete failed");
      drawn.pop_front();
    }
    for (double dx : {0.0, 0.004}) {
      const mapengine::Ring square{
          {x + dx, y}, {x + dx + 0.003, y}, {x + dx + 0.003, y + 0.003}, {x + dx, y + 0.003}, {x + dx, y}};
      const mapengine::AddResult added = other.layer(kLayer).addFigure(mapengine::Figure::area(square));
      const qint64 oid = added.first();
      if (oid <= 0) failure = QStringLiteral("draw failed: ") + added.error.message;
      drawn.push_back(oid);
    }
    if (batch.commit() != mapengine::MapError::None) failure = QStringLiteral("commit failed");
    return {x + 0.0055, y + 0.0015};
  }
};

struct FileClerks : Clerks {
  mapengine::MapLibrary library;

  FileClerks() {
    const QString path =
        bench::keptFixture(QStringLiteral("catchup-%1.gpkg").arg(areaCount()), [](const QString& file) {
          mapengine::MapLibrary made;
          if (mapengine::MapLibrary::createEmpty(file) != mapengine::MapError::None ||
              made.open(file) != mapengine::MapError::None)
            return false;
          const std::vector<bench::AreaFigure> areas = bench::makeAreaFigures(areaCount(), 1);
          return bench::drawAreaFigures(made, kLayer, areas).size() == areas.size();
        });
    if (path.isEmpty() || library.open(path) != mapengine::MapError::None ||
        other.open(path) != mapengine::MapError::None) {
      skipReason = QStringLiteral("no map library fixture");
      return;
    }
    mine = &library;
  }
};

struct ServerClerks : Clerks {
  bench::ServerLibrary server{QStringLiteral("bench_catchup_%1").arg(areaCount()),
                              bench::ServerLibrary::Lifetime::KeptWhenAsked};

  ServerClerks() {
    skipReason = server.skipReason;
    if (!skipReason.isEmpty()) return;
    if (!server.reused || server.library.layer(kLayer).entityCount() < areaCount()) fill();
    if (!skipReason.isEmpty()) return;
    if (const db::DbResult r = bench::ServerLibrary::openServer(otherConnection); !r) {
      skipReason = r.message;
      return;
    }
    if (const mapengine::MapOutcome opened = other.open(mapengine::ServerLocation::at(server.schema, otherConnection));
        !opened.ok()) {
      skipReason = QStringLiteral("cannot open the library as another clerk: ") + opened.message;
      return;
    }
    mine = &server.library;
    mine->setCatchUpInterval(0);
    // The copy on this machine made before the clock runs, as a clerk's earlier opening leaves it.
    mine->layer(kLayer).entityAt({110.0, 27.0});
  }

  /// Squares spread over the province, one entity each, by one statement per table.
  void fill() {
    server.makeAnew();
    skipReason = server.skipReason;
    if (!skipReason.isEmpty()) return;
    QElapsedTimer timer;
    timer.start();
    const QString& schema = server.schema;
    const qint64 layer = server.library.layer(kLayer).id();
    const auto table = [&](const QString& name) { return mapengine::ServerNames::qualified(schema, name); };
    const QString n = QString::number(areaCount());
    const QStringList statements{
        QStringLiteral("insert into %1 (\"OID\", geom, \"TEXT\", \"TMPLT\") select g, ST_MakeEnvelope(x, y, x + 0.003, "
                       "y + 0.003), '', 0 from (select g, 108.8 + 5.4 * mod(g * 7919, 100003) / 100003.0 as x, "
                       "24.6 + 5.5 * mod(g * 104729, 99991) / 99991.0 as y from generate_series(1::bigint, %2) g) s")
            .arg(table(mapengine::ServerNames::featureTable(kLayer)), n),
        QStringLiteral("insert into %1 (id, layer_id, type, compound, parent, ordinal) select g, %2, 3, 0, 0, 0 "
                       "from generate_series(1, %3) g")
            .arg(table(QStringLiteral("mapengine_entities")))
            .arg(layer)
            .arg(n),
        QStringLiteral("update %1 set value = '%2' where key = 'next_oid'")
            .arg(table(QStringLiteral("mapengine_library")))
            .arg(areaCount() + 1),
        QStringLiteral("update %1 set value = cast(cast(value as bigint) + 1 as text) where key = 'change_count'")
            .arg(table(QStringLiteral("mapengine_library")))};
    for (const QString& sql : statements)
      if (const db::DbResult r = server.connection.execute(sql); !r) {
        skipReason = QStringLiteral("cannot fill the server library: ") + r.message;
        return;
      }
    server.analyse(kLayer);
    server.connection.execute(QStringLiteral("analyze ") + table(QStringLiteral("mapengine_entities")));
    server.library.close();
    if (const mapengine::MapOutcome opened =
            server.library.open(mapengine::ServerLocation::at(schema, server.connection));
        !opened.ok())
      skipReason = QStringLiteral("cannot open the filled library: ") + opened.message;
    std::fprintf(stderr, "server library of %d squares made in %.1f s\n", areaCount(), timer.elapsed() / 1000.0);
  }
};

Clerks* clerksOrSkip(benchmark::State& state, Store store) {
  if (store == Store::File) return bench::keptOrSkip<FileClerks>(state, [] { return new FileClerks; });
  return bench::keptOrSkip<ServerClerks>(state, [] { return new ServerClerks; });
}

void BM_CatchUpNothingNew(benchmark::State& state, Store store) {
  Clerks* clerks = clerksOrSkip(state, store);
  if (!clerks) return;
  clerks->mine->refresh();
  for (auto _ : state) {
    const mapengine::MapLibrary::CatchUp caught = clerks->mine->refresh();
    if (caught.changed || !caught.ok()) return state.SkipWithError("the catch-up found something");
  }
}
BENCHMARK_CAPTURE(BM_CatchUpNothingNew, file, Store::File)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CatchUpNothingNew, server, Store::Server)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Rounds of another clerk's completion and this clerk's catch-up (pick: and a pick at the new figure).
void catchUpRounds(benchmark::State& state, Store store, bool pick) {
  Clerks* clerks = clerksOrSkip(state, store);
  if (!clerks) return;
  mapengine::MapLayer layer = clerks->mine->layer(kLayer);
  for (auto _ : state) {
    state.PauseTiming();
    const MapPoint at = clerks->commitAsAnotherClerk();
    const qint64 newest = clerks->drawn.back();
    state.ResumeTiming();
    const mapengine::MapLibrary::CatchUp caught = clerks->mine->refresh();
    if (!caught.changed || !caught.ok()) return state.SkipWithError("the catch-up found nothing");
    if (pick && layer.entityAt(at) != newest) return state.SkipWithError("the pick missed the new figure");
  }
  if (!clerks->failure.isEmpty()) state.SkipWithError(qPrintable(clerks->failure));
  state.counters["areas"] = double(layer.entityCount());
}

void BM_CatchUpFewChanges(benchmark::State& state, Store store) {
  catchUpRounds(state, store, false);
}
BENCHMARK_CAPTURE(BM_CatchUpFewChanges, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CatchUpFewChanges, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatchUpAndPick(benchmark::State& state, Store store) {
  catchUpRounds(state, store, true);
}
BENCHMARK_CAPTURE(BM_CatchUpAndPick, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CatchUpAndPick, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The map window showing the whole register follows another clerk's completion: catch-up, the
/// caches brought up to date and the sharp frame.
void BM_ColleagueFigureDrawn(benchmark::State& state, Store store) {
  Clerks* clerks = clerksOrSkip(state, store);
  if (!clerks) return;
  mapengine::CompoundMap map;
  map.attach(clerks->mine->handle());
  map.open(mapengine::EmptyLibrary::rightsMap());
  mapcanvas::MapCanvas canvas;
  canvas.resize(kScreen);
  canvas.setCompoundMap(&map);
  canvas.setProjection(2, 1);
  const bench::AreaExtent extent;
  canvas.setViewRect(extent.west, extent.south, extent.east, extent.north);
  canvas.waitForFrame();
  for (auto _ : state) {
    state.PauseTiming();
    clerks->commitAsAnotherClerk();
    state.ResumeTiming();
    if (!clerks->mine->refresh().changed || !canvas.redrawChanged())
      return state.SkipWithError("nothing came in to draw");
    canvas.waitForFrame();
  }
  if (!clerks->failure.isEmpty()) state.SkipWithError(qPrintable(clerks->failure));
}
BENCHMARK_CAPTURE(BM_ColleagueFigureDrawn, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ColleagueFigureDrawn, server, Store::Server)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
