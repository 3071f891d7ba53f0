// Benchmarks of the verification tool's data checks on the synthetic register of 100 000 rights, every
// error code enabled, the overlap search included: the whole run as 执行检查 runs it on a list with
// every row ticked, its steps one by one, and in the same run the baselines: the per-record query road
// on 1 000 records and a plain read of all rows.
//
// With MRR_TEST_DSN (and its user and password) naming a PostgreSQL data source with the register's
// tables (scripts/pg-test-cluster.sh prints them), the whole run also reads the same rights from that
// server (BM_RunAllOnServer) after loading them into it.
//
//   bench_checks [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckListQuery.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/CheckRun.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/checks/LoadedOverlapRows.h"
#include "veridane/checks/OverlapSearch.h"

#include <benchmark/benchmark.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace veridane;

using namespace checks;

namespace {

// Upper limit of the loop in BM_PerRecordRoad1000, which also stops at the end of the list, so a
// list of 400 rows would be checked 400 times and not padded.
constexpr int kBaselineRecords = 1000;

// Writes the register once per process, on the first call, and hands the same path to every later
// caller. A failed write leaves an empty path, which open() turns into a skipped benchmark; it is
// not tried again.
const QString& fixtureFile() {
  static const QString path = [] {
    const QString file = bench::scratchFile(QStringLiteral("checks-register.mdb"));
    const db::DbResult r = bench::RegisterGenerator().writeFile(file, bench::RegisterGenerator::kDefaultRows);
    return r ? file : QString();
  }();
  return path;
}

// The parameter sets and the catalogue of the staged parameter database: every code enabled.
CheckState& checkParams() {
  // Loaded once and shared by all benchmarks through a plain reference, so a change made by one
  // would be seen by those after it. QFile::copy does not overwrite, so a parameter file already
  // in the scratch folder stays in use. The result of the load is judged in open(), by whether the
  // catalogue is empty.
  static CheckState state = [] {
    CheckState loaded;
    const QString shipped = QFileInfo(bench::templateFile()).dir().filePath(QStringLiteral("数据核查参数.sys"));
    QFile::copy(shipped, QDir(bench::scratchFolder()).filePath(QStringLiteral("数据核查参数.sys")));
    Load_Check_Para(loaded, bench::scratchFolder());
    return loaded;
  }();
  return state;
}

// What one benchmark works on. Each benchmark function declares its own and may use it only after
// open() or openServer() has returned true.
struct Fixture {
  db::Connection connection;
  forms::ShellSession session;
  CheckPara para;
  BoundSql query;
};

// Opens the register file and prepares the list query. The register and the error catalogue are
// tested separately, and either one missing marks the benchmark as skipped and gives false; the
// caller must then return without entering its timing loop. The cut-off date is today's, so the
// query and what the checks find can differ between runs on different days.
bool open(benchmark::State& state, Fixture& f) {
  const db::DbResult r =
      fixtureFile().isEmpty() ? db::DbResult::failure("no register fixture") : f.connection.openFile(fixtureFile());
  if (!r) state.SkipWithError(qPrintable(r.message));
  if (checkParams().gErrCatalog.isEmpty()) state.SkipWithError("no error catalogue (stage the program folder)");
  f.para.registerKind = 1;
  f.para.cutOffDate = QDate::currentDate();
  f.query = projectListQuery(f.para, QStringLiteral("430000"));
  return r.ok && !checkParams().gErrCatalog.isEmpty();
}

// The server named by MRR_TEST_DSN, holding the fixture's rights in place of its own.
bool openServer(benchmark::State& state, Fixture& f) {
  // SkipWithError returns nothing, so the comma expression in these returns is what supplies the
  // false.
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) return state.SkipWithError("MRR_TEST_DSN not set (no server)"), false;
  // The register file is opened as the source of the copy. Its parameters and query are then taken
  // over below, so the server is asked with the same SQL and the same values as the file.
  Fixture file;
  if (!open(state, file)) return false;
  const db::DbResult r = f.connection.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"),
                                               qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  if (!r) return state.SkipWithError(qPrintable(r.message)), false;
  const QString rights = schema::kRegisterTable;
  // The delete comes first so that rows left by an earlier run do not mix with the copied ones. It
  // empties the register table of whatever database the DSN names. If it fails, the copy is not
  // started.
  if (!f.connection.execute(QStringLiteral("delete from ") + rights) ||
      !db::TableCopy(file.connection, f.connection).copy(rights))
    return state.SkipWithError("cannot load the server"), false;
  f.para = file.para;
  f.query = file.query;
  return true;
}

