// Benchmarks of the use-fee arrears check on the synthetic register of 100 000 rights, with payment
// rows for three years (every third right paid, every ninth under its archive number): the check of
// one year as the window runs it, against a plain read of its rights query in the same run.
//
//   bench_fees [Google Benchmark options]

#include "support/BenchSupport.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/fees/ArrearsScan.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>

namespace {

constexpr int kYear = 2020;

// The register with its payment rows, made once per process.
const QString& fixtureFile() {
  static const QString path = [] {
    const QString& base = bench::syntheticRegisterFile();
    if (base.isEmpty()) return QString();
    const QString file = bench::scratchFile(QStringLiteral("fees-register.mdb"));
    if (!QFile::copy(base, file)) return QString();
    db::Connection connection;
    if (!connection.openFile(file)) return QString();
    std::vector<QVariantList> rows;
    int n = 0;
    const db::DbResult read = connection.forEachRow(
        QStringLiteral("select 许可证号, 项目档案号 from ") + schema::kRegisterTable +
            QStringLiteral(" where 项目类型>1000"),
        [&rows, &n](const db::Record& r) {
          if (n++ % 3 == 0)
            for (int year = kYear - 1; year <= kYear + 1; ++year) {
              // Every ninth payment is filed under the archive number only.
              const QString licence =
                  n % 9 == 1 ? r.text(QStringLiteral("项目档案号")) : r.text(QStringLiteral("许可证号"));
              rows.push_back({licence, r.text(QStringLiteral("项目档案号")), QString::number(year), 12.5});
            }
          return true;
        });
    if (!read) return QString();
    db::Transaction transaction(connection);
    const db::DbResult added =
        connection.executeMany(QStringLiteral("insert into ") + schema::kUseFeeTable +
                                   QStringLiteral(" (许可证号, 项目档案号, 缴费年度, 实缴使用费) values (?, ?, ?, ?)"),
                               rows);
    if (!added || !transaction.commit()) return QString();
    return file;
  }();
  return path;
}

void BM_ArrearsCheck(benchmark::State& state) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, fixtureFile())) return;
  fees::ArrearsFigures figures;
  for (auto _ : state) {
    fees::ArrearsScan scan(connection, money::Decimal::parse(u"1000"));
    int listed = 0;
    figures = scan.run(
        kYear, QString::number(kYear), [&listed](const fees::ArrearsRow&) { ++listed; },
        [](int handled) {
          // The window serves pending events in slices; a few hundred rows apart is a fair stand-in.
          if (handled % 512 == 0) QCoreApplication::processEvents();
          return true;
        });
    benchmark::DoNotOptimize(listed);
  }
  state.counters["due"] = figures.dueCount;
  state.counters["listed"] = figures.listedCount;
  state.counters["paid"] = figures.paidCount;
}
BENCHMARK(BM_ArrearsCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rights query of the check, read and dropped.
void BM_RightsRead(benchmark::State& state) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, fixtureFile())) return;
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    const db::DbResult read = connection.forEachRow(
        QStringLiteral(
            "select 申请序号,许可证号,项目档案号,项目类型,申请人,矿区面积,有效期起,有效期止  from 采矿申请登记 "
            "where 项目类型>1000"),
        [&rows](const db::Record&) {
          ++rows;
          return true;
        });
    if (!read) return state.SkipWithError(qPrintable(read.message));
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_RightsRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
