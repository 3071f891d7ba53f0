// Benchmarks of the register's exchange on the synthetic register of 100 000 rights: the export of
// the whole database and of the registered rights, and the import of a whole export into an empty
// register, each against the sqlite3 shell's ATTACH + INSERT … SELECT of the same rows in the same run.
//
// With MRR_TEST_DSN (and its user and password) naming a PostgreSQL data source with the register's
// tables (scripts/pg-test-cluster.sh prints them), the whole export also runs from that server after
// the synthetic register has been loaded into it.
//
//   bench_exchange [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/upgrade/RunDisplay.h"
#include "veltrane/exchange/ExportRun.h"
#include "veltrane/exchange/FloppyDrive.h"
#include "veltrane/exchange/ImportRun.h"

#include <benchmark/benchmark.h>

namespace {

class NoFloppy : public exchange::FloppyDrive {
 public:
  bool isFloppyTarget(const QString&) const override { return false; }
  std::optional<qint64> freeBytes(const QString&) const override { return std::nullopt; }
};

void BM_Export(benchmark::State& state, exchange::ExportChoice choice) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  db::Connection main;
  if (!main.openFile(bench::syntheticRegisterFile())) return state.SkipWithError("cannot open the register");
  NoFloppy drive;
  upgrade::SilentDisplay display;
  exchange::ExportInput input;
  input.choice = choice;
  for (auto _ : state) {
    const QString target = bench::scratchFile(QStringLiteral("export.mdb"));
    if (!exchange::ExportRun(main, drive, display, nullptr).run(input, target))
      return state.SkipWithError("export failed");
  }
}
BENCHMARK_CAPTURE(BM_Export, whole_database, exchange::ExportChoice::Whole)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Export, registered_rights, exchange::ExportChoice::Registered)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The whole export from a PostgreSQL server holding the synthetic register's rights.
void BM_ExportFromServer(benchmark::State& state) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) return state.SkipWithError("MRR_TEST_DSN not set (no server)");
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  db::Connection server, file;
  if (!server.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD")) ||
      !file.openFile(bench::syntheticRegisterFile()))
    return state.SkipWithError("cannot open the server or the register");
  const QString rights = schema::kRegisterTable;
  if (!server.execute(QStringLiteral("delete from ") + rights) || !db::TableCopy(file, server).copy(rights))
    return state.SkipWithError("cannot load the server");
  NoFloppy drive;
  upgrade::SilentDisplay display;
  exchange::ExportInput input;
  input.choice = exchange::ExportChoice::Whole;
  for (auto _ : state) {
    const QString target = bench::scratchFile(QStringLiteral("export.mdb"));
    if (!exchange::ExportRun(server, drive, display, nullptr).run(input, target))
      return state.SkipWithError("export failed");
  }
  server.execute(QStringLiteral("delete from ") + rights);
}
BENCHMARK(BM_ExportFromServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The import of a whole export into an empty register (no key exists, so nothing is asked).
void BM_ImportIntoEmpty(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  upgrade::SilentDisplay display;
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = bench::scratchFile(QStringLiteral("empty.mdb"));
    db::Connection empty;
    if (!bench::copyTemplate(target) || !empty.openFile(target)) return state.SkipWithError("no empty register");
    state.ResumeTiming();
    if (!exchange::ImportRun(empty, display, nullptr).importDatabase(bench::syntheticRegisterFile()))
      return state.SkipWithError("import failed");
    state.PauseTiming();
    empty.close();
    bench::keepResult(target, QStringLiteral("imported.mdb"));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportIntoEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the shell copies the register's rows into a fresh template.
void BM_ShellAttach(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  if (bench::SqliteShell::program().isEmpty()) return state.SkipWithError("no sqlite3 shell");
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = bench::scratchFile(QStringLiteral("shell.mdb"));
    if (!bench::copyTemplate(target)) return state.SkipWithError("no template");
    state.ResumeTiming();
    if (!bench::SqliteShell::run(target,
                                 {QStringLiteral("attach database '%1' as source").arg(bench::syntheticRegisterFile()),
                                  QStringLiteral("insert into ") + schema::kRegisterTable +
                                      QStringLiteral(" select * from source.") + schema::kRegisterTable}))
      return state.SkipWithError("shell failed");
  }
}
BENCHMARK(BM_ShellAttach)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
