// Benchmark of the batch out-of-bounds check: Check_Bound_All of a province and of one prefecture
// against 采矿申请登记 of the synthetic register (100 000 rights), each selected area tested against
// the district's figure and the failing rows written to the hit file.
// The districts are generated: the province 430000 round the register's rights and its thirteen
// prefectures 430100 .. 431300 in a grid over it, each a closed wavy outline (8 000 vertices for the
// province, 2 000 for a prefecture, as boundaries digitised at a provincial scale have), in the map
// library's district layers with their codes in the attribute tables.
// The baseline runs in the same process: PostGIS ST_Covers of the same district polygon over the same
// rows (the areas' polygons in decimal degrees, one row per polygon; an area that makes no figure
// counts as outside, as in the check), the rows chosen by the same licence prefix, one prepared
// statement per run, on a throwaway server that the program starts itself; skipped when PostgreSQL
// with PostGIS is not installed. Before its first timing each district checks that both sides list
// the same rows. Times are wall-clock times.
//
//   bench_district [Google Benchmark options]

#include "support/BenchSupport.h"

#include "common/core/db/Connection.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/ProjectFigures.h"
#include "veltrane/spatial/DistrictBound.h"
#include "veltrane/spatial/DistrictCheck.h"
#ifdef MRR_BENCH_POSTGIS
#include "common/core/db/SchemaNames.h"
#include "support/PostgisCluster.h"
#endif

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <set>
#include <utility>

namespace {

constexpr qint32 kProvince = 430000;
constexpr int kPrefectures = 13;
constexpr qint32 kCodes[] = {kProvince, 430100};
const char* const kCodeNames[] = {"province", "prefecture"};

/// A closed wavy outline round a centre: a rounded rectangle (superellipse of power 4) of the given
/// half sizes whose radius wanders by up to about 4 %, as a digitised boundary does. The phases
/// make each district's outline its own.
mapengine::Ring outline(double lon, double lat, double halfLon, double halfLat, int vertices, int seed) {
  mapengine::Ring ring;
  for (int i = 0; i < vertices; ++i) {
    const double t = 2 * std::numbers::pi * i / vertices;
    const double c = std::cos(t), s = std::sin(t);
    const double radius = 1 / std::pow(std::pow(std::abs(c), 4) + std::pow(std::abs(s), 4), 0.25);
    const double wander = 1 + 0.02 * std::sin(7 * t + seed) + 0.012 * std::sin(23 * t + 2.1 * seed) +
                          0.006 * std::sin(97 * t + 0.7 * seed);
    ring.push_back({lon + halfLon * radius * wander * c, lat + halfLat * radius * wander * s});
  }
  ring.push_back(ring.front());
  return ring;
}

/// The province round the register's rights (108.8 to 114.2 east, 24.6 to 30.1 north) and the
/// prefectures in a grid of 4 × 4 cells over it, the first 13 cells used, each a little larger than
/// its cell.
std::vector<std::pair<qint32, mapengine::Ring>> districts() {
  std::vector<std::pair<qint32, mapengine::Ring>> out;
  out.emplace_back(kProvince, outline(111.5, 27.35, 2.85, 2.9, 8000, 0));
  const double cellLon = 5.4 / 4, cellLat = 5.5 / 4;
  for (int k = 0; k < kPrefectures; ++k) {
    const double lon = 108.8 + cellLon * (k % 4 + 0.5), lat = 24.6 + cellLat * (k / 4 + 0.5);
    out.emplace_back(kProvince + (k + 1) * 100, outline(lon, lat, cellLon * 0.6, cellLat * 0.6, 2000, k + 1));
  }
  return out;
}

/// The register, the map library with the district figures, and the services of the check.
struct Fixture {
  db::Connection conn;
  mapengine::MapLibrary library;
  db::Connection mapDb;
  spatial::DistrictServices services;
  QString hitFile = bench::scratchFile(QStringLiteral("kyqwk.txt"));
  std::vector<std::pair<qint32, mapengine::Ring>> figures = districts();
  QString failure;