// Fills the list from the query and ticks all its rows. The last argument of appendRecord answers
// each text it is asked for with an empty string, so it costs no query. Rows read before a failure
// stay in the list and are ticked too, so the caller has to look at the returned result.
db::DbResult fillList(Fixture& f, CheckList& list) {
  list.setKind(1);
  const db::DbResult read = f.connection.forEachRow(f.query.sql, f.query.params, [&](const db::Record& r) {
    list.appendRecord(r, QStringLiteral(","), f.para.cutOffDate, [](const QString&) { return QString(); });
    return true;
  });
  for (int r = 0; r < list.rowCount(); ++r) list.setTicked(r, true);
  return read;
}

// Holds all rows in memory, so that the benchmarks built on it can time their own step without the
// reading. The result must be tested before its rows are used.
db::QueryResult readAll(Fixture& f) {
  return f.connection.query(f.query.sql, f.query.params);
}

// Wraps a search as the overlap question the lookups ask. The search is captured by reference and
// must outlive the returned function. Find_Overlap has to run before lastError is read; when
// lastError does not test true, the answer is an empty optional, which keeps a failed search apart
// from "no overlap".
OverlapQuery overlapOf(OverlapSearch& search) {
  return [&search](const QString& area, const QString& key, const AreaExtent& extent) {
    const bool found = search.Find_Overlap(area, key, extent);
    return search.lastError ? std::optional<bool>(found) : std::nullopt;
  };
}

// The whole run: list fill excluded, lookups loaded, every ticked row checked, results written. With
// workers the records are checked on every core, as the window runs a long list.
void runAll(benchmark::State& state, Fixture& f, bool workers) {
  // Filled once, before the loop, so the reading of the list is not in the measured time.
  CheckList list;
  if (const db::DbResult read = fillList(f, list); !read) return state.SkipWithError(qPrintable(read.message));
  int failures = 0;
  for (auto _ : state) {
    // Made anew in each iteration, so the loading of the rows and lookups is part of the measured
    // time. The main search and the workers' searches all point at this one object.
    auto rows = std::make_shared<LoadedOverlapRows>();
    OverlapSearch search({&f.connection, nullptr, nullptr, nullptr}, 1, rows.get());
    search.preload();
    LoadedCheckLookups lookups(f.connection, f.session, overlapOf(search));
    lookups.preload(1);
    const RecordCheckContext context{checkParams().gErrEnabled, f.para, lookups};
    CheckRunHooks hooks;
    // Only counts, so a failing check shows up in the "failures" counter and does not end the
    // benchmark.
    hooks.failed = [&](const db::DbResult&, const QString&) { ++failures; };
    std::vector<std::unique_ptr<OverlapSearch>> searches;  // the workers' searches, alive for the run
    if (workers)
      hooks.makeWorker = [&] {
        // Each worker needs a search of its own, because overlapOf reads lastError from the search
        // after the call and a shared one could give a worker the outcome of another. Holding them
        // by pointer keeps each search at its address while the vector grows; the function made by
        // overlapOf refers to that address.
        searches.push_back(std::make_unique<OverlapSearch>(OverlapSources{&f.connection, nullptr, nullptr, nullptr},
                                                           qint16(1), rows.get()));
        // Built from the lookups that were preloaded above, with only the overlap question
        // replaced, so preload is not called again for each worker.
        return CheckWorker{std::make_unique<LoadedCheckLookups>(lookups, overlapOf(*searches.back())), {}};
      };
    Run_Checks(f.connection, f.query, list, context, checkParams().gErrCatalog, hooks);
  }
  state.counters["rows"] = list.rowCount();
  state.counters["failures"] = failures;
  // Both roads must show the same cells; the second to run says whether they did.
  static std::optional<QByteArray> shownByTheOther;
  // The digest is taken after the timing loop. The separator U+001F behind each cell keeps the
  // borders between cells in the hash: without it the cells "ab", "c" and "a", "bc" would give the
  // same digest.
  QCryptographicHash shown(QCryptographicHash::Sha256);
  for (int r = 0; r < list.rowCount(); ++r)
    for (int c = 0; c < list.columnCount(); ++c) shown.addData((list.cell(r, c) + u'\x1f').toUtf8());
  // Compares with the run just before this one in the process, and the first run has no such
  // counter. In the registered order the one-thread run is held against the run with workers, and
  // the server run against the one-thread run. A 0 means that at least one cell differs.
  if (shownByTheOther) state.counters["same_as_other_road"] = *shownByTheOther == shown.result() ? 1 : 0;
  shownByTheOther = shown.result();
}

