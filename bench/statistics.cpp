// Benchmarks of the three statistics computations and the form-19 export on the synthetic register
// of 100 000 rights, completed with price rows (instalments, lump sums, converted prices), use-fee
// payments, change and extension chains (former licences in the archive, the change and extension
// registers naming them) and cancellations; the period is the year 2020. Baselines in the same run:
// for each computation the least SQL that gives the figures of its table (the same selections of
// the register and the archive, the superseded former licences, the fees or prices joined, grouped
// by the sheet's row and the mineral), read through the data layer; and, as before, one GROUP BY in
// the sqlite3 shell (count and area by economic type of the licences valid on the period's last day).
//
//   bench_statistics [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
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
std::vector<glossary::MineralCode> minerals() {
  // The first digit of a key is the index: 5301 takes entry 5 and gets class 70080. There are
  // eight entries, so a new key beginning with 8 or 9 needs a longer table.
  const qint32 classes[] = {0, 70010, 70020, 70030, 70040, 70080, 70100, 70110};
  std::vector<glossary::MineralCode> cache;
  for (const QString& code : kMineralKeys) cache.push_back({classes[code.left(1).toInt()], code.toInt(), code});
  return cache;
}

// Adds the rows the statistics read beside the register; false when a statement fails.
bool addStatisticsRows(db::Connection& c) {
  // The rows are gathered in memory while the select runs and inserted after it has ended, so the
  // connection does not write in the middle of its own read. n numbers the rights from 1 and
  // decides which extra rows a right gets.
  std::vector<QVariantList> prices, fees, changes, extensions, cancellations;
  int n = 0;
  const db::DbResult read = c.forEachRow(
      QStringLiteral("select 申请序号, 许可证号, 项目类型, 开采主矿种, 签发时间 from 采矿申请登记 "
                     "where 项目类型>1000"),
      [&](const db::Record& r) {
        const QString licence = r.text(QStringLiteral("许可证号"));
        const QDate issued = r.date(QStringLiteral("签发时间"));
        const int type = int(r.number(QStringLiteral("项目类型")));
        ++n;
        // Of 16 successive rights, four (n = 4, 8, 12, 16) get instalments, two (1 and 9) a lump
        // sum and one (2) a converted price; nine stay without a price. Each instalment row
        // repeats the full price, 3 x 10.25 = 30.75, so priceSql must take the total from
        // instalment 1 alone.
        if (n % 4 == 0)  // three yearly instalments
          for (int i = 1; i <= 3; ++i)
            prices.push_back({licence, 3, i, QVariant(), 0, QVariant(), 0, issued.addYears(i - 1), 10.25, 30.75});
        else if (n % 8 == 1)
          prices.push_back({licence, 1, 1, QVariant(), 0, issued, 12.5, QVariant(), 0, 12.5});
        else if (n % 16 == 2)
          prices.push_back({licence, 0, 1, issued, 3.3, QVariant(), 0, QVariant(), 0, 3.3});
        // Two rights in three pay 1.5 on 1 June of 2019, 2020 and 2021. Just the 2020 payment lies
        // in the period, so the date filter has rows to reject: it leaves 1.5 of these 4.5.
        for (int year = 2019; year <= 2021; ++year)
          if (n % 3 != 0) fees.push_back({licence, QDate(year, 6, 1), 1.5});
        // This must match the number that the archive update below builds, the first 12 characters
        // and an X; otherwise the former licence named in a chain row finds no archive row.
        const QString former = licence.left(12) + QStringLiteral("X");
        if (type == 1020) changes.push_back({n, licence, former});
        if (type == 1030) extensions.push_back({n, licence, former});
        if (n % 50 == 0)
          cancellations.push_back({n, 1090, licence.left(12) + QStringLiteral("C"),
                                   r.number(QStringLiteral("开采主矿种")), 3.5, kStart.addDays(n % 360),
                                   kStart.addDays(n % 360)});
        return true;
      });
  if (!read) return false;
  // A failed statement returns before the commit, and fixtureFile then gives an empty path, so a
  // half-filled register is not measured.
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
      c.execute(QStringLiteral("insert into ") + schema::kArchiveTable + QStringLiteral(" select * from ") +
                schema::kRegisterTable + QStringLiteral(" where 项目类型 in (1020, 1030)"));
  // Without a where clause this changes each row of 项目档案. The copies still carry the successor's
  // number and here get the X form that the chain rows name. Type 1010 has the tens digit 1, so an
  // archived licence leads to no further former licence in the queries, which look for 2 or 3.
  const db::DbResult renamed = c.execute(QStringLiteral(
      "update 项目档案 set 许可证号=substr(许可证号, 1, 12) || 'X', 项目类型=1010, 矿权终止时间=有效期止"));
  return archived && renamed && transaction.commit();
}

