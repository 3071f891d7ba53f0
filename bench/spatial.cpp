// Benchmarks of the overlap check of one new mining area of three blocks against 采矿申请登记 of the
// synthetic register (100 000 rights), in a dense and in a sparse place: the whole check, from the
// case's area string to its result lines and overlap regions; its box prefilter alone (the rows the
// index gives, read whole, no geometry); and the write of 重叠信息, timed apart.
// The baseline runs in the same process: PostGIS on the same block polygons, in decimal degrees as the
// check holds them, with a GiST index, one prepared statement per case block with ST_Intersects and
// ST_Area(ST_Intersection) taken on the same Gauss plane (6-degree zone 19, Krassovsky), pairs of
// positive area, on a throwaway server that the program starts itself;
// skipped when PostgreSQL with PostGIS is not installed. Before its first timing each place checks that
// both sides find the same pairs with areas within 0.1 % and prints the server's EXPLAIN ANALYZE
// execution time. Times are wall-clock times.
//
//   bench_spatial [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/BoxIndex.h"
#include "common/core/db/Connection.h"
#include "common/core/helpers/CoordTokens.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/spatial/BlockOverlay.h"
#include "veltrane/spatial/OverlapCheck.h"
#include "veltrane/spatial/ProjectOverlap.h"
#ifdef MRR_BENCH_POSTGIS
#include "common/core/db/SchemaNames.h"
#include "support/PostgisCluster.h"
#endif

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <tuple>

namespace {

const QString kTable = QStringLiteral("采矿申请登记");

/// The two places of the case: 0 dense (the most crowded 0.05-degree cell of the register), 1 sparse
/// (over a right that is alone in its cell).
constexpr int kDense = 0;
constexpr int kSparse = 1;
const char* const kPlaceNames[] = {"dense", "sparse"};

struct Place {
  double lon = 0;
  double lat = 0;
};

// The places lie inside 6-degree zone 19 (108 to 114 degrees east), away from its edges, so that both
// sides measure on one plane.
constexpr double kWestmost = 109.0;
constexpr double kEastmost = 113.5;
constexpr double kCell = 0.05;

std::array<Place, 2> choosePlaces(int rows) {
  const bench::RegisterGenerator generator;
  QHash<qint64, int> counts;
  std::vector<Place> centres;
  const auto cellOf = [](const Place& p) {
    return qint64(std::floor(p.lon / kCell)) * 100000 + qint64(std::floor(p.lat / kCell));
  };
  for (int serial = 1; serial <= rows; ++serial) {
    const bench::SyntheticArea a = generator.area(serial);
    const Place centre{(a.west + a.east) / 2, (a.south + a.north) / 2};
    if (centre.lon < kWestmost || centre.lon > kEastmost) continue;
    centres.push_back(centre);
    ++counts[cellOf(centre)];
  }
  std::array<Place, 2> places{};
  int most = 0;
  qint64 mostKey = 0;
  // The hash's order differs between runs: ties go to the lowest cell key.
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most || (it.value() == most && it.key() < mostKey)) {
      most = it.value();
      mostKey = it.key();
      places[kDense] = {(double(it.key() / 100000) + 0.5) * kCell, (double(it.key() % 100000) + 0.5) * kCell};
    }
  for (const Place& centre : centres)
    if (counts.value(cellOf(centre)) == 1) {
      places[kSparse] = centre;
      break;
    }
  return places;
}

/// A new area of three square blocks of 1 km: one on the place, one 1.6 km east, one 1.6 km north;
/// corners in whole arc seconds, elevations spanning every stored one.
QString caseCood(const Place& p, coords::CoordRect& box) {
  const double perLat = 110574;
  const double perLon = 111320 * std::cos(p.lat * std::numbers::pi / 180);
  const auto packed = [](double degrees) {
    const qint64 s = std::llround(degrees * 3600);
    return QString::asprintf("%03lld.%02lld%02lld", s / 3600, s % 3600 / 60, s % 60);
  };
  box = {1e9, -1e9, 1e9, -1e9};
  QString text = QStringLiteral("3,");
  for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{1600.0, 0.0}, std::pair{0.0, 1600.0}}) {
    text += QStringLiteral("4,");
    const double corners[4][2] = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
    for (int i = 0; i < 4; ++i) {
      const double lon = std::llround((p.lon + (east + corners[i][0]) / perLon) * 3600) / 3600.0;
      const double lat = std::llround((p.lat + (north + corners[i][1]) / perLat) * 3600) / 3600.0;
      box = {std::min(box.west, lon), std::max(box.east, lon), std::min(box.south, lat), std::max(box.north, lat)};
      text +=
          QString::number(i + 1) + QLatin1Char(',') + packed(lon) + QLatin1Char(',') + packed(lat) + QLatin1Char(',');
    }
    text += QStringLiteral("9999,-9999,,1,");
  }
  return text;
}

