// Benchmarks of the maintenance tool on the synthetic register of 100 000 rights: the whole
// conversion from a database file of this system and from the same register as a Jet 4 file, the
// time of each step of a conversion, the readers' rows per second, and in the same run the plain
// copy of the 100 000 rows between two files (the baseline).
//
//   bench_relmor [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/Connection.h"
#include "common/core/db/TableCopy.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/ArchiveRepairs.h"
#include "common/core/upgrade/DesignScale.h"
#include "common/core/upgrade/PriceFixes.h"
#include "common/core/upgrade/RunContext.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/SourceReader.h"
#include "common/core/upgrade/StructureCopy.h"
#include "common/core/upgrade/TransferRows.h"
#include "relmor/run/ConversionRun.h"
#include "relmor/run/KindDetection.h"
#include "relmor/source/OpenSourceReader.h"
#include "resources/tools/jet/JetFromDatabase.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace relmor;

namespace {

const QString kRegisterTable = QStringLiteral("采矿申请登记");

// The same register as a Jet 4 file.
const QString& jetFile() {
  static const QString path = [] {
    if (bench::syntheticRegisterFile().isEmpty()) return QString();
    const QString file = bench::scratchFile(QStringLiteral("register-jet4.mdb"));
    db::Connection source;
    if (const db::DbResult r = source.openFile(bench::syntheticRegisterFile()); !r) return QString();
    const JetCopyResult copy = writeJetCopy(source, file);
    if (!copy.ok) std::fprintf(stderr, "cannot make the Jet file: %s\n", qPrintable(copy.error));
    return copy.ok ? file : QString();
  }();
  return path;
}

const QString& fixture(bool jet) {
  return jet ? jetFile() : bench::syntheticRegisterFile();
}

// The whole run as the window starts it: template copy, every table, the repairs, the replace.
void BM_Convert(benchmark::State& state, bool jet) {
  const QString& source = fixture(jet);
  if (source.isEmpty()) return state.SkipWithError("no fixture");
  Detection detection;
  detection.DBKind = 2;
  {
    const upgrade::OpenedReader reader = openSourceReader(source, {});
    if (!reader.ok()) return state.SkipWithError(qPrintable(reader.error().message));
    detection.TableList = filterTableList((*reader)->tables());
  }
  for (auto _ : state) {
    const QString target = bench::scratchFile(QStringLiteral("converted.mdb"));
    upgrade::SilentDisplay display;
    ConversionRun run(nullptr, display);
    if (run.Convert_DB({source, target, {}, false, true}, detection) != RunOutcome::Converted)
      return state.SkipWithError("the conversion failed");
    state.PauseTiming();
    bench::keepResult(target, jet ? QStringLiteral("converted-jet4.mdb") : QStringLiteral("converted.mdb"));
    QFile::remove(target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK_CAPTURE(BM_Convert, database_file, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_Convert, jet4_file, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same steps one by one on a work copy of the template, each step's seconds as a counter.
void BM_ConvertSteps(benchmark::State& state, bool jet) {
  const QString& source = fixture(jet);
  if (source.isEmpty()) return state.SkipWithError("no fixture");
  for (auto _ : state) {
    upgrade::SilentDisplay display;
    upgrade::RunErrors errors(ui::askOver(nullptr), display);
    const QString work = bench::scratchFile(QStringLiteral("work.mdb"));
    QElapsedTimer clock;
    clock.start();
    const auto lap = [&](const char* step) {
      state.counters[step] = double(clock.nsecsElapsed()) / 1e9;
      clock.restart();
    };
    if (!bench::copyTemplate(work)) return state.SkipWithError("no template");
    lap("template");
    const upgrade::OpenedReader reader = openSourceReader(source, {});
    db::Connection workDb;
    if (!reader.ok() || !workDb.openFile(work)) return state.SkipWithError("cannot open");
    upgrade::RunContext context(**reader, workDb, errors);
    const QStringList tables = filterTableList((*reader)->tables());
    lap("open");
    upgrade::StructureCopy(context).copyTables(tables);
    lap("copy");
    upgrade::ArchiveRepairs repairs(context);
    repairs.repairDocuments();
    repairs.repairArchiveEndDates();
    lap("repairs");
    upgrade::PriceFixes(context).run();
    lap("prices");
    upgrade::TransferRows(context).run();
    lap("transfers");
    upgrade::DesignScale(context).run();
    lap("scale");
    if (errors.count() > 0) return state.SkipWithError("the steps met failures");
    state.PauseTiming();
    workDb.close();
    QFile::remove(work);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK_CAPTURE(BM_ConvertSteps, database_file, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ConvertSteps, jet4_file, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Every row of the register through a source reader, values converted, nothing written.
void BM_ReadRegister(benchmark::State& state, bool jet) {
  const QString& source = fixture(jet);
  if (source.isEmpty()) return state.SkipWithError("no fixture");
  const upgrade::OpenedReader opened = openSourceReader(source, {});
  if (!opened.ok()) return state.SkipWithError(qPrintable(opened.error().message));
  const std::unique_ptr<upgrade::SourceReader>& reader = *opened;
  db::DbResult r;
  for (auto _ : state) {
    qint64 rows = 0;
    r = reader->forEachRow(kRegisterTable, [&](const db::Record& row) {
      benchmark::DoNotOptimize(row.value(0));
      ++rows;
      return true;
    });
    if (!r || rows != bench::fixtureRows()) return state.SkipWithError("the rows were not read whole");
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK_CAPTURE(BM_ReadRegister, database_file, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadRegister, jet4_file, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the register's rows into a fresh template copy by db::TableCopy, file to file inside
// SQLite; and row by row with a row hook that changes nothing (the road the maintenance tool takes).
void BM_PlainCopy(benchmark::State& state, bool hooked) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no fixture");
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = bench::scratchFile(QStringLiteral("copy.mdb"));
    const db::DbResult made = bench::copyTemplate(target);
    state.ResumeTiming();
    if (!made) return state.SkipWithError(qPrintable(made.message));
    db::Connection from, to;
    db::DbResult r = from.openFile(bench::syntheticRegisterFile());
    if (r) r = to.openFile(target);
    db::TableCopy copy(from, to);
    if (hooked) copy.setRowHook([](qint64, const db::Record&, db::TableCopy::Row&) { return true; });
    if (r) r = copy.copy(kRegisterTable);
    if (!r) return state.SkipWithError(qPrintable(r.message));
    state.PauseTiming();
    to.close();
    QFile::remove(target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * bench::fixtureRows());
}
BENCHMARK_CAPTURE(BM_PlainCopy, file_to_file, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainCopy, row_hook, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