// A failure is remembered for the process too: the empty path makes the benchmarks that use it
// skip. The rows go into a copy because the synthetic register is shared and must keep its own
// content.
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

// Members are initialised in the order of their declaration, so caches must stay below dic and
// mineralCache, from which it is built.
struct Fixture {
  db::Connection connection;
  std::vector<glossary::MineralCode> mineralCache = minerals();
  std::vector<glossary::DicEntry> dic;
  glossary::CodeCaches caches{dic, mineralCache};
};

// The mode argument is the same 0 or 1 that priceSql takes, so each run has its baseline. Building
// the statistics object is part of the measured time.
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
  // The number is cast straight to the enum, and the same number picks the row expression in
  // issueSql; the two must agree for the baseline to group alike.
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
  // The number is the size of the list before the append, so the labels run 1.类型110, 2.类型120 and
  // stay in step with the row codes.
  for (qint16 code : kEconomicRows)
    input.rowLabels << QStringLiteral("%1.类型%2").arg(input.rowLabels.size() + 1).arg(code);
  const QString target = bench::scratchFile(QStringLiteral("tab_19.dbf"));
  for (auto _ : state) {
    // Each export gets a template copied with the clock stopped, so the copy is not measured. The
    // clock resumes before the result is checked, which keeps pause and resume paired on the
    // failure path too.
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
  // The row keys must suit the grouping: mineral codes for Mineral, otherwise two-digit prefixes
  // of licence numbers.
  input.rowKeys = input.grouping == stats::MineralGrouping::Mineral ? kMineralKeys : QStringList{"43", "42", "44"};
  for (auto _ : state) {
    const stats::StatRun run = stats::MineralStatistics(f.connection).Calc_Mineral_Sta(input);
    if (!run.ok()) state.SkipWithError(qPrintable(run.failure.message));
    state.counters["valid"] = run.table.number(0, 1).toDouble();
  }
}
BENCHMARK(BM_MineralStatistics)->ArgName("grouping")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least SQL that gives each computation's table: ?1 and ?2 the period's first and last day. The
// mineral classes come from a table of the codes beside the register (the program holds them in
// its code cache).
const char* const kFeesAndFormer = R"(
with fee as (select 许可证号, sum(实缴使用费) as 费 from 采矿权缴费 where 缴费日期 >= ?1 and 缴费日期 <= ?2
             group by 许可证号),
former as (select c.原许可证号 as 号 from counted r join 采矿变更登记 c on c.许可证号 = r.许可证号
           where r.项目类型 % 100 / 10 = 2
           union select e.原许可证号 from counted r join 采矿延续登记 e on e.许可证号 = r.许可证号
           where r.项目类型 % 100 / 10 = 3))";

