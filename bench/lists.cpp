// Benchmark of the verification tool's rights list on the synthetic register of 100 000 rights: the
// list of every completed registration built into its pages (the selection, the former licences of
// the changed and extended rights, the cell texts and the page grids); baseline in the same run: the
// plain read of every row of the same selection.
//
//   bench_lists [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"

#include "common/core/db/Connection.h"
#include "forms/shell/DatabaseLogin.h"
#include "forms/shell/ShellSession.h"
#include "veridane/lists/RightsListPages.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lists;

void BM_RightsListLoad(benchmark::State& state) {
  ShellSession session;
  session.gMainConn = std::make_unique<db::Connection>();
  if (!bench::openFixture(state, *session.gMainConn, bench::syntheticRegisterFile())) return;
  session.gUnitCode = QStringLiteral("430000 湖南省");
  loadCodeCaches(session);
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

// Baseline: a plain read of every row of the list's selection.
void BM_PlainRead(benchmark::State& state) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, bench::syntheticRegisterFile())) return;
  const RightsQuery query = rightsQuery(RightsKind::Registration, false, QString());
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
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