  Fixture() {
    failure = bench::openRegisterAndMap(conn, library, mapDb);
    if (!failure.isEmpty()) return;
    for (const auto& [code, ring] : figures) {
      const QString layer = spatial::districtLayerOf(code);
      const qint64 oid = library.layer(layer).addFigure(mapengine::Figure::area(ring)).first();
      if (oid == 0 || !mapDb.insertRow(layer, {QStringLiteral("OID"), QStringLiteral("geo_code")}, {oid, code})) {
        failure = QStringLiteral("cannot add the district ") + QString::number(code);
        return;
      }
    }
    services = {&conn, &mapDb, &library, QStringLiteral("430000 Ostrovar")};
  }
};

Fixture* fixtureOrSkip(benchmark::State& state) {
  static Fixture shared;
  if (shared.failure.isEmpty()) return &shared;
  state.SkipWithError(qPrintable(shared.failure));
  return nullptr;
}

void BM_BoundAll(benchmark::State& state) {
  Fixture* f = fixtureOrSkip(state);
  if (!f) return;
  const qint32 code = kCodes[state.range(0)];
  qsizetype outside = 0;
  for (auto _ : state) {
    const spatial::BoundAllOutcome outcome = spatial::Check_Bound_All(f->services, code, f->hitFile);
    if (outcome.result == spatial::BoundAllResult::Error || outcome.result == spatial::BoundAllResult::DistrictMissing)
      return state.SkipWithError(qPrintable(outcome.message));
    outside = outcome.lines.size();
  }
  state.SetLabel(kCodeNames[state.range(0)]);
  state.counters["outside"] = double(outside);
}
BENCHMARK(BM_BoundAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef MRR_BENCH_POSTGIS

// ---- the same check against PostGIS ------------------------------------------------------------

/// A ring as WKT in decimal degrees, every digit kept, closed.
QByteArray ringWkt(const mapengine::Ring& ring) {
  QByteArray text = "SRID=4326;POLYGON((";
  const auto point = [](const mapengine::MapPoint& p) {
    return QByteArray::number(p.x, 'g', 17) + ' ' + QByteArray::number(p.y, 'g', 17) + ',';
  };
  for (const mapengine::MapPoint& p : ring) text += point(p);
  if (ring.front().x != ring.back().x || ring.front().y != ring.back().y) text += point(ring.front());
  text.back() = ')';
  return text + ')';
}

struct PostgisFixture {
  bench::PostgisCluster cluster;
  QString skipReason;
  std::array<bool, 2> checked{};
};

/// COPY lines of the rights with a value in 区域坐标: one row per polygon of the area, or one row
/// without a figure for an area that makes none; the failure when the rights cannot be read.
db::ReadResult<std::vector<QByteArray>> rightLines(db::Connection& conn) {
  std::vector<QByteArray> rights;
  const auto add = [&rights](const db::Record& row) {
    const QString cood = row.text(QStringLiteral("区域坐标"));
    if (cood.isEmpty()) return true;
    const QString licence = row.text(QStringLiteral("许可证号"));
    const QByteArray head = QByteArray::number(qint64(row.number(QStringLiteral("申请序号")))) + '\t' +
                            (row.isNull(QStringLiteral("许可证号")) ? QByteArray("\\N") : licence.toUtf8()) + '\t';
    const casecoords::CoodRings rings = casecoords::Cood_Rings(cood);
    if (rings.status != casecoords::DrawStatus::Drawn || rings.rings.empty()) rights.push_back(head + "\\N\n");
    for (const mapengine::Ring& ring : rings.rings)
      if (rings.status == casecoords::DrawStatus::Drawn) rights.push_back(head + ringWkt(ring) + '\n');
    return true;
  };
  const db::DbResult read =
      conn.forEachRow(QStringLiteral("select 申请序号, 许可证号, 区域坐标 from ") + schema::kRegisterTable, add);
  if (!read) return read;
  return rights;
}

/// The districts and the rights, loaded once.
PostgisFixture* makePostgisFixture(Fixture& f) {
  QElapsedTimer timer;
  timer.start();
  const auto rights = rightLines(f.conn);
  auto* pg = new PostgisFixture;
  if (!rights.ok()) return pg->skipReason = rights.error().message, pg;
  if (!pg->cluster.start()) return pg->skipReason = pg->cluster.skipReason(), pg;
  std::vector<QByteArray> districtLines;
  for (const auto& [code, ring] : f.figures)
    districtLines.push_back(QByteArray::number(code) + '\t' + ringWkt(ring) + '\n');
  bench::PostgisCluster& c = pg->cluster;
  const bool loaded =
      c.execute("CREATE TABLE rights (sqxh bigint, licence text, geom geometry(Polygon, 4326))") &&
      c.copyIn("COPY rights (sqxh, licence, geom) FROM STDIN", *rights) &&
      c.execute("CREATE INDEX rights_licence ON rights (licence text_pattern_ops)") &&
      c.execute("CREATE TABLE districts (code int PRIMARY KEY, geom geometry(Polygon, 4326))") &&
      c.copyIn("COPY districts (code, geom) FROM STDIN", districtLines) && c.execute("VACUUM ANALYZE rights") &&
      c.execute("VACUUM ANALYZE districts") &&
      c.prepare("outside",
                "SELECT DISTINCT r.sqxh FROM rights r, districts d WHERE d.code = $1 AND r.licence LIKE $2 "
                "AND (r.geom IS NULL OR NOT ST_Covers(d.geom, r.geom))",
                2);
  if (!loaded) return pg->skipReason = QStringLiteral("cannot load PostGIS: ") + c.lastError(), pg;
  std::fprintf(stderr, "PostGIS: %zu polygons of rights and %zu districts loaded in %.1f s\n", rights->size(),
               districtLines.size(), timer.elapsed() / 1000.0);
  return pg;
}

PostgisFixture* postgisOrSkip(benchmark::State& state, Fixture& f) {
  return bench::keptOrSkip<PostgisFixture>(state, [&f] { return makePostgisFixture(f); });
}

/// The rows PostGIS finds outside the district; -1 on a failed statement.
int postgisOutside(PostgisFixture& pg, qint32 code, std::vector<qint64>* rows) {
  const QByteArray prefix = spatial::districtPrefixOf(code).toLatin1() + '%';
  return pg.cluster.runPrepared("outside", {QByteArray::number(code), prefix}, rows);
}

void reportAgreement(PostgisFixture& pg, Fixture& f, int which) {
  const qint32 code = kCodes[which];
  const spatial::BoundAllOutcome outcome = spatial::Check_Bound_All(f.services, code, f.hitFile);
  std::set<qint64> ours;
  for (const QString& line : outcome.lines) ours.insert(line.section(QLatin1Char(','), 1).toLongLong());
  std::vector<qint64> rows;
  postgisOutside(pg, code, &rows);
  const std::set<qint64> theirs(rows.begin(), rows.end());
  std::vector<qint64> onlyOurs, onlyTheirs;
  std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyOurs));
  std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(), std::back_inserter(onlyTheirs));
  const auto counted = f.conn.scalar(
      QStringLiteral("select count(*) from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号 like ?"),
      {spatial::districtPrefixOf(code) + QLatin1Char('%')});
  if (!counted) {
    std::fprintf(stderr, "%s %d: %s\n", kCodeNames[which], code, qPrintable(counted.error().message));
    return;
  }
  const qint64 selected = counted->toLongLong();
  std::fprintf(stderr, "%s %d: %lld rows selected, outside: ours %zu, PostGIS %zu, ours only %zu, PostGIS only %zu\n",
               kCodeNames[which], code, selected, ours.size(), theirs.size(), onlyOurs.size(), onlyTheirs.size());
  for (size_t i = 0; i < std::min<size_t>(onlyOurs.size(), 5); ++i)
    std::fprintf(stderr, "  ours only: 申请序号 %lld\n", onlyOurs[i]);
  for (size_t i = 0; i < std::min<size_t>(onlyTheirs.size(), 5); ++i)
    std::fprintf(stderr, "  PostGIS only: 申请序号 %lld\n", onlyTheirs[i]);
}

void BM_PostgisCovers(benchmark::State& state) {
  const int which = int(state.range(0));
  Fixture* f = fixtureOrSkip(state);
  PostgisFixture* pg = f ? postgisOrSkip(state, *f) : nullptr;
  if (!pg) return;
  // Both sides' rows are compared once per district, before its first timing.
  if (!std::exchange(pg->checked[size_t(which)], true)) reportAgreement(*pg, *f, which);
  std::vector<qint64> rows;
  for (auto _ : state) {
    rows.clear();
    if (postgisOutside(*pg, kCodes[which], &rows) < 0) return state.SkipWithError(qPrintable(pg->cluster.lastError()));
  }
  state.SetLabel(kCodeNames[which]);
  state.counters["outside"] = double(rows.size());
}
BENCHMARK(BM_PostgisCovers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