// The query has three steps: counted picks the licences, fee sums the period's payments per
// licence, and former collects the numbers that counted changes and extensions replaced. Summing
// the fees before the join keeps one row per licence, so several payments do not inflate count(*).
QString issueSql(bool standard, int grouping) {
  const QString columns = QStringLiteral("许可证号, 项目类型, 开采主矿种, 经济类型, 有效期起, 矿区面积");
  // The standard form takes licences valid on the last day and wants the end to lie after it: one
  // expiring on 2020-12-31 is left out here, though mineralSql, with >=, keeps it. The annual form
  // goes by issue date, both ends included.
  const QString counted =
      standard ? QStringLiteral(
                     "select %1 from 采矿申请登记 where 项目类型 > 1000 and 有效期止 > ?2 and 有效期起 <= ?2 "
                     "union all select %1 from 项目档案 where 项目类型 > 1000 and 有效期止 > ?2 "
                     "and (矿权终止时间 > ?2 or 矿权终止时间 is null) and 有效期起 <= ?2")
                     .arg(columns)
               : QStringLiteral(
                     "select %1 from 采矿申请登记 where 项目类型 > 1000 and 签发时间 >= ?1 and 签发时间 <= ?2 "
                     "union all select %1 from 项目档案 where 签发时间 >= ?1 and 签发时间 <= ?2")
                     .arg(columns);
  // Grouping 1 sorts by kind: a term begun before the period gives 4, otherwise the tens digit of
  // the type decides, as in 1020 % 100 / 10 = 2.
  const QString row = grouping == 0 ? QStringLiteral("substr(r.经济类型, 1, 2)")
                      : grouping == 2
                          ? QStringLiteral("substr(r.许可证号, 1, 2)")
                          : QStringLiteral("case when r.有效期起 < ?1 then 4 else r.项目类型 % 100 / 10 end");
  const QString superseded = QStringLiteral("r.许可证号 in (select 号 from former)");
  // The standard form drops a superseded licence; the annual form still counts it, but with area
  // 0, so the area is not added for both the old and the new licence. mid(5) cuts the leading
  // "with " from the trimmed text, because counted has already opened the list. The left joins
  // keep licences without fees or with an unknown mineral.
  return QStringLiteral(
             "with counted as (%1), %2 select %3, m.class, r.开采主矿种, count(*), sum(%4), sum(f.费) * 0.1 "
             "from counted r left join fee f on f.许可证号 = r.许可证号 "
             "left join mrr_mineral m on m.code = r.开采主矿种 %5 group by 1, 2, 3")
      .arg(counted, QString::fromUtf8(kFeesAndFormer).trimmed().mid(5), row,
           standard ? QStringLiteral("r.矿区面积")
                    : QStringLiteral("case when %1 then 0 else r.矿区面积 end").arg(superseded),
           standard ? QStringLiteral("where not ") + superseded : QString());
}

// reg keeps one row per licence, the lowest t first, so an amount is added once. The ranking
// matters: the change and extension rows from addStatisticsRows have no mineral or economic type,
// and the register row with t = 1 wins over them.
QString priceSql(int mode) {
  // The instalment count decides which date must lie in the period: approval for 0, payment for 1,
  // schedule for 2 or more. Otherwise the amount is null and the last where drops it. With
  // instalments due in 2019, 2020 and 2021, mode 0 adds 10.25 and mode 1 nothing; with the first
  // due in 2020, mode 1 adds 30.75.
  return QStringLiteral(
             "with reg as (select 许可证号, 开采主矿种, 经济类型 from (select 许可证号, 开采主矿种, 经济类型, "
             "row_number() over (partition by 许可证号 order by t, 申请序号) as n from ("
             "select 1 as t, 许可证号, 开采主矿种, 经济类型, 申请序号 from 采矿申请登记 "
             "union all select 2, 许可证号, 开采主矿种, 经济类型, 申请序号 from 采矿变更登记 "
             "union all select 3, 许可证号, 开采主矿种, 经济类型, 申请序号 from 采矿延续登记 "
             "union all select 4, 许可证号, 开采主矿种, 经济类型, 申请序号 from 项目档案)) where n = 1), "
             "amount as (select 许可证号, case "
             "when 总期数 = 0 then case when 批准日期 >= ?1 and 批准日期 <= ?2 then 批准转增金额 end "
             "when 总期数 = 1 then case when 缴纳日期 >= ?1 and 缴纳日期 <= ?2 then 实缴金额 end "
             "when 总期数 >= 2 and 计划时间 >= ?1 and 计划时间 <= ?2 then %1 end as 金额 "
             "from 采矿权价款 where 许可证号 is not null and 总期数 is not null) "
             "select r.经济类型 / 10, m.class, r.开采主矿种, sum(a.金额) from amount a join reg r on r.许可证号 = "
             "a.许可证号 "
             "left join mrr_mineral m on m.code = r.开采主矿种 where a.金额 is not null group by 1, 2, 3")
      .arg(mode == 0 ? QStringLiteral("计划金额") : QStringLiteral("case when 期数 = 1 then 总价款 end"));
}