/// The register file, a map attribute database for 重叠信息, and the two cases, made once.
struct Fixture {
  db::Connection conn;
  mapengine::MapLibrary library;
  db::Connection mapDb;
  std::array<spatial::OverlapCase, 2> cases;
  QString failure;

  Fixture() {
    failure = bench::openRegisterAndMap(conn, library, mapDb);
    if (!failure.isEmpty()) return;
    // A register file older than the index gets it here, outside the timings.
    db::ensureBoxIndex(conn, kTable);
    const std::array<Place, 2> places = choosePlaces(bench::fixtureRows());
    for (int i : {kDense, kSparse}) {
      spatial::OverlapCase& c = cases[size_t(i)];
      c.cood = caseCood(places[size_t(i)], c.rect);
      c.table = kTable;
      c.sqxh = 0;  // no row of the register has it
      std::fprintf(stderr, "%s place: %.4f, %.4f\n", kPlaceNames[i], places[size_t(i)].lon, places[size_t(i)].lat);
    }
  }
};

Fixture* fixtureOrSkip(benchmark::State& state) {
  static Fixture shared;
  if (shared.failure.isEmpty()) return &shared;
  state.SkipWithError(qPrintable(shared.failure));
  return nullptr;
}

/// A pair found by a check: the register row and the overlap area in m².
struct Pair {
  qint64 sqxh = 0;
  double area = 0;
  friend bool operator<(const Pair& a, const Pair& b) { return a.sqxh != b.sqxh ? a.sqxh < b.sqxh : a.area < b.area; }
};

/// Our pairs: 重叠信息's rows in order, with the areas of the result lines in the same order.
std::vector<Pair> pairsOf(const spatial::OverlapCheck& check, const spatial::OverlapState& state) {
  std::vector<double> areas;
  const QString prefix = QStringLiteral("重叠面积：");
  for (const QString& line : state.gOverlapLines)
    if (line.startsWith(prefix)) areas.push_back(line.mid(prefix.size()).chopped(3).toDouble());
  std::vector<Pair> pairs;
  for (size_t i = 0; i < check.infoRows().size(); ++i)
    pairs.push_back({check.infoRows()[i].source.toLongLong(), i < areas.size() ? areas[i] : -1});
  return pairs;
}

