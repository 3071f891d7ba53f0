// Benchmarks of the register database: building a synthetic register, the serial and licence-number
// lookups that the registration screens run, keyed reads, whole-table copies between two files, and
// the sqlite3 shell doing the same inserts and copies on the same files in the same run (baselines).
//
//   bench_register [Google Benchmark options]
//   bench_register --generate <file> [rows]   writes a synthetic register file (default 100 000 rows)

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"
#include "support/SqliteShell.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

namespace SqliteShell = bench::SqliteShell;

constexpr int kFixtureRows = bench::RegisterGenerator::kDefaultRows;

void fail(benchmark::State& state, const db::DbResult& r) {
  state.SkipWithError(qPrintable(r.message));
}

// The register of kFixtureRows rows that the lookups read, made once per process.
const QString& fixtureFile() {
  static const QString path = [] {
    const QString file = bench::scratchFile(QStringLiteral("register.mdb"));
    const db::DbResult r = bench::RegisterGenerator().writeFile(file, kFixtureRows);
    if (!r) std::fprintf(stderr, "cannot make the register fixture: %s\n", qPrintable(r.message));
    return r ? file : QString();
  }();
  return path;
}

// The same register with an index on 许可证号, to show what such an index would give.
const QString& indexedFixtureFile() {
  static const QString path = [] {
    const QString file = bench::scratchFile(QStringLiteral("register-indexed.mdb"));
    if (fixtureFile().isEmpty() || !QFile::copy(fixtureFile(), file)) return QString();
    db::Connection connection;
    db::DbResult r = connection.openFile(file);
    if (r)
      r = connection.execute(QStringLiteral("create index ix_licence on ") + schema::kRegisterTable +
                             QStringLiteral(" (许可证号)"));
    return r ? file : QString();
  }();
  return path;
}

bool openFixture(benchmark::State& state, db::Connection& connection, const QString& file) {
  if (file.isEmpty()) {
    state.SkipWithError("no register fixture");
    return false;
  }
  if (const db::DbResult r = connection.openFile(file); !r) {
    fail(state, r);
    return false;
  }
  return true;
}

// Registered serials of the fixture (keys that exist), in a fixed random order.
const std::vector<int>& registeredSerials() {
  static const std::vector<int> serials = [] {
    const bench::RegisterGenerator generator;
    std::vector<int> all;
    for (int s = 1; s <= kFixtureRows; ++s)
      if (generator.projectType(s) > 1000) all.push_back(s);
    std::shuffle(all.begin(), all.end(), std::mt19937(7));
    return all;
  }();
  return serials;
}

// Licence numbers of registered rows, taken in turn.
class LicenceCycle {
 public:
  QString next() { return mGenerator.licenceNo(registeredSerials()[mNext++ % registeredSerials().size()]); }

 private:
  bench::RegisterGenerator mGenerator;
  size_t mNext = 0;
};

// A fresh copy of the template, open, for one iteration; made and removed outside the timing.
class ScratchRegister {
 public:
  explicit ScratchRegister(benchmark::State& state) : mState(state) {
    mState.PauseTiming();
    mPath = bench::scratchFile(QStringLiteral("target.mdb"));
    mReady = bench::copyTemplate(mPath);
    if (mReady) mReady = mConnection.openFile(mPath);
    mState.ResumeTiming();
  }
  ~ScratchRegister() {
    const bool timed = !mState.error_occurred();  // a failed run may no longer pause
    if (timed) mState.PauseTiming();
    mConnection.close();
    QFile::remove(mPath);
    if (timed) mState.ResumeTiming();
  }
  /// Success, or why the copy could not be made or opened.
  const db::DbResult& ready() const { return mReady; }
  db::Connection& connection() { return mConnection; }

 private:
  benchmark::State& mState;
  QString mPath;
  db::Connection mConnection;
  db::DbResult mReady;
};