// p tells the sources apart: 0 the register, 1 the archive, 2 the cancellations. The union needs
// nine columns from each branch, so the cancellations fill gaps with null, and a column added to
// right needs a counterpart there.
QString mineralSql(int grouping) {
  QStringList codes;
  for (const QString& code : kMineralKeys) codes << code;
  const QString filter = QStringLiteral("开采主矿种 in (%1)").arg(codes.join(u','));
  const QString right =
      QStringLiteral("许可证号, 项目类型, 开采主矿种, 设计规模, 签发时间, 采矿权取得方式, 应缴纳采矿权价款");
  // former is stripped of nulls because "not in" against a list holding a null is never true in
  // SQL, which would remove the register and archive rows altogether.
  return QStringLiteral(
             "with counted as (select 0 as p, %1, null as 生产规模 from 采矿申请登记 where 项目类型 > 1000 "
             "and 有效期止 >= ?2 and 有效期起 <= ?2 and %2 "
             "union all select 1, %1, null from 项目档案 where 矿权终止时间 >= ?2 and 有效期起 <= ?2 and %2 "
             "union all select 2, 许可证号, 项目类型, 开采主矿种, null, 签发时间, null, null, 生产规模 from "
             "采矿注销登记 "
             "where 项目类型 = 1090 and 签发时间 >= ?1 and 签发时间 <= ?2 and %2), "
             "former as (select c.原许可证号 as 号 from counted r join 采矿变更登记 c on c.许可证号 = r.许可证号 "
             "where r.p < 2 and r.项目类型 % 100 / 10 = 2 "
             "union select e.原许可证号 from counted r join 采矿延续登记 e on e.许可证号 = r.许可证号 "
             "where r.p < 2 and r.项目类型 % 100 / 10 = 3) "
             "select %3, p, 项目类型 % 100 / 10 = 1, 签发时间 >= ?1, 采矿权取得方式, count(*), sum(设计规模), "
             "sum(应缴纳采矿权价款), sum(生产规模) from counted "
             "where p = 2 or 许可证号 not in (select 号 from former where 号 is not null) group by 1, 2, 3, 4, 5")
      .arg(right, filter, grouping == 1 ? QStringLiteral("开采主矿种") : QStringLiteral("substr(许可证号, 1, 2)"));
}

// The mineral codes and classes of the bench's code cache, as the table a register keeps them in.
bool addMineralTable(db::Connection& c) {
  // A temporary table belongs to its connection, so the fixture file stays unchanged and each new
  // connection needs its own. A repeated mineral key would break the primary key and fail the
  // insert.
  if (!c.execute(QStringLiteral("create temp table mrr_mineral (code integer primary key, class integer)")))
    return false;
  for (const glossary::MineralCode& m : minerals())
    if (!c.execute(QStringLiteral("insert into mrr_mineral values (?, ?)"), {m.code, m.category})) return false;
  return true;
}

void BM_SqlBaseline(benchmark::State& state, const QString& sql) {
  db::Connection connection;
  if (!bench::openFixture(state, connection, fixtureFile())) return;
  if (!addMineralTable(connection)) return state.SkipWithError("cannot make the mineral table");
  int groups = 0;
  for (auto _ : state) {
    // Reset per iteration, so the counter gives the groups of one run, not a sum. Reading the
    // values makes the baseline pay for fetching its columns.
    groups = 0;
    const db::DbResult read = connection.forEachRow(sql, {kStart, kEnd}, [&](const db::Record& row) {
      for (int i = 0; i < row.count(); ++i) benchmark::DoNotOptimize(row.value(i));
      ++groups;
      return true;
    });
    if (!read) return state.SkipWithError(qPrintable(read.message));
  }
  state.counters["groups"] = groups;
}
BENCHMARK_CAPTURE(BM_SqlBaseline, price_mode0, priceSql(0))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, price_mode1, priceSql(1))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, issue_standard_grouping0, issueSql(true, 0))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, issue_standard_grouping1, issueSql(true, 1))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, issue_standard_grouping2, issueSql(true, 2))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, issue_annual_grouping0, issueSql(false, 0))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, issue_annual_grouping1, issueSql(false, 1))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, issue_annual_grouping2, issueSql(false, 2))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, mineral_grouping1, mineralSql(1))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SqlBaseline, mineral_grouping2, mineralSql(2))->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the sqlite3 shell counts and sums the valid licences by economic type on the same file.
void BM_ShellGroupBy(benchmark::State& state) {
  if (fixtureFile().isEmpty() || bench::SqliteShell::program().isEmpty()) {
    state.SkipWithError("no register or no sqlite3 shell");
    return;
  }
  for (auto _ : state) {
    // Reads the register alone and keeps superseded licences, so its counts can differ from
    // issueSql's standard form, whose validity test it shares. The date is written out here and
    // must change together with kEnd.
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
