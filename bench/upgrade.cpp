// The in-place upgrade of the verification tool on the synthetic register written as an older
// structure (no 数据库参数, 经济类型 as text): the whole run and each of its steps. Baselines in the
// same run: the plain copy of the register's rows between two files, as SQLite copies file to file
// and row by row.
#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/upgrade/RunDisplay.h"
#include "veridane/shell/DatabaseUpgrade.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <map>

using namespace veridane;

namespace {

constexpr int kRows = bench::RegisterGenerator::kDefaultRows;

// The register of kRows rows in the older structure, made once per process.
const QString& olderRegister() {
  static const QString path = [] {
    const QString file = bench::scratchFile(QStringLiteral("older.mdb"));
    db::DbResult r = bench::RegisterGenerator().writeFile(file, kRows);
    db::Connection c;
    if (r) r = c.openFile(file);
    static const char* const older[] = {
        "drop table 数据库参数",
        "alter table 采矿申请登记 rename column 经济类型 to 新经济类型",
        "alter table 采矿申请登记 add column 经济类型 varchar(20)",
        "update 采矿申请登记 set 经济类型 = cast(新经济类型 as text)",
        "alter table 采矿申请登记 drop column 新经济类型",
    };
    for (const char* sql : older)
      if (r) r = c.execute(QString::fromUtf8(sql));
    if (!r) std::fprintf(stderr, "cannot make the older register: %s\n", qPrintable(r.message));
    return r ? file : QString();
  }();
  return path;
}

// The program folder of the upgrade (template and backup): the scratch folder.
bool prepareProgramFolder() {
  static const bool ready = [] {
    ProgramFolder::setPath(bench::scratchFolder());
    const QString target = ProgramFolder::filePath(QStringLiteral("采矿权.SYS"));
    return QFile::exists(target) || bench::copyTemplate(target).ok;
  }();
  return ready;
}

QStringList tablesOf(const QString& file) {
  db::Connection c;
  if (!c.openFile(file)) return {};
  return c.tables();
}

void BM_Upgrade(benchmark::State& state) {
  if (olderRegister().isEmpty() || !prepareProgramFolder()) return state.SkipWithError("no older register");
  const QStringList tables = tablesOf(olderRegister());
  std::map<QString, double> stepMs;
  for (auto _ : state) {
    state.PauseTiming();
    const QString file = bench::scratchFile(QStringLiteral("upgraded.mdb"));
    QFile::copy(olderRegister(), file);
    state.ResumeTiming();
    upgrade::SilentDisplay display;
    DatabaseUpgrade upgrade(nullptr, display);
    QElapsedTimer lap;
    lap.start();
    upgrade.stepDone = [&](const QString& step) { stepMs[step] += double(lap.restart()); };
    if (upgrade.Upgrade_Database(file, {}, tables) != UpgradeOutcome::Upgraded)
      return state.SkipWithError("the upgrade failed");
    state.PauseTiming();
    bench::keepResult(file, QStringLiteral("upgraded.mdb"));
    QFile::remove(file);
    state.ResumeTiming();
  }
  for (const auto& [step, ms] : stepMs)
    state.counters[(step + QStringLiteral("_ms")).toStdString()] = ms / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Upgrade)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the register's rows copied into a fresh template, file to file or row by row.
void BM_PlainCopy(benchmark::State& state) {
  if (olderRegister().isEmpty()) return state.SkipWithError("no older register");
  const bool rowByRow = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = bench::scratchFile(QStringLiteral("copy.mdb"));
    if (const db::DbResult r = bench::copyTemplate(target); !r) return state.SkipWithError(qPrintable(r.message));
    state.ResumeTiming();
    db::Connection from, to;
    db::DbResult r = from.openFile(olderRegister());
    if (r) r = to.openFile(target);
    // Inside a transaction of the target the copy goes row by row.
    std::optional<db::Transaction> tx;
    if (r && rowByRow) tx.emplace(to);
    if (r) r = db::TableCopy(from, to).copy(schema::kRegisterTable);
    if (r && tx) r = tx->commit();
    if (!r) return state.SkipWithError(qPrintable(r.message));
    state.PauseTiming();
    to.close();
    QFile::remove(target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainCopy)
    ->ArgName("row_by_row")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
