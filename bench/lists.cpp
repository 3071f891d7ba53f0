// Benchmarks of Veridane's reconciliation list on the synthetic register of 100 000 rights: the whole
// load of the list over every completed right (the marks read once, a former-licence query per
// change or extension, or the change and extension tables read once; one row of texts per right),
// and in the same run the baselines: a plain read of every row of 采矿申请登记 and the list's own
// query read without building rows.
//
//   bench_lists [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/Connection.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/lists/ReconcileList.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString& fixtureFile() {
  static const QString path = [] {
    const QString file = bench::scratchFile(QStringLiteral("lists-register.mdb"));
    const db::DbResult r = bench::RegisterGenerator().writeFile(file, bench::RegisterGenerator::kDefaultRows);
    return r ? file : QString();
  }();
  return path;
}

// The staged parameter database, whose 核查记录 the list reads its marks from.
CheckState& checkParams() {
  static CheckState state = [] {
    CheckState loaded;
    const QString shipped = QFileInfo(bench::templateFile()).dir().filePath(QStringLiteral("数据核查参数.sys"));
    QFile::copy(shipped, QDir(bench::scratchFolder()).filePath(QStringLiteral("数据核查参数.sys")));
    checks::Load_Check_Para(loaded, bench::scratchFolder());
    return loaded;
  }();
  return state;
}

bool open(benchmark::State& state, db::Connection& connection) {
  const db::DbResult r =
      fixtureFile().isEmpty() ? db::DbResult::failure("no register fixture") : connection.openFile(fixtureFile());
  if (!r) state.SkipWithError(qPrintable(r.message));
  return r.ok;
}

template <class Lookups>
void loadList(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  if (!checkParams().gParaConn) return state.SkipWithError("no parameter database (stage the program folder)");
  ShellSession session;
  CheckPara para;
  para.registerKind = 1;
  int rows = 0;
  for (auto _ : state) {
    Lookups lookups(connection, session);
    lists::ReconcileList list;
    list.setKind(1);
    const db::DbResult loaded = lists::loadReconcileList(connection, checkParams().gParaConn.get(), para,
                                                         QStringLiteral("430000"), lookups, list, [](int, int) {});
    if (!loaded) return state.SkipWithError(qPrintable(loaded.message));
    rows = list.rowCount();
  }
  state.counters["rows"] = rows;
}

// A query per change or extension for its former licence.
void BM_LoadReconcileList(benchmark::State& state) {
  loadList<checks::DbCheckLookups>(state);
}
BENCHMARK(BM_LoadReconcileList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The change and extension tables read once.
void BM_LoadReconcileListLoaded(benchmark::State& state) {
  loadList<checks::LoadedCheckLookups>(state);
}
BENCHMARK(BM_LoadReconcileListLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_PlainRead(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    connection.forEachRow(QStringLiteral("select * from 采矿申请登记"), [&](const db::Record&) {
      ++rows;
      return true;
    });
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The list's own query read without building rows: its order by 许可证号 included.
void BM_ListQueryRead(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  CheckPara para;
  para.registerKind = 1;
  const checks::BoundSql query = checks::projectListQuery(para, QStringLiteral("430000"));
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    connection.forEachRow(query.sql, query.params, [&](const db::Record&) {
      ++rows;
      return true;
    });
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ListQueryRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