void BM_OverlapCheck(benchmark::State& state) {
  Fixture* f = fixtureOrSkip(state);
  if (!f) return;
  const spatial::OverlapCase& overlapCase = f->cases[size_t(state.range(0))];
  size_t pairs = 0;
  int lines = 0;
  for (auto _ : state) {
    spatial::OverlapState overlapState;
    spatial::OverlapCheck check(overlapCase, overlapState);
    const spatial::TableOutcome outcome = check.Check_Overlap_CK(f->conn, kTable);
    if (!outcome.failure) return state.SkipWithError(qPrintable(outcome.failure.message));
    pairs = check.infoRows().size();
    lines = int(overlapState.gOverlapLines.size());
  }
  state.SetLabel(kPlaceNames[state.range(0)]);
  state.counters["pairs"] = double(pairs);
  state.counters["lines"] = lines;
}
BENCHMARK(BM_OverlapCheck)->Arg(kDense)->Arg(kSparse)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The check's first step alone: the box query through the index, every candidate row read whole.
void BM_OverlapPrefilter(benchmark::State& state) {
  Fixture* f = fixtureOrSkip(state);
  if (!f) return;
  const coords::CoordRect& r = f->cases[size_t(state.range(0))].rect;
  int candidates = 0;
  for (auto _ : state) {
    candidates = 0;
    const QString sql = db::boxQuery(f->conn, kTable, {r.west, r.east, r.south, r.north});
    const db::DbResult read = f->conn.forEachRow(sql, [&](const db::Record& row) {
      benchmark::DoNotOptimize(row);
      ++candidates;
      return true;
    });
    if (!read) return state.SkipWithError(qPrintable(read.message));
  }
  state.SetLabel(kPlaceNames[state.range(0)]);
  state.counters["candidates"] = candidates;
}
BENCHMARK(BM_OverlapPrefilter)->Arg(kDense)->Arg(kSparse)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// 重叠信息 rewritten with the pairs of the dense case, in one transaction.
void BM_OverlapInfoWrite(benchmark::State& state) {
  Fixture* f = fixtureOrSkip(state);
  if (!f) return;
  spatial::OverlapState overlapState;
  spatial::OverlapCheck check(f->cases[kDense], overlapState);
  check.Check_Overlap_CK(f->conn, kTable);
  for (auto _ : state) {
    const db::DbResult written = spatial::writeOverlapInfo(f->mapDb, kTable, 0, QString(), check.infoRows());
    if (!written) return state.SkipWithError(qPrintable(written.message));
  }
  state.counters["rows"] = double(check.infoRows().size() + 1);
}
BENCHMARK(BM_OverlapInfoWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef MRR_BENCH_POSTGIS

// ---- the same check against PostGIS ------------------------------------------------------------

// The blocks stay in decimal degrees, as the check draws and intersects them; the overlap area is
// taken on the Gauss plane of 6-degree zone 19 (central meridian 111 degrees, Krassovsky), where the
// check measures its regions: the intersection's vertices projected, the area of the straight
// polygon between them. Both are spatial reference systems of the bench's own.
constexpr int kDegreesSrid = 990001;
constexpr int kPlaneSrid = 990019;

/// A block figure (decimal degrees) as WKT, every digit of the doubles kept.
QByteArray degreeWkt(const spatial::BlockFigure& figure) {
  const std::vector<mapengine::Figure> polygons = mapengine::GeometryOps::polygonsOf(figure.geometry());
  if (polygons.empty()) return {};
  QByteArray text = "POLYGON((";
  for (const mapengine::MapPoint& corner : polygons.front().polygons.front().outer)
    text += QByteArray::number(corner.x, 'g', 17) + ' ' + QByteArray::number(corner.y, 'g', 17) + ',';
  text.back() = ')';
  return text + ')';
}

/// The table blocks (申请序号, block number, polygon in degrees) of every block of the register that
/// makes a figure, with a GiST index, and the case blocks as WKT.
struct PostgisFixture {
  bench::PostgisCluster cluster;
  QString skipReason;
  std::array<std::vector<QByteArray>, 2> caseBlocks;
  std::array<bool, 2> checked{};
};

PostgisFixture* makePostgisFixture(Fixture& f) {
  auto* pg = new PostgisFixture;
  if (!pg->cluster.start()) return pg->skipReason = pg->cluster.skipReason(), pg;
  QElapsedTimer timer;
  timer.start();
  std::vector<QByteArray> lines;
  const db::DbResult read = f.conn.forEachRow(
      QStringLiteral("select 申请序号, 区域坐标 from ") + schema::kRegisterTable, [&](const db::Record& row) {
        const QString cood = row.text(QStringLiteral("区域坐标"));
        const QByteArray sqxh = QByteArray::number(qint64(row.number(QStringLiteral("申请序号"))));
        for (int k = 1; k <= coords::GetBlockCount(cood); ++k)
          if (const auto figure = spatial::BlockFigure::of(coords::ExtractBlock(cood, k)))
            if (const QByteArray wkt = degreeWkt(*figure); !wkt.isEmpty())
              lines.push_back(sqxh + '\t' + QByteArray::number(k) + "\tSRID=" + QByteArray::number(kDegreesSrid) + ';' +
                              wkt + '\n');
        return true;
      });
  if (!read) return pg->skipReason = read.message, pg;
  for (int i : {kDense, kSparse}) {
    const QString& cood = f.cases[size_t(i)].cood;
    for (int k = 1; k <= coords::GetBlockCount(cood); ++k)
      pg->caseBlocks[size_t(i)].push_back(degreeWkt(*spatial::BlockFigure::of(coords::ExtractBlock(cood, k))));
  }
  bench::PostgisCluster& c = pg->cluster;
  const QByteArray degrees = QByteArray::number(kDegreesSrid), planeSrid = QByteArray::number(kPlaneSrid);
  const bool loaded =
      c.execute("INSERT INTO spatial_ref_sys (srid, auth_name, auth_srid, proj4text) VALUES (" + degrees +
                ", 'bench', " + degrees + ", '+proj=longlat +ellps=krass +no_defs'), (" + planeSrid + ", 'bench', " +
                planeSrid +
                ", '+proj=tmerc +lat_0=0 +lon_0=111 +k=1 +x_0=500000 +y_0=0 +ellps=krass +units=m +no_defs')") &&
      c.execute("CREATE TABLE blocks (sqxh bigint, k int, geom geometry(Polygon, " + degrees + "))") &&
      c.copyIn("COPY blocks (sqxh, k, geom) FROM STDIN", lines) &&
      c.execute("CREATE INDEX blocks_geom ON blocks USING gist (geom)") && c.execute("VACUUM ANALYZE blocks") &&
      c.prepare("overlap_block",
                "SELECT sqxh, ST_Area(ST_Transform(ST_Intersection(b.geom, q.g), " + planeSrid +
                    ")) FROM blocks b, (SELECT ST_GeomFromText($1, " + degrees +
                    ") AS g) q WHERE ST_Intersects(b.geom, q.g)",
                1);
  if (!loaded) return pg->skipReason = QStringLiteral("cannot load PostGIS: ") + c.lastError(), pg;
  std::fprintf(stderr, "PostGIS table of %zu blocks loaded in %.1f s\n", lines.size(), timer.elapsed() / 1000.0);
  return pg;
}

PostgisFixture* postgisOrSkip(benchmark::State& state, Fixture& f) {
  return bench::keptOrSkip<PostgisFixture>(state, [&f] { return makePostgisFixture(f); });
}

/// The pairs of positive area that PostGIS finds for the case blocks; false on a failed statement.
bool postgisPairs(PostgisFixture& pg, int place, std::vector<Pair>* pairs) {
  std::vector<bench::PostgisCluster::TextRow> rows;
  for (const QByteArray& block : pg.caseBlocks[size_t(place)]) {
    if (pg.cluster.runPreparedRows("overlap_block", {block}, &rows) < 0) return false;
    for (const bench::PostgisCluster::TextRow& row : rows)
      if (const double area = row[1].toDouble(); area > 0 && pairs) pairs->push_back({row[0].toLongLong(), area});
  }
  return true;
}

/// Compares both sides' pairs and prints them with the server's own execution time of the three
/// statements (EXPLAIN ANALYZE).
void reportAgreement(PostgisFixture& pg, Fixture& f, int place) {
  spatial::OverlapState overlapState;
  spatial::OverlapCheck check(f.cases[size_t(place)], overlapState);
  check.Check_Overlap_CK(f.conn, kTable);
  std::vector<Pair> ours = pairsOf(check, overlapState);
  std::vector<Pair> theirs;
  postgisPairs(pg, place, &theirs);
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  // Pairs one side finds and the other does not, by register row and area.
  for (const auto& [side, mine, other] :
       {std::tuple{"ours only", &ours, &theirs}, std::tuple{"PostGIS only", &theirs, &ours}})
    for (const Pair& p : *mine)
      if (std::none_of(other->begin(), other->end(),
                       [&p](const Pair& q) { return q.sqxh == p.sqxh && std::abs(q.area - p.area) <= 0.001 * p.area; }))
        std::fprintf(stderr, "  %s: 申请序号 %lld, %.3f m²\n", side, p.sqxh, p.area);
  bool same = ours.size() == theirs.size();
  double worst = 0;
  for (size_t i = 0; same && i < ours.size(); ++i) {
    same = ours[i].sqxh == theirs[i].sqxh;
    worst = std::max(worst, std::abs(ours[i].area - theirs[i].area) / theirs[i].area);
  }
  double executionMs = 0;
  std::vector<bench::PostgisCluster::TextRow> plan;
  for (const QByteArray& block : pg.caseBlocks[size_t(place)]) {
    pg.cluster.queryRows("EXPLAIN ANALYZE EXECUTE overlap_block('" + block + "')", &plan);
    for (const bench::PostgisCluster::TextRow& line : plan)
      if (line.front().startsWith("Execution Time:"))
        executionMs += line.front().mid(15).trimmed().split(' ').front().toDouble();
  }
  std::fprintf(stderr,
               "%s: our pairs %zu, PostGIS pairs %zu, same rows: %s, largest area difference %.5f %%, "
               "EXPLAIN ANALYZE execution %.3f ms\n",
               kPlaceNames[place], ours.size(), theirs.size(), same ? "yes" : "NO", worst * 100, executionMs);
}

void BM_PostgisOverlap(benchmark::State& state) {
  Fixture* f = fixtureOrSkip(state);
  if (!f) return;
  PostgisFixture* pg = postgisOrSkip(state, *f);
  if (!pg) return;
  const int place = int(state.range(0));
  if (!pg->checked[size_t(place)]) {
    pg->checked[size_t(place)] = true;
    reportAgreement(*pg, *f, place);
  }
  std::vector<Pair> pairs;
  for (auto _ : state) {
    pairs.clear();
    if (!postgisPairs(*pg, place, &pairs)) return state.SkipWithError(qPrintable(pg->cluster.lastError()));
  }
  state.SetLabel(kPlaceNames[place]);
  state.counters["pairs"] = double(pairs.size());
}
BENCHMARK(BM_PostgisOverlap)->Arg(kDense)->Arg(kSparse)->Unit(benchmark::kMicrosecond)->UseRealTime();

#endif

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
