// Benchmarks of the licence expiry check on the synthetic register of 100 000 rights: both scans as
// the window runs them (pending events served every 40 ms), against the least SQL that gives the
// same list (the rows of each mode selected by the end date and read through the data layer), in
// the same run.
//
//   bench_expiry [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/documents/ExpiryScan.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

using documents::ExpiryMode;

const QString& fixtureFile() {
  static const QString path = [] {
    const QString file = bench::scratchFile(QStringLiteral("expiry-register.mdb"));
    const db::DbResult r = bench::RegisterGenerator().writeFile(file, bench::RegisterGenerator::kDefaultRows);
    return r ? file : QString();
  }();
  return path;
}

const QDate kCheckDate = QDate::currentDate().addDays(90);

void BM_ExpiryScan(benchmark::State& state) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, fixtureFile())) return;
  const ExpiryMode mode = state.range(0) == 1 ? ExpiryMode::Expired : ExpiryMode::Expiring;
  int found = 0;
  for (auto _ : state) {
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const db::ReadResult<int> read = documents::scanExpiry(
        connection, mode, kCheckDate, QDateTime::currentDateTime(), [](const documents::ExpiryRow&) {},
        [&] {
          if (sinceEvents.elapsed() >= 40) {
            sinceEvents.restart();
            QCoreApplication::processEvents();
          }
          return true;
        });
    if (!read.ok()) state.SkipWithError(qPrintable(read.error().message));
    found = *read;
  }
  state.counters["rows"] = found;
}
BENCHMARK(BM_ExpiryScan)->Arg(1)->Arg(0)->ArgNames({"expired"})->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same list by the least SQL, the mode's rows selected by their end date and every
// value read through the data layer.
void BM_ExpiryList(benchmark::State& state) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, fixtureFile())) return;
  const bool expired = state.range(0) == 1;
  const QString select = QStringLiteral("select 许可证号,申请人,有效期起,有效期止,申请序号 from ") +
                         schema::kRegisterTable + QStringLiteral(" where 项目类型>1000 ");
  const QString sql =
      select + (expired ? QStringLiteral("and 有效期止 <= ?") : QStringLiteral("and 有效期止 > ? and 有效期止 <= ?"));
  const QVariantList params =
      expired ? QVariantList{QDate::currentDate()} : QVariantList{QDate::currentDate(), kCheckDate};
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    const db::DbResult read = connection.forEachRow(sql, params, [&](const db::Record& record) {
      for (int i = 0; i < record.count(); ++i) benchmark::DoNotOptimize(record.value(i));
      ++rows;
      return true;
    });
    if (!read) state.SkipWithError(qPrintable(read.message));
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ExpiryList)->Arg(1)->Arg(0)->ArgNames({"expired"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
