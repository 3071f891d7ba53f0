// Benchmarks of the verification tool's report database and database merge on the synthetic register
// of 100 000 rights: the report of the whole register into a fresh template, and the merge of the
// register into an empty target; baselines in the same run: the plain copy of the same rows between
// two files (the table-copy engine's attached copy, and the sqlite3 shell's row-by-row ".clone" way).
//
//   bench_report [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "common/core/db/TableCopy.h"
#include "common/core/upgrade/RunDisplay.h"
#include "veridane/report/DatabaseMerge.h"
#include "veridane/report/ReportDatabase.h"

#include <benchmark/benchmark.h>

using namespace veridane;

namespace {

const QString kRights = QStringLiteral("采矿申请登记");

void BM_ReportDatabase(benchmark::State& state) {
  db::Connection source;
  if (!bench::openFixture(state, source, bench::syntheticRegisterFile())) return;
  upgrade::SilentDisplay display;
  const ReportParams params;
  const auto ignore = [](const QString&) {};
  for (auto _ : state) {
    const QString report = bench::scratchFile(QStringLiteral("ck43(240101).mdb"));
    if (!ReportDatabase(source, params, display, ignore, ignore).Write_Report_DB(bench::templateFile(), report))
      return state.SkipWithError("report failed");
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK(BM_ReportDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_MergeIntoEmpty(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  upgrade::SilentDisplay display;
  for (auto _ : state) {
    QString target;
    if (!bench::freshRegister(state, target)) return;
    db::Connection own;
    if (!own.openFile(target)) return state.SkipWithError("cannot open the target");
    merge::DatabaseMerge merge(display, [](const QString&) {});
    const merge::MergeOutcome outcome =
        merge.Do_Merge(target, {bench::syntheticRegisterFile()}, target, &own, bench::templateFile());
    merge.closeConnections();
    if (outcome.merged.size() != 1) return state.SkipWithError("merge failed");
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK(BM_MergeIntoEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Baseline: the table-copy engine's plain copy of the rights between two files (SQLite attaches the
// source and copies in one statement).
void BM_PlainCopy(benchmark::State& state) {
  bench::runPlainCopy(state, kRights);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Baseline: the same rows copied row by row through SQLite's own interface, one prepared insert.
void BM_PlainCopyRowByRow(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  for (auto _ : state) {
    QString path;
    if (!bench::freshRegister(state, path)) return;
    if (!bench::SqliteShell::copyRowByRow(bench::syntheticRegisterFile(), path, kRights))
      return state.SkipWithError("copy failed");
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK(BM_PlainCopyRowByRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
