// Benchmarks of the three statistics computations and the form-19 export on the synthetic register
// of 100 000 rights, completed with price rows (instalments, lump sums, converted prices), use-fee
// payments, change and extension chains (former licences in the archive, the change and extension
// registers naming them) and cancellations; the period is the year 2020. Baseline in the same run:
// one GROUP BY in the sqlite3 shell on the same file (count and area by economic type of the
// licences valid on the period's last day).
//
//   bench_statistics [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "veltrane/statistics/compute/IssueStatistics.h"
#include "veltrane/statistics/compute/MineralStatistics.h"
#include "veltrane/statistics/compute/PriceStatistics.h"
#include "veltrane/statistics/compute/Tab19Export.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>

namespace {

const QDate kStart(2020, 1, 1);
const QDate kEnd(2020, 12, 31);
const QString kUnit = QStringLiteral("430000 湖南省国土资源厅");
const std::vector<qint16> kEconomicRows{110, 120, 130, 140, 150, 160, 170, 190, 200, 300};
const QStringList kMineralKeys{"1001", "2001", "2101", "3001", "3101", "3501", "3701", "4001",
                               "5301", "6101", "6102", "6201", "6301", "6401", "6501", "7001"};

// The generator's mineral codes by their class: the leading digit tells the group.
std::vector<MineralCode> minerals() {
  const qint32 classes[] = {0, 70010, 70020, 70030, 70040, 70080, 70100, 70110};
  std::vector<MineralCode> cache;
  for (const QString& code : kMineralKeys) cache.push_back({classes[code.left(1).toInt()], code.toInt(), code});
  return cache;
}

// Adds the rows the statistics read beside the register; false when a statement fails.
bool addStatisticsRows(db::Connection& c) {
  std::vector<QVariantList> prices, fees, changes, extensions, cancellations;
  int n = 0;
  c.forEachRow(
      QStringLiteral("select 申请序号, 许可证号, 项目类型, 开采主矿种, 签发时间 from 采矿申请登记 "
                     "where 项目类型>1000"),
      [&](const db::Record& r) {
        const QString licence = r.text(QStringLiteral("许可证号"));
        const QDate issued = r.date(QStringLiteral("签发时间"));
        const int type = int(r.number(QStringLiteral("项目类型")));
        ++n;
        if (n % 4 == 0)  // three yearly instalments
          for (int i = 1; i <= 3; ++i)
            prices.push_back({licence, 3, i, QVariant(), 0, QVariant(), 0, issued.addYears(i - 1), 10.25, 30.75});
        else if (n % 8 == 1)
          prices.push_back({licence, 1, 1, QVariant(), 0, issued, 12.5, QVariant(), 0, 12.5});
        else if (n % 16 == 2)
          prices.push_back({licence, 0, 1, issued, 3.3, QVariant(), 0, QVariant(), 0, 3.3});
        for (int year = 2019; year <= 2021; ++year)
          if (n % 3 != 0) fees.push_back({licence, QDate(year, 6, 1), 1.5});
        const QString former = licence.left(12) + QStringLiteral("X");
        if (type == 1020) changes.push_back({n, licence, former});
        if (type == 1030) extensions.push_back({n, licence, former});
        if (n % 50 == 0)
          cancellations.push_back({n, 1090, licence.left(12) + QStringLiteral("C"),
                                   r.number(QStringLiteral("开采主矿种")), 3.5, kStart.addDays(n % 360),
                                   kStart.addDays(n % 360)});
        return true;
      });
  db::Transaction transaction(c);
  const struct {
    const char* sql;
    const std::vector<QVariantList>& rows;
  } inserts[] = {
      {"insert into 采矿权价款 (许可证号, 总期数, 期数, 批准日期, 批准转增金额, 缴纳日期, 实缴金额, 计划时间, "
       "计划金额, 总价款) "
       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
       prices},
      {"insert into 采矿权缴费 (许可证号, 缴费日期, 实缴使用费) values (?, ?, ?)", fees},
      {"insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号) values (?, ?, ?)", changes},
      {"insert into 采矿延续登记 (申请序号, 许可证号, 原许可证号) values (?, ?, ?)", extensions},
      {"insert into 采矿注销登记 (申请序号, 项目类型, 许可证号, 开采主矿种, 生产规模, 签发时间, 有效期起) "
       "values (?, ?, ?, ?, ?, ?, ?)",
       cancellations},
  };
  for (const auto& insert : inserts)
    if (!c.executeMany(QString::fromUtf8(insert.sql), insert.rows)) return false;
  // The former registrations of the chains, in the archive with their own numbers, ended later.
  const db::DbResult archived =
      c.execute(QStringLiteral("insert into 项目档案 select * from 采矿申请登记 where 项目类型 in (1020, 1030)"));
  const db::DbResult renamed = c.execute(QStringLiteral(
      "update 项目档案 set 许可证号=substr(许可证号, 1, 12) || 'X', 项目类型=1010, 矿权终止时间=有效期止"));
  return archived && renamed && transaction.commit();
}

const QString& fixtureFile() {
  static const QString path = [] {
    const QString& base = bench::syntheticRegisterFile();
    if (base.isEmpty()) return QString();
    const QString file = bench::scratchFile(QStringLiteral("statistics-register.mdb"));
    if (!QFile::copy(base, file)) return QString();
    db::Connection connection;
    if (!connection.openFile(file) || !addStatisticsRows(connection)) return QString();
    return file;
  }();
  return path;
}

struct Fixture {
  db::Connection connection;
  std::vector<MineralCode> mineralCache = minerals();
  std::vector<DicEntry> dic;
  CodeCaches caches{dic, mineralCache};
};

void BM_PriceStatistics(benchmark::State& state) {
  Fixture f;
  if (!bench::openFixture(state, f.connection, fixtureFile())) return;
  for (auto _ : state) {
    stats::PriceStatistics statistics(f.connection, f.mineralCache);
    const stats::StatRun run = statistics.Calc_Price_Sta({2020, 2020, int(state.range(0)), kEconomicRows});
    if (!run.ok()) state.SkipWithError(qPrintable(run.failure.message));
    state.counters["total"] = run.table.number(run.table.rowCount() - 1, 1).toDouble();
  }
}
BENCHMARK(BM_PriceStatistics)->ArgName("mode")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IssueStatistics(benchmark::State& state) {
  Fixture f;
  if (!bench::openFixture(state, f.connection, fixtureFile())) return;
  stats::IssueStaInput input;
  input.start = kStart;
  input.end = kEnd;
  input.standard = state.range(0) == 1;
  input.grouping = stats::IssueGrouping(state.range(1));
  input.unitCode = kUnit;
  input.groupRowCodes =
      input.grouping == stats::IssueGrouping::Authority ? std::vector<qint16>{43, 42, 44} : kEconomicRows;
  for (auto _ : state) {
    const stats::IssueRun run = stats::IssueStatistics(f.connection, f.caches).Calc_Issue_Sta(input);
    if (!run.ok()) state.SkipWithError(qPrintable(run.failure.message));
    state.counters["licences"] = run.table.number(0, 1).toDouble();
  }
}
BENCHMARK(BM_IssueStatistics)
    ->ArgNames({"standard", "grouping"})
    ->ArgsProduct({{1, 0}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Tab19Export(benchmark::State& state) {
  Fixture f;
  if (!bench::openFixture(state, f.connection, fixtureFile())) return;
  const QString folder = QFileInfo(bench::templateFile()).absolutePath();
  stats::Tab19Input input{kStart, kEnd, false, kUnit, false, folder, kEconomicRows, {}};
  for (qint16 code : kEconomicRows)
    input.rowLabels << QStringLiteral("%1.类型%2").arg(input.rowLabels.size() + 1).arg(code);
  const QString target = bench::scratchFile(QStringLiteral("tab_19.dbf"));
  for (auto _ : state) {
    state.PauseTiming();
    const bool copied = stats::Tab19Export::copyTemplate(folder, target);
    state.ResumeTiming();
    if (!copied) {
      state.SkipWithError("no tab_19.sys beside the register template");
      return;
    }
    const stats::Tab19Run run = stats::Tab19Export(f.connection, f.caches).Export_Tab19_DBF(target, input);
    if (!run.ok) state.SkipWithError(qPrintable(run.failure));
    state.counters["records"] = run.records;
  }
}
BENCHMARK(BM_Tab19Export)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MineralStatistics(benchmark::State& state) {
  Fixture f;
  if (!bench::openFixture(state, f.connection, fixtureFile())) return;
  stats::MineralStaInput input;
  input.start = kStart;
  input.end = kEnd;
  input.grouping = stats::MineralGrouping(state.range(0));
  input.ownLevelOnly = false;
  input.unitCode = kUnit;
  input.mineralKeys = kMineralKeys;
  input.rowKeys = input.grouping == stats::MineralGrouping::Mineral ? kMineralKeys : QStringList{"43", "42", "44"};
  for (auto _ : state) {
    const stats::StatRun run = stats::MineralStatistics(f.connection).Calc_Mineral_Sta(input);
    if (!run.ok()) state.SkipWithError(qPrintable(run.failure.message));
    state.counters["valid"] = run.table.number(0, 1).toDouble();
  }
}
BENCHMARK(BM_MineralStatistics)->ArgName("grouping")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the sqlite3 shell counts and sums the valid licences by economic type on the same file.
void BM_ShellGroupBy(benchmark::State& state) {
  if (fixtureFile().isEmpty() || bench::SqliteShell::program().isEmpty()) {
    state.SkipWithError("no register or no sqlite3 shell");
    return;
  }
  for (auto _ : state) {
    const db::DbResult r = bench::SqliteShell::run(
        fixtureFile(), {QStringLiteral("select 经济类型, count(*), sum(矿区面积) from 采矿申请登记 where 项目类型>1000 "
                                       "and 有效期止>'2020/12/31' and 有效期起<='2020/12/31' group by 经济类型;")});
    if (!r) state.SkipWithError(qPrintable(r.message));
  }
}
BENCHMARK(BM_ShellGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