void BM_RunAll(benchmark::State& state) {
  Fixture f;
  if (open(state, f)) runAll(state, f, true);
}
// Real time is reported because the CPU time of the main thread would leave out the work done on
// other threads. The single iteration also matters to runAll, whose list keeps the results of one
// pass when the next begins.
BENCHMARK(BM_RunAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Leaves hooks.makeWorker unset; everything else is the same as in BM_RunAll, so the two times can
// be compared directly.
void BM_RunAllOneThread(benchmark::State& state) {
  Fixture f;
  if (open(state, f)) runAll(state, f, false);
}
BENCHMARK(BM_RunAllOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RunAllOnServer(benchmark::State& state) {
  Fixture f;
  if (!openServer(state, f)) return;
  runAll(state, f, true);
  // Reached also when runAll gave up early, since that only returns from runAll, so the loaded
  // rights do not stay behind on the server.
  f.connection.execute(QStringLiteral("delete from ") + schema::kRegisterTable);
}
BENCHMARK(BM_RunAllOnServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ListFill(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  for (auto _ : state) {
    CheckList list;
    if (const db::DbResult read = fillList(f, list); !read) return state.SkipWithError(qPrintable(read.message));
    state.counters["rows"] = list.rowCount();
  }
}
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The loading part of runAll by itself. The lookups get no overlap question here, and the overlap
// rows are loaded table by table and not through OverlapSearch::preload.
void BM_LoadLookups(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  for (auto _ : state) {
    LoadedCheckLookups lookups(f.connection, f.session);
    LoadedOverlapRows rows;
    lookups.preload(1);
    for (const char* table : {"采矿申请登记", "划定矿区范围", "国家规划区域"})
      rows.load(f.connection, QString::fromUtf8(table));
  }
}
BENCHMARK(BM_LoadLookups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Every rule but the area rules, each lookup answered with a constant.
class ConstantLookups : public CheckLookups {
 public:
  // Each optional below carries a value, so no rule meets a failed lookup and the time is that of
  // the rules themselves.
  std::optional<int> serialCount(const QString&, const QString&) override { return 1; }
  std::optional<int> licenceCount(const QString&, const QString&) override { return 1; }
  std::optional<int> fieldCount(const QString&, const QString&, const QString&) override { return 1; }
  std::optional<CaseRows> caseRows(const QString&, const QString&) override { return CaseRows{1, "x", "x"}; }
  QString codeText(const QString&, const QString&) override { return QStringLiteral("x"); }
  std::optional<bool> overlaps(const QString&, const QString&, const AreaExtent&) override { return false; }
};

void BM_RulesWithoutDatabase(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  const auto records = readAll(f);
  if (!records) return state.SkipWithError(qPrintable(records.error().message));
  // A list of codes with a comma after each one. Codes starting with 10 and the code 1101 are left
  // out: from 1005, 1101 and 1203 the result would be "1203,".
  QString enabled;
  for (const ErrDesc& d : checkParams().gErrCatalog)
    if (!d.code.startsWith(QStringLiteral("10")) && d.code != u"1101") enabled += d.code + u',';
  ConstantLookups lookups;
  const RecordCheckContext context{enabled, f.para, lookups};
  for (auto _ : state) {
    ErrList errors;
    for (const db::Record& r : records) Check_CK_Record(context, r, errors);
  }
  state.counters["rows"] = records.rowCount();
}
BENCHMARK(BM_RulesWithoutDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The time includes fetching the column by name and turning it into a string. DoNotOptimize keeps
// the compiler from dropping a call whose result is not used.
void BM_AreaParse(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  const auto records = readAll(f);
  if (!records) return state.SkipWithError(qPrintable(records.error().message));
  for (auto _ : state)
    for (const db::Record& r : records)
      benchmark::DoNotOptimize(Check_Area_Str(r.value(QStringLiteral("区域坐标")).toString()));
}
BENCHMARK(BM_AreaParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_CrossingTests(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  const auto records = readAll(f);
  if (!records) return state.SkipWithError(qPrintable(records.error().message));
  // Answers every overlap question with "no" at once, so neither the time nor the result of
  // Check_Area_Geometry depends on a search.
  const OverlapQuery none = [](const QString&, const QString&, const AreaExtent&) {
    return std::optional<bool>(false);
  };
  // Parsed before the loop, so only the geometry test is timed. Areas that do not parse as
  // AreaValid are left out, and the "areas" counter gives the number that remained.
  QList<std::pair<QString, AreaExtent>> areas;
  for (const db::Record& r : records) {
    const QString area = r.value(QStringLiteral("区域坐标")).toString();
    const AreaStrResult parsed = Check_Area_Str(area);
    if (parsed.kind == AreaValid) areas.append({area, parsed.extent});
  }
  // Adds 1 for each result of 100 or more; a result of 99 or an empty one adds 0. It is not reset
  // between iterations, so it is the count of one pass only while a single iteration is run.
  int crossing = 0;
  for (auto _ : state)
    for (const auto& [area, extent] : areas)
      crossing += Check_Area_Geometry(area, QString(), extent, none).value_or(0) >= 100;
  state.counters["areas"] = areas.size();
  state.counters["crossing"] = crossing;
}
BENCHMARK(BM_CrossingTests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OverlapSearch(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  const auto records = readAll(f);
  if (!records) return state.SkipWithError(qPrintable(records.error().message));
  QList<std::tuple<QString, QString, AreaExtent>> areas;
  for (const db::Record& r : records) {
    const QString area = r.value(QStringLiteral("区域坐标")).toString();
    const AreaStrResult parsed = Check_Area_Str(area);
    if (parsed.kind == AreaValid) areas.append({area, r.value(QStringLiteral("许可证号")).toString(), parsed.extent});
  }
  // Loaded before the loop, so this measures the searching alone; the loading is timed in
  // BM_LoadLookups with the same three tables.
  LoadedOverlapRows rows;
  for (const char* table : {"采矿申请登记", "划定矿区范围", "国家规划区域"})
    rows.load(f.connection, QString::fromUtf8(table));
  int found = 0;
  for (auto _ : state) {
    OverlapSearch search({&f.connection, nullptr, nullptr, nullptr}, 1, &rows);
    for (const auto& [area, key, extent] : areas) found += search.Find_Overlap(area, key, extent);
  }
  state.counters["areas"] = areas.size();
  state.counters["overlapping"] = found;
}
BENCHMARK(BM_OverlapSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_WriteResults(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  CheckList list;
  if (const db::DbResult read = fillList(f, list); !read) return state.SkipWithError(qPrintable(read.message));
  ErrList errors;
  // Takes the first six codes of the catalogue, or all of them if it has fewer, and gives each row
  // the same errors to show.
  for (const ErrDesc& d : checkParams().gErrCatalog.mid(0, 6)) errors.Add_Err_Code(d.code);
  for (auto _ : state)
    for (int r = 0; r < list.rowCount(); ++r) {
      // A fresh copy for each row, so nothing showRowErrors does to the list reaches the next row.
      // The copying is part of the measured time.
      ErrList copy = errors;
      list.showRowErrors(r, copy, checkParams().gErrCatalog);
    }
}
BENCHMARK(BM_WriteResults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Baseline: the per-record query road (a query per lookup, the overlap search by SQL) on the first
// 1 000 records of the list; times 100 for the register.
void BM_PerRecordRoad1000(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  const auto records = readAll(f);
  if (!records) return state.SkipWithError(qPrintable(records.error().message));
  for (auto _ : state) {
    // Without the pointer to loaded rows that the other benchmarks pass.
    OverlapSearch search({&f.connection, nullptr, nullptr, nullptr}, 1);
    DbCheckLookups lookups(f.connection, f.session, overlapOf(search));
    const RecordCheckContext context{checkParams().gErrEnabled, f.para, lookups};
    ErrList errors;
    for (int i = 0; i < kBaselineRecords && i < records.rowCount(); ++i)
      Check_CK_Record(context, records.at(i), errors);
  }
}
BENCHMARK(BM_PerRecordRoad1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Baseline: a plain read of every row of the list query.
void BM_PlainRead(benchmark::State& state) {
  Fixture f;
  if (!open(state, f)) return;
  int rows = 0;
  for (auto _ : state) {
    // Reset in each iteration, so the counter gives the rows of one read and not a sum over all of
    // them.
    rows = 0;
    const db::DbResult read = f.connection.forEachRow(f.query.sql, f.query.params, [&](const db::Record&) {
      ++rows;
      return true;
    });
    if (!read) return state.SkipWithError(qPrintable(read.message));
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