// Runs work once per iteration on a fresh copy of the template file, made and removed outside the
// timing.
template <typename Work>
void onFreshTemplates(benchmark::State& state, Work work) {
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = bench::scratchFile(QStringLiteral("target.mdb"));
    const db::DbResult made = bench::copyTemplate(target);
    state.ResumeTiming();
    if (!made) return fail(state, made);
    if (const db::DbResult r = work(target); !r) return fail(state, r);
    state.PauseTiming();
    QFile::remove(target);
    state.ResumeTiming();
  }
}

// ---- building ------------------------------------------------------------------------------

void BM_GenerateRows(benchmark::State& state) {
  const bench::RegisterGenerator generator;
  int serial = 0;
  for (auto _ : state) benchmark::DoNotOptimize(generator.row(++serial % kFixtureRows + 1));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateRows);

// A register of the argument's rows made whole: template copy, rows made and inserted, committed.
void BM_BuildRegister(benchmark::State& state) {
  const int rows = int(state.range(0));
  const bench::RegisterGenerator generator;
  for (auto _ : state) {
    const QString file = bench::scratchFile(QStringLiteral("build.mdb"));
    if (const db::DbResult r = generator.writeFile(file, rows); !r) return fail(state, r);
    state.PauseTiming();
    QFile::remove(file);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BuildRegister)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The insert share of the build: rows made beforehand, written by one prepared insert in one
// transaction.
void BM_InsertRows(benchmark::State& state) {
  const int count = int(state.range(0));
  const bench::RegisterGenerator generator;
  std::vector<QVariantList> rows;
  for (int serial = 1; serial <= count; ++serial) rows.push_back(generator.row(serial));
  for (auto _ : state) {
    ScratchRegister target(state);
    if (!target.ready()) return fail(state, target.ready());
    db::Transaction tx(target.connection());
    if (!tx.started()) return fail(state, tx.startResult());
    if (const db::DbResult r = target.connection().executeMany(bench::RegisterGenerator::insertSql(), rows); !r)
      return fail(state, r);
    if (const db::DbResult r = tx.commit(); !r) return fail(state, r);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InsertRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline of BM_InsertRows: the same rows, written to a CSV file beforehand, loaded by the sqlite3
// shell's ".import" into a fresh copy of the template (the shell's start included).
void BM_ShellImport(benchmark::State& state) {
  const int count = int(state.range(0));
  if (SqliteShell::program().isEmpty()) return state.SkipWithError("no sqlite3 shell");
  const bench::RegisterGenerator generator;
  std::vector<QVariantList> rows;
  for (int serial = 1; serial <= count; ++serial) rows.push_back(generator.row(serial));
  const QString csv = bench::scratchFile(QStringLiteral("rows.csv"));
  if (const db::DbResult r = SqliteShell::writeCsv(csv, rows); !r) return fail(state, r);
  onFreshTemplates(state, [&](const QString& target) {
    return SqliteShell::run(target, {QStringLiteral(".mode csv"), QStringLiteral(".import %1 采矿申请登记").arg(csv)});
  });
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ShellImport)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- serial and licence-number lookups on kFixtureRows rows ---------------------------------

// The highest 申请序号, as an aggregate.
void BM_MaxSerial(benchmark::State& state) {
  db::Connection connection;
  if (!openFixture(state, connection, fixtureFile())) return;
  for (auto _ : state) {
    const auto highest = connection.scalar(QStringLiteral("select max(申请序号) from ") + schema::kRegisterTable);
    if (!highest) return fail(state, highest.error());
    benchmark::DoNotOptimize(*highest);
  }
}
BENCHMARK(BM_MaxSerial)->Unit(benchmark::kMicrosecond);

// The highest 申请序号 read as the first row of every 申请序号 in descending order: the query text
// needs one row, but the data layer reads the whole result.
void BM_MaxSerialOrderedRows(benchmark::State& state) {
  db::Connection connection;
  if (!openFixture(state, connection, fixtureFile())) return;
  for (auto _ : state) {
    const auto rs = connection.query(QStringLiteral("select 申请序号 from ") + schema::kRegisterTable +
                                     QStringLiteral(" order by 申请序号 desc"));
    if (!rs) return fail(state, rs.error());
    benchmark::DoNotOptimize(rs.at(0).value(0));
  }
}
BENCHMARK(BM_MaxSerialOrderedRows)->Unit(benchmark::kMillisecond);

// Queries on the licence numbers of one authority and year (the first eight characters).
enum class PrefixQuery {
  MaxSerial,       // the highest serial, as the licence-number allocation needs it
  MaxSerialRange,  // the same with a range on 许可证号 that an index can serve
  AllocationRows,  // every matching row, whole, highest serial first, as the allocation reads them
};

void BM_LicencePrefix(benchmark::State& state, PrefixQuery kind, bool indexed) {
  db::Connection connection;
  if (!openFixture(state, connection, indexed ? indexedFixtureFile() : fixtureFile())) return;
  LicenceCycle licences;
  for (auto _ : state) {
    const QString prefix = licences.next().left(8);
    db::DbResult read;
    switch (kind) {
      case PrefixQuery::MaxSerial: {
        const auto highest = connection.scalar(QStringLiteral("select max(right(许可证号,4)) from ") +
                                                   schema::kRegisterTable + QStringLiteral(" where left(许可证号,8)=?"),
                                               {prefix});
        read = highest.error();
        benchmark::DoNotOptimize(*highest);
        break;
      }
      case PrefixQuery::MaxSerialRange: {
        QString above = prefix;  // the first text above every licence number with the prefix
        above[7] = QChar(above[7].unicode() + 1);
        const auto highest = connection.scalar(QStringLiteral("select max(right(许可证号,4)) from 采矿申请登记 "
                                                              "where 许可证号 >= ? and 许可证号 < ? and "
                                                              "left(许可证号,8)=?"),
                                               {prefix, above, prefix});
        read = highest.error();
        benchmark::DoNotOptimize(*highest);
        break;
      }
      case PrefixQuery::AllocationRows: {
        const auto rows =
            connection.query(QStringLiteral("select * from 采矿申请登记 where left(right(许可证号,7),2) = ? and "
                                            "left(许可证号,6)=? order by right(许可证号,4) desc"),
                             {prefix.mid(6, 2), prefix.left(6)});
        read = rows.error();
        benchmark::DoNotOptimize(rows.rowCount());
        break;
      }
    }
    if (!read) return fail(state, read);
  }
}
BENCHMARK_CAPTURE(BM_LicencePrefix, max, PrefixQuery::MaxSerial, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LicencePrefix, max_range_indexed, PrefixQuery::MaxSerialRange, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LicencePrefix, allocation_rows, PrefixQuery::AllocationRows, false)->Unit(benchmark::kMillisecond);

// Is a licence number (authority, year and serial, whatever its type digit) in use?
void BM_LicenceUsed(benchmark::State& state) {
  db::Connection connection;
  if (!openFixture(state, connection, fixtureFile())) return;
  LicenceCycle licences;
  for (auto _ : state) {
    const QString licence = licences.next();
    const auto used = connection.scalar(QStringLiteral("select 申请序号 from ") + schema::kRegisterTable +
                                            QStringLiteral(" where left(许可证号,8) = ? and right(许可证号,4)=?"),
                                        {licence.left(8), licence.right(4)});
    if (!used) return fail(state, used.error());
    benchmark::DoNotOptimize(*used);
  }
}
BENCHMARK(BM_LicenceUsed)->Unit(benchmark::kMillisecond);

// The uniqueness tests of a completed change: the mine name among the other rights, then the new
// licence number (first eight and last four characters) in the register and in the archive.
void BM_CompletionUniqueness(benchmark::State& state) {
  db::Connection connection;
  if (!openFixture(state, connection, fixtureFile())) return;
  std::vector<std::pair<QString, QString>> rights;  // mine name, licence
  const db::DbResult read = connection.forEachRow(QStringLiteral("select 矿山名称,许可证号 from ") +
                                                      schema::kRegisterTable + QStringLiteral(" where 项目类型>1000"),
                                                  [&](const db::Record& row) {
                                                    rights.emplace_back(row.text(QStringLiteral("矿山名称")),
                                                                        row.text(QStringLiteral("许可证号")));
                                                    return rights.size() < 1000;
                                                  });
  if (!read || rights.empty()) return state.SkipWithError("no registered rights");
  size_t next = 0;
  for (auto _ : state) {
    const auto& [name, licence] = rights[next++ % rights.size()];
    const auto named = connection.query(
        QStringLiteral("select 申请序号 from ") + schema::kRegisterTable + QStringLiteral(" where 矿山名称 = ?"),
        {name});
    if (!named) return fail(state, named.error());
    benchmark::DoNotOptimize(named.rowCount());
    for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable}) {
      const auto used = connection.scalar(
          QStringLiteral("select 申请序号 from %1 where left(许可证号,8) = ? and right(许可证号,4)=?").arg(table),
          {licence.left(8), licence.right(4)});
      if (!used) return fail(state, used.error());
      benchmark::DoNotOptimize(*used);
    }
  }
}
BENCHMARK(BM_CompletionUniqueness)->Unit(benchmark::kMillisecond);

// ---- keyed reads of whole rows --------------------------------------------------------------

void BM_ReadBySerial(benchmark::State& state) {
  db::Connection connection;
  if (!openFixture(state, connection, fixtureFile())) return;
  std::mt19937 random(11);
  for (auto _ : state) {
    const auto rs = connection.query(
        QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=?"),
        {int(random() % kFixtureRows) + 1});
    if (!rs) return fail(state, rs.error());
    if (rs.rowCount() != 1) return state.SkipWithError("serial not found");
  }
}
BENCHMARK(BM_ReadBySerial)->Unit(benchmark::kMicrosecond);

// A registered right by its licence number, as the licence picker confirms it.
void BM_ReadByLicence(benchmark::State& state, bool indexed) {
  db::Connection connection;
  if (!openFixture(state, connection, indexed ? indexedFixtureFile() : fixtureFile())) return;
  LicenceCycle licences;
  for (auto _ : state) {
    const auto rs = connection.query(QStringLiteral("select * from ") + schema::kRegisterTable +
                                         QStringLiteral(" where 许可证号=? and 项目类型>1000"),
                                     {licences.next()});
    if (!rs) return fail(state, rs.error());
    if (rs.rowCount() != 1) return state.SkipWithError("licence not found");
  }
}
BENCHMARK_CAPTURE(BM_ReadByLicence, no_index, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadByLicence, indexed, true)->Unit(benchmark::kMicrosecond);

// ---- whole-table copy between two files -----------------------------------------------------

// Every row of 采矿申请登记 from the fixture into a fresh copy of the template: read by ranges of
// 申请序号 (the argument: rows per read), written by one prepared insert, all in one transaction.
void BM_CopyRegister(benchmark::State& state) {
  const int chunk = int(state.range(0));
  db::Connection source;
  if (!openFixture(state, source, fixtureFile())) return;
  const QString select =
      QStringLiteral("select %1 from ") + schema::kRegisterTable +
      QStringLiteral(" where 申请序号 between ? and ?").arg(bench::RegisterGenerator::columns().join(','));
  const QString insert = bench::RegisterGenerator::insertSql();
  for (auto _ : state) {
    ScratchRegister target(state);
    if (!target.ready()) return fail(state, target.ready());
    db::Transaction tx(target.connection());
    if (!tx.started()) return fail(state, tx.startResult());
    for (int first = 1; first <= kFixtureRows; first += chunk) {
      const auto rs = source.query(select, {first, first + chunk - 1});
      if (!rs) return fail(state, rs.error());
      std::vector<QVariantList> rows;
      rows.reserve(size_t(rs.rowCount()));
      for (const db::Record& record : rs) rows.emplace_back(record.values().begin(), record.values().end());
      if (const db::DbResult r = target.connection().executeMany(insert, rows); !r) return fail(state, r);
    }
    if (const db::DbResult r = tx.commit(); !r) return fail(state, r);
  }
  state.SetItemsProcessed(state.iterations() * kFixtureRows);
}
BENCHMARK(BM_CopyRegister)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class CopyWay {
  TableCopy,      // db::TableCopy between two files: SQLite copies file to file
  TableCopyRows,  // db::TableCopy row by row (the way it copies to or from a data source)
  ShellAttach,    // baseline: the sqlite3 shell, ATTACH + INSERT INTO … SELECT *
  ShellRowByRow,  // baseline: the shell's row-by-row copy, through SQLite's own interface
};

db::DbResult copyOnce(CopyWay way, const QString& target) {
  const QString table = schema::kRegisterTable;
  switch (way) {
    case CopyWay::TableCopy:
    case CopyWay::TableCopyRows: {
      db::Connection from, to;
      db::DbResult r = from.openFile(fixtureFile());
      if (r) r = to.openFile(target);
      if (!r) return r;
      // Inside a transaction of the target the copy goes row by row.
      std::optional<db::Transaction> tx;
      if (way == CopyWay::TableCopyRows) tx.emplace(to);
      r = db::TableCopy(from, to).copy(table);
      return r && tx ? tx->commit() : r;
    }
    case CopyWay::ShellAttach:
      return SqliteShell::run(target, {QStringLiteral("attach database '%1' as source").arg(fixtureFile()),
                                       QStringLiteral("insert into %1 select * from source.%1").arg(table)});
    case CopyWay::ShellRowByRow:
      return SqliteShell::copyRowByRow(fixtureFile(), target, table);
  }
  return db::DbResult::failure(QStringLiteral("unknown copy"));
}

// Every row of 采矿申请登记 of the fixture into a fresh copy of the template (made and removed outside
// the timing; opening the files is timed).
void BM_CopyTable(benchmark::State& state, CopyWay way) {
  if (fixtureFile().isEmpty()) return state.SkipWithError("no register fixture");
  if ((way == CopyWay::ShellAttach) && SqliteShell::program().isEmpty()) return state.SkipWithError("no sqlite3 shell");
  onFreshTemplates(state, [way](const QString& target) { return copyOnce(way, target); });
  state.SetItemsProcessed(state.iterations() * kFixtureRows);
}
BENCHMARK_CAPTURE(BM_CopyTable, table_copy, CopyWay::TableCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CopyTable, table_copy_rows, CopyWay::TableCopyRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CopyTable, shell_attach, CopyWay::ShellAttach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CopyTable, shell_row_by_row, CopyWay::ShellRowByRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// --generate <file> [rows]: writes a register file and gives the exit code; -1 when the arguments
// ask for something else.
int generate(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--generate") != 0) return -1;
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s --generate <file> [rows]\n", argv[0]);
    return 2;
  }
  QCoreApplication app(argc, argv);
  bool ok = true;
  const int rows = argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt(&ok) : kFixtureRows;
  if (!ok || rows < 0 || rows > bench::RegisterGenerator::kMaxRows) {
    std::fprintf(stderr, "rows: a number from 0 to %d\n", bench::RegisterGenerator::kMaxRows);
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  const QString file = QString::fromLocal8Bit(argv[2]);
  if (const db::DbResult r = bench::RegisterGenerator().writeFile(file, rows); !r) {
    std::fprintf(stderr, "%s\n", qPrintable(r.message));
    return 1;
  }
  std::printf("%d rows written to %s in %.1f s\n", rows, argv[2], timer.elapsed() / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = generate(argc, argv); code >= 0) return code;
  return bench::runBenchmarks(argc, argv);
}
