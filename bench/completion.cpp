// Benchmarks of the completion of a case that rewrites a registered right (the right archived and
// written again under a new 申请序号, the case marked completed, the price rows moved, the figure
// re-keyed, all in one unit of work): one extension completion and one change completion on the
// synthetic register of 100 000 rights, in the same run. Each iteration completes a fresh case of
// another right; preparing that case (its row, the right's figure) is not timed. Each runs on the
// file stores (/file: the register and the map library as files) and on an office's server (/server:
// the same register loaded into the tests' throwaway PostgreSQL server with PostGIS and the map
// library in a schema there, one connection and one transaction for both; skipped without
// MRR_TEST_DSN, see bench/README.md).
//
//   bench_completion [Google Benchmark options]

#include "support/BenchSupport.h"
#include "support/RegisterGenerator.h"
#include "support/ServerLibrary.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/MapContext.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/update/ChangeKind.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <cstdio>

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");

/// The stores a completion writes.
enum class Store { File, Server };

// The register of 100 000 rows with an empty map library beside it, made once per process and store:
// both files, or the register's rows loaded into the test server with the library in a schema there.
struct Stores {
  db::Connection fileConn;
  mapengine::MapLibrary fileLibrary;
  db::Connection fileMapDb;
  std::unique_ptr<bench::ServerLibrary> server;
  db::Connection* conn = &fileConn;
  mapengine::MapLibrary* library = &fileLibrary;
  forms::MapContext context;
  QList<qint32> rights;  // registered rights not completed yet, in order
  int cases = 0;         // cases made so far (their numbers and names stay unique)
  QString failure;

  explicit Stores(Store store) {
    const QString file = bench::scratchFile(QStringLiteral("register.mdb"));
    db::DbResult r = bench::RegisterGenerator().writeFile(file, bench::RegisterGenerator::kDefaultRows);
    if (r) r = fileConn.openFile(file);
    if (!r) {
      failure = r.message;
      return;
    }
    if (store == Store::File ? !openFileLibrary() : !openServerStores()) return;
    context.library = library;
    context.mapDb = store == Store::File ? &fileMapDb : conn;
    context.mainConn = conn;
    const auto registered = conn->query(QStringLiteral(
        "select 申请序号 from 采矿申请登记 where 项目类型 > 1000 and 有效期起 is not null order by 申请序号"));
    if (!registered) {
      failure = registered.error().message;
      return;
    }
    for (const db::Record& row : registered) rights << qint32(row.number(QStringLiteral("申请序号")));
  }

  bool openFileLibrary() {
    const QString map = bench::scratchFile(QStringLiteral("map.gpkg"));
    if (mapengine::MapLibrary::createEmpty(map) != mapengine::MapError::None ||
        fileLibrary.open(map) != mapengine::MapError::None ||
        !fileMapDb.openFile(fileLibrary.attributeDatabasePath())) {
      failure = QStringLiteral("cannot make the map library");
      return false;
    }
    return true;
  }

  /// Every table of the register file copied into the server's (emptied first), and the library
  /// made on the same connection.
  bool openServerStores() {
    server = std::make_unique<bench::ServerLibrary>(QStringLiteral("bench_completion"));
    if (!server->skipReason.isEmpty()) {
      failure = server->skipReason;
      return false;
    }
    conn = &server->connection;
    library = &server->library;
    for (const QString& table : fileConn.tables()) {
      if (!conn->tableExists(table)) continue;
      db::DbResult r = conn->execute(QStringLiteral("delete from ") + table);
      if (r) r = db::TableCopy(fileConn, *conn).copy(table);
      if (!r) {
        failure = QStringLiteral("cannot load %1 into the server: %2").arg(table, r.message);
        return false;
      }
    }
    return true;
  }
};

Stores& stores(Store store) {
  static Stores file(Store::File);
  if (store == Store::File) return file;
  static Stores server(Store::Server);
  return server;
}

