// Benchmarks of the licence expiry check on the synthetic register of 100 000 rights: both scans as
// the window runs them (one row at a time, pending events run after every row) against the same two
// selections as SQL counts, in the same run.
//
//   bench_expiry [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"

#include "common/core/db/Connection.h"
#include "veltrane/documents/ExpiryScan.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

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
    db::DbResult read;
    found = documents::scanExpiry(
        connection, mode, kCheckDate, QDateTime::currentDateTime(), [](const documents::ExpiryRow&) {},
        [] {
          QCoreApplication::processEvents();
          return true;
        },
        &read);
    if (!read) state.SkipWithError(qPrintable(read.message));
  }
  state.counters["rows"] = found;
}
BENCHMARK(BM_ExpiryScan)->Arg(1)->Arg(0)->ArgNames({"expired"})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same selections counted by the database engine.
void BM_ExpiryCount(benchmark::State& state) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, fixtureFile())) return;
  const bool expired = state.range(0) == 1;
  const QString sql =
      expired
          ? QStringLiteral("select count(*) from 采矿申请登记 where 项目类型>1000 and 有效期止 <= ?")
          : QStringLiteral("select count(*) from 采矿申请登记 where 项目类型>1000 and 有效期止 > ? and 有效期止 <= ?");
  const QVariantList params =
      expired ? QVariantList{QDate::currentDate()} : QVariantList{QDate::currentDate(), kCheckDate};
  qint64 count = 0;
  for (auto _ : state) count = connection.scalar(sql, params).toLongLong();
  state.counters["rows"] = double(count);
}
BENCHMARK(BM_ExpiryCount)->Arg(1)->Arg(0)->ArgNames({"expired"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
