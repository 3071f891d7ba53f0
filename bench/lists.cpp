// Benchmarks of Veridane's paged lists on the synthetic register of 100 000 rights:
// - the reconciliation list loaded over every completed right (the marks read once, a former-licence
//   query per change or extension, or the change and extension tables read once; one row of texts
//   per right);
// - the rights list of every completed registration built into its pages (the selection, the former
//   licences, the cell texts and the page grids);
// and in the same run the baselines: the plain copy of the 100 000 rows of 采矿申请登记 between two
// files, a plain read of them, and each list's own query read without building rows.
//
//   bench_lists [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "forms/shell/DatabaseLogin.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/LoadedCheckLookups.h"
#include "veridane/lists/ReconcileList.h"
#include "veridane/lists/RightsListPages.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

using namespace veridane;

namespace {

using namespace lists;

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
  const db::DbResult r = bench::syntheticRegisterFile().isEmpty() ? db::DbResult::failure("no register fixture")
                                                                  : connection.openFile(bench::syntheticRegisterFile());
  if (!r) state.SkipWithError(qPrintable(r.message));
  return r.ok;
}

// Reads every row of a query without building anything; the row count goes to the counters.
void readRows(benchmark::State& state, db::Connection& connection, const QString& sql, const QVariantList& params) {
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    const db::DbResult read = connection.forEachRow(sql, params, [&](const db::Record&) {
      ++rows;
      return true;
    });
    if (!read) return state.SkipWithError(qPrintable(read.message));
  }
  state.counters["rows"] = rows;
}

template <class Lookups>
void loadList(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  if (!checkParams().gParaConn) return state.SkipWithError("no parameter database (stage the program folder)");
  forms::ShellSession session;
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

// Baseline: the table-copy engine's plain copy of the 100 000 rights between two files.
void BM_PlainCopy(benchmark::State& state) {
  bench::runPlainCopy(state, schema::kRegisterTable);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlainRead(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  readRows(state, connection, QStringLiteral("select * from ") + schema::kRegisterTable, {});
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The list's own query read without building rows: its order by 许可证号 included.
void BM_ListQueryRead(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  CheckPara para;
  para.registerKind = 1;
  const checks::BoundSql query = checks::projectListQuery(para, QStringLiteral("430000"));
  readRows(state, connection, query.sql, query.params);
}
BENCHMARK(BM_ListQueryRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RightsListLoad(benchmark::State& state) {
  forms::ShellSession session;
  session.gMainConn = std::make_unique<db::Connection>();
  if (!bench::openFixture(state, *session.gMainConn, bench::syntheticRegisterFile())) return;
  session.gUnitCode = QStringLiteral("430000 湖南省");
  if (const db::DbResult loaded = forms::loadCodeCaches(session); !loaded)
    return state.SkipWithError(qPrintable(loaded.message));
  ListSet set;
  initRightsListSet(set, session.gUnitCode, QDate(2024, 6, 30));
  set.title = rightsListTitle(RightsKind::Registration);
  const RightsPaper paper = rightsPaper(2);
  int rows = 0;
  int pages = 0;
  for (auto _ : state) {
    ListDocument doc = emptyRightsDocument(RightsKind::Registration, paper, set, QDate::currentDate());
    const RightsReadResult read =
        buildRightsList(*session.gMainConn, session, RightsKind::Registration, false, set, paper.scale, doc);
    if (!read.result) return state.SkipWithError("the list failed");
    rows = read.rows;
    pages = int(doc.pages.size());
  }
  state.counters["rows"] = rows;
  state.counters["pages"] = pages;
}
BENCHMARK(BM_RightsListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rights list's own selection read without building rows.
void BM_RightsQueryRead(benchmark::State& state) {
  db::Connection connection;
  if (!open(state, connection)) return;
  const RightsQuery query = rightsQuery(RightsKind::Registration, false, QString());
  readRows(state, connection, query.sql, query.params);
}
BENCHMARK(BM_RightsQueryRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // the rights list lays its pages out with the print fonts
  return bench::runBenchmarks(argc, argv);
}