// A pending case of the kind for the next registered right: every column the rewrite reads taken from
// the right, with its own mine name and licence number, and the right's figure in the map.
std::optional<registration::ChangeCompletionTexts> prepareCase(Stores& s, const registration::RewriteCaseKind& kind,
                                                               qint32 caseSerial) {
  if (s.rights.isEmpty()) return std::nullopt;
  const qint32 right = s.rights.takeFirst();
  const auto rows = s.conn->query(
      QStringLiteral("select * from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=?"), {right});
  if (!rows || rows.isEmpty()) return std::nullopt;
  const db::Record registered = rows.at(0);
  const auto blank = casestore::blankRow(*s.conn, kind.caseTable);
  if (!blank) return std::nullopt;
  db::Record row = *blank;
  const auto set = [&row](const QString& column, const QVariant& value) {
    if (const int at = row.fields().indexOf(column); at >= 0) row.setValue(at, value);
  };
  for (const forms::RewriteColumn& column : kind.columns)
    if (column.form != forms::RewriteColumn::Fixed) set(column.source, registered.value(column.target));
  ++s.cases;
  const QString licence =
      QStringLiteral("99000025%1%2").arg(kind.completedType == 1030 ? 3 : 2).arg(s.cases, 4, 10, QChar(u'0'));
  const QString name = QStringLiteral("基准矿%1").arg(s.cases);
  const QDate day(2025, 1, 10);
  set(QStringLiteral("申请序号"), caseSerial);
  set(QStringLiteral("项目类型"), kind.completedType - 1000);
  set(QStringLiteral("原许可证号"), registered.value(QStringLiteral("许可证号")));
  set(QStringLiteral("许可证号"), licence);
  set(QStringLiteral("矿山名称"), name);
  set(QStringLiteral("变更类型"), QStringLiteral("00000"));
  for (const char16_t* date : {u"受理日期", u"有效期起", u"有效期止", u"签发时间"}) set(QString::fromUtf16(date), day);
  if (!s.conn->insertRow(kind.caseTable, row)) return std::nullopt;
  mapengine::UnitOfWork unit(*s.library, mapengine::ServerLocation::schemaOf(s.library->path()) ? s.conn : nullptr);
  if (!casecoords::redrawCases(s.context, unit, {{kRegister, QString::number(right)}}).isEmpty() || !unit.commit().ok())
    return std::nullopt;
  return registration::ChangeCompletionTexts{name, db::FieldText(registered, QStringLiteral("许可证号")), licence};
}

void runCompletions(benchmark::State& state, const registration::RewriteCaseKind& kind, Store store) {
  Stores& s = stores(store);
  if (!s.failure.isEmpty()) {
    state.SkipWithError(qPrintable(s.failure));
    return;
  }
  registration::PassingSpatialChecks checks;
  registration::ChangeCompletionRun run{*s.conn,
                                        &s.context,
                                        checks,
                                        true,
                                        bench::scratchFile(QStringLiteral("VOR.LOG")),
                                        registration::withFinishWindow(ui::askOver(nullptr), [] { return true; })};
  qint32 caseSerial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++caseSerial;
    const std::optional<registration::ChangeCompletionTexts> texts = prepareCase(s, kind, caseSerial);
    state.ResumeTiming();
    if (!texts) {
      state.SkipWithError("cannot prepare a case");
      break;
    }
    if (registration::completeRightRewrite(run, kind, caseSerial, *texts).status !=
        forms::CompletionStatus::Completed) {
      state.SkipWithError("the completion failed");
      break;
    }
  }
}

void BM_ExtensionCompletion(benchmark::State& state, Store store) {
  runCompletions(state, registration::extensionKind(), store);
}
void BM_ChangeCompletion(benchmark::State& state, Store store) {
  runCompletions(state, registration::changeKind(), store);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ExtensionCompletion, file, Store::File)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ExtensionCompletion, server, Store::Server)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ChangeCompletion, file, Store::File)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK_CAPTURE(BM_ChangeCompletion, server, Store::Server)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

int main(int argc, char** argv) {
  return bench::runBenchmarks(argc, argv);
}
