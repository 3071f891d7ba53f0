// Benchmarks of the database query windows on the synthetic register of 100 000 rights:
//  - the database query screen listing 采矿申请登记 without a condition (its default columns), from the
//    click on 执行查询 until the first screen of the grid is drawn with every row in it, against a
//    plain read of the same select through the data layer;
//  - the extract database of 10 000 ticked rights with the related rows of their rights (fees,
//    documents, changes), against the sqlite3 shell's ATTACH + INSERT … SELECT of the same rows into
//    a fresh template, in the same run.
//
//   bench_query [Google Benchmark options]       (MRR_BENCH_ROWS=<n> for a smaller register)

#include "support/BenchSupport.h"
#include "support/RelatedRows.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Record.h"
#include "veltrane/query/ExportToMdb.h"
#include "veltrane/query/ResultGrid.h"
#include "veltrane/query/dataQuery1.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPushButton>

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");
// The default columns of the query screen on 采矿申请登记, with the hidden serial it adds.
const QString kDefaultSelect = QStringLiteral("select 许可证号,申请人,矿山名称,受理日期,申请序号 from 采矿申请登记");

// The tables the extract fills beside 采矿申请登记 that the register holds rows of, with their key.
const std::pair<QString, QString> kExtractTables[] = {
    {QStringLiteral("采矿变更登记"), QStringLiteral("项目档案号")},
    {QStringLiteral("采矿权缴费"), QStringLiteral("项目档案号")},
    {QStringLiteral("发文记录"), QStringLiteral("许可证号")},
};

// Every tenth right is ticked: 10 000 of a register of 100 000.
QList<qint32> tickedSerials() {
  QList<qint32> serials;
  for (int serial = 1; serial <= bench::fixtureRows(); serial += 10) serials << serial;
  return serials;
}

// The query screen: a click on 执行查询 with the opening table and columns and no condition, until
// the grid has drawn its first screen; the next query is reached by 新查询 outside the timing.
void BM_QueryScreenFirstScreen(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  db::Connection connection;
  if (!connection.openFile(bench::syntheticRegisterFile())) return state.SkipWithError("cannot open the register");
  query::QueryEnvironment environment;
  environment.connection = &connection;
  query::dataQuery1 screen(environment);
  screen.resize(1200, 900);
  screen.show();
  int rows = 0;
  for (auto _ : state) {
    screen.Command1(0)->click();
    screen.Flex1()->viewport()->repaint();
    rows = screen.table().rows() - 1;
    state.PauseTiming();
    screen.Command1(0)->click();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryScreenFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the same select read through the data layer, every value fetched and dropped.
void BM_PlainRead(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  db::Connection connection;
  if (!connection.openFile(bench::syntheticRegisterFile())) return state.SkipWithError("cannot open the register");
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    const db::DbResult read = connection.forEachRow(kDefaultSelect, [&](const db::Record& record) {
      for (int i = 0; i < record.count(); ++i) benchmark::DoNotOptimize(record.value(i));
      ++rows;
      return true;
    });
    if (!read) return state.SkipWithError("read failed");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The extract of the ticked rights with the related rows of their rights.
void BM_Extract(benchmark::State& state) {
  if (bench::registerWithRelatedRows().isEmpty()) return state.SkipWithError("no register");
  db::Connection connection;
  if (!connection.openFile(bench::registerWithRelatedRows())) return state.SkipWithError("cannot open the register");
  query::ExtractJob job;
  job.source = &connection;
  job.main = &connection;
  job.table = kRegister;
  job.serials = tickedSerials();
  job.templatePath = bench::templateFile();
  for (auto _ : state) {
    job.path = bench::scratchFile(QStringLiteral("extract.mdb"));
    if (query::ExportToMdb(job, nullptr) != job.serials.size()) return state.SkipWithError("extract failed");
  }
  state.counters["rights"] = job.serials.size();
}
BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The baseline: the shell attaches the register to a fresh template and copies the same rows.
void BM_ExtractShellAttach(benchmark::State& state) {
  if (bench::registerWithRelatedRows().isEmpty()) return state.SkipWithError("no register");
  if (bench::SqliteShell::program().isEmpty()) return state.SkipWithError("no sqlite3 shell");
  QStringList serials;
  for (const qint32 serial : tickedSerials()) serials << QString::number(serial);
  QStringList commands = {
      QStringLiteral("attach database '%1' as source").arg(bench::registerWithRelatedRows()), QStringLiteral("begin"),
      QStringLiteral("insert into 采矿申请登记 select * from source.采矿申请登记 where 申请序号 in (%1)")
          .arg(serials.join(u','))};
  for (const auto& [table, key] : kExtractTables)
    commands << QStringLiteral(
                    "insert into %1 select * from source.%1 where %2 in (select %2 from 采矿申请登记 "
                    "where 项目类型>1000 and length(%2)>0)")
                    .arg(table, key);
  commands << QStringLiteral("commit");
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = bench::scratchFile(QStringLiteral("shell.mdb"));
    if (!bench::copyTemplate(target)) return state.SkipWithError("no template");
    state.ResumeTiming();
    if (!bench::SqliteShell::run(target, commands)) return state.SkipWithError("shell failed");
  }
}
BENCHMARK(BM_ExtractShellAttach)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the query screen is a window
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
