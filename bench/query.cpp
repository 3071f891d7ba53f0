// Benchmarks of the database query windows on the synthetic register of 100 000 rights:
//  - the database query screen listing 采矿申请登记 without a condition (its default columns), from the
//    click on 执行查询 until the first screen of the grid is drawn, against a plain read of that
//    screen's rows through the data layer; and until every row is in the grid (the window serving
//    its events meanwhile), against a plain read of the whole select;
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
#include "common/core/db/SchemaNames.h"
#include "veltrane/query/ExportToMdb.h"
#include "veltrane/query/ResultGrid.h"
#include "veltrane/query/dataQuery1.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <limits>
#include <memory>

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");
// The default columns of the query screen on 采矿申请登记, with the hidden serial it adds.
const QString kDefaultSelect = QStringLiteral("select 许可证号,申请人,矿山名称,受理日期,申请序号 from 采矿申请登记");

// The tables the extract fills beside 采矿申请登记 that the register holds rows of, with their key.
const std::pair<QString, QString> kExtractTables[] = {
    {schema::kChangeTable, QStringLiteral("项目档案号")},
    {schema::kUseFeeTable, QStringLiteral("项目档案号")},
    {schema::kDocumentTable, QStringLiteral("许可证号")},
};

// Every tenth right is ticked: 10 000 of a register of 100 000.
QList<qint32> tickedSerials() {
  QList<qint32> serials;
  for (int serial = 1; serial <= bench::fixtureRows(); serial += 10) serials << serial;
  return serials;
}

// Counts the paint events of a widget (the grid's drawings of its rows).
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// The query screen at 1200 × 900, opened on the register with the opening table and columns.
struct QueryScreen {
  db::Connection connection;
  query::QueryEnvironment environment;
  std::unique_ptr<query::dataQuery1> screen;

  bool open() {
    if (bench::syntheticRegisterFile().isEmpty() || !connection.openFile(bench::syntheticRegisterFile())) return false;
    environment.connection = &connection;
    screen = std::make_unique<query::dataQuery1>(environment);
    screen->resize(1200, 900);
    screen->show();
    return true;
  }
  // The records the grid shows on its first screen.
  int firstScreenRows() {
    screen->Command1(0)->click();
    screen->Flex1()->viewport()->repaint();
    const int last = screen->Flex1()->rowAt(screen->Flex1()->viewport()->height() - 1);
    screen->Command1(0)->click();
    return last < 0 ? screen->table().rows() - 1 : last + 1;
  }
};

// A click on 执行查询 with no condition, until the grid has drawn its first screen (with wholeListing,
// until every row is in); the next query is reached by 新查询 outside the timing. The rows listed.
int clickQuery(benchmark::State& state, QueryScreen& q, bool wholeListing) {
  q.screen->Command1(0)->click();
  q.screen->Flex1()->viewport()->repaint();
  if (wholeListing)
    while (!q.screen->listingDone()) QCoreApplication::processEvents();
  const int rows = q.screen->table().rows() - 1;
  state.PauseTiming();
  q.screen->Command1(0)->click();
  state.ResumeTiming();
  return rows;
}

// The first screen of a query with no condition.
void BM_QueryScreenFirstScreen(benchmark::State& state) {
  QueryScreen q;
  if (!q.open()) return state.SkipWithError("cannot open the register");
  // The process's first query loads the grid's fonts; the baseline's view draws with them loaded.
  q.firstScreenRows();
  int rows = 0;
  for (auto _ : state) rows = clickQuery(state, q, false);
  state.counters["rows_listed"] = rows;
  // MRR_BENCH_SHOT=<file.png>: the window as the clerk sees it right after the click, for a look.
  if (const QString shot = qEnvironmentVariable("MRR_BENCH_SHOT"); !shot.isEmpty()) {
    q.screen->Command1(0)->click();
    q.screen->grab().save(shot);
    q.screen->Command1(0)->click();
  }
}
BENCHMARK(BM_QueryScreenFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same click, until every row is in the grid: the window's events run between the batches.
void BM_QueryScreenFullListing(benchmark::State& state) {
  QueryScreen q;
  if (!q.open()) return state.SkipWithError("cannot open the register");
  // As for the first screen: the process's first query loads the grid's fonts, outside the timing.
  q.firstScreenRows();
  PaintCounter counter;
  q.screen->Flex1()->viewport()->installEventFilter(&counter);
  int rows = 0;
  for (auto _ : state) rows = clickQuery(state, q, true);
  state.counters["rows"] = rows;
  // The grid's drawings of its rows per listing, the first screen's included.
  state.counters["grid_paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QueryScreenFullListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Reads the first `limit` rows of the select through the data layer, every value fetched and dropped.
int plainRead(benchmark::State& state, db::Connection& connection, int limit) {
  int rows = 0;
  const db::DbResult read = connection.forEachRow(kDefaultSelect, [&](const db::Record& record) {
    for (int i = 0; i < record.count(); ++i) benchmark::DoNotOptimize(record.value(i));
    return ++rows < limit;
  });
  if (!read) state.SkipWithError("read failed");
  return rows;
}

// Baseline of the first screen: the rows the grid shows on it, read plainly.
void BM_PlainReadFirstScreen(benchmark::State& state) {
  QueryScreen q;
  if (!q.open()) return state.SkipWithError("cannot open the register");
  const int screenRows = q.firstScreenRows();
  int rows = 0;
  for (auto _ : state) rows = plainRead(state, q.connection, screenRows);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainReadFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Baseline of the drawn first screen: that screen's rows read plainly into a plain item model and
// drawn by a plain table view of the grid's size (the rows' values as Qt writes them).
void BM_PlainFirstScreenDrawn(benchmark::State& state) {
  QueryScreen q;
  if (!q.open()) return state.SkipWithError("cannot open the register");
  const int screenRows = q.firstScreenRows();
  const QSize gridSize = q.screen->Flex1()->size();
  q.screen->hide();
  QTableView view;
  view.resize(gridSize);
  view.show();
  for (auto _ : state) {
    QStandardItemModel model;
    int rows = 0;
    const db::DbResult read = q.connection.forEachRow(kDefaultSelect, [&](const db::Record& record) {
      QList<QStandardItem*> items;
      for (int i = 0; i < record.count(); ++i) items << new QStandardItem(record.value(i).toString());
      model.appendRow(items);
      return ++rows < screenRows;
    });
    if (!read) return state.SkipWithError(qPrintable(read.message));
    view.setModel(&model);
    view.viewport()->repaint();
    view.setModel(nullptr);
  }
  state.counters["rows"] = screenRows;
}
BENCHMARK(BM_PlainFirstScreenDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Baseline of the whole listing: the same select read plainly.
void BM_PlainRead(benchmark::State& state) {
  if (bench::syntheticRegisterFile().isEmpty()) return state.SkipWithError("no register");
  db::Connection connection;
  if (!connection.openFile(bench::syntheticRegisterFile())) return state.SkipWithError("cannot open the register");
  int rows = 0;
  for (auto _ : state) rows = plainRead(state, connection, std::numeric_limits<int>::max());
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
    state.PauseTiming();
    bench::keepResult(job.path, QStringLiteral("extract.mdb"));
    state.ResumeTiming();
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
      QStringLiteral("insert into ") + schema::kRegisterTable + QStringLiteral(" select * from source.") +
          schema::kRegisterTable + QStringLiteral(" where 申请序号 in (%1)").arg(serials.join(u','))};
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
