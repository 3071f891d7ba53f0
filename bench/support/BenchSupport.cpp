/*
 * Supplies the benchmarks with their input files and with the run around them. Scratch files go
 * into one temporary folder under numbered names; the template and the synthetic register are made
 * on first use and their paths kept in static variables, so a failure also lasts for the process.
 * openFixture and freshRegister mark a benchmark as skipped but cannot leave it, so the caller has
 * to return when they give false. runBenchmarks creates the Qt application and then starts the
 * benchmarks, which ask for the files as they run.
 */
#include "bench/support/BenchSupport.h"

#include "bench/support/RegisterGenerator.h"
#include "common/core/db/Connection.h"
#include "common/core/db/TableCopy.h"
#include "common/core/db/TemplateBuilder.h"
#include "common/core/runtime/ProgramFolder.h"
#include "mapengine/MapLibrary.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>

namespace bench {

namespace {

const QString kTemplateName = QStringLiteral("采矿权.SYS");

QString existingTemplate() {
  QStringList candidates;
  const QString stage = qEnvironmentVariable("MRR_STAGE_DIR");
  if (!stage.isEmpty()) candidates << QDir(stage).filePath(kTemplateName);
  candidates << ProgramFolder::filePath(kTemplateName);
  // applicationDirPath needs a QCoreApplication, so without one this candidate is left out.
  if (QCoreApplication::instance())
    candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../stage/") + kTemplateName);
  for (const QString& path : candidates)
    if (QFileInfo(path).isFile()) return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return {};
}

}  // namespace

QString scratchFolder() {
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mrr-bench-XXXXXX"));
  return folder.path();
}

QString scratchFile(const QString& fileName) {
  static std::atomic<int> counter{0};
  const QFileInfo info(fileName);
  // One counter serves all names, so the numbers of one stem may have gaps. Just the last suffix
  // is split off: a.b.dbf can become a.b-1.dbf.
  const QString name = QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(++counter).arg(info.suffix());
  return QDir(scratchFolder()).filePath(name);
}

void keepResult(const QString& file, const QString& name) {
  const QString folder = qEnvironmentVariable("MRR_BENCH_KEEP");
  if (folder.isEmpty()) return;
  const QString kept = QDir(folder).filePath(name);
  // QFile::copy does not overwrite, so the older copy has to go first.
  QFile::remove(kept);
  QFile::copy(file, kept);
}

QString keptFixture(const QString& fileName, const std::function<bool(const QString& path)>& make) {
  const QString folder = qEnvironmentVariable("MRR_BENCH_KEEP");
  const QString kept = folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
  if (!kept.isEmpty() && QFileInfo(kept).isFile()) {
    std::fprintf(stderr, "reusing %s\n", qPrintable(kept));
    return kept;
  }
  const QString made = scratchFile(fileName);
  if (!make(made)) return {};
  if (kept.isEmpty()) return made;
  // The companions under the kept base name first; the file itself appears last, whole, by a rename.
  const QFileInfo madeInfo(made);
  // A companion changes from the scratch stem to the kept one: beside map-3.gpkg, map-3.db is kept
  // as map.db. Just the last suffix survives, so two companions must not share one.
  const QString keptBase = QFileInfo(fileName).completeBaseName();
  for (const QFileInfo& companion :
       madeInfo.dir().entryInfoList({madeInfo.completeBaseName() + QStringLiteral(".*")}, QDir::Files)) {
    if (companion.fileName() == madeInfo.fileName()) continue;
    const QString target = QDir(folder).filePath(keptBase + QLatin1Char('.') + companion.suffix());
    QFile::remove(target);
    QFile::copy(companion.filePath(), target);
  }
  // A copy broken off halfway leaves a .part file, which the check at the top does not take for a
  // kept fixture. If keeping fails, the scratch file still serves this run.
  const QString partial = kept + QStringLiteral(".part");
  QFile::remove(partial);
  if (!QFile::copy(made, partial) || !QFile::rename(partial, kept)) {
    std::fprintf(stderr, "cannot keep %s in %s\n", qPrintable(fileName), qPrintable(folder));
    return made;
  }
  return kept;
}

QString templateFile() {
  static const QString path = [] {
    QString found = existingTemplate();
    if (!found.isEmpty()) return found;
    const QString made = QDir(scratchFolder()).filePath(kTemplateName);
    if (const db::DbResult r = db::buildTemplateFile(made, db::SchemaKind::Mining, {}); !r) {
      std::fprintf(stderr, "cannot make the register template: %s\n", qPrintable(r.message));
      return QString();
    }
    return made;
  }();
  return path;
}

db::DbResult copyTemplate(const QString& path) {
  const QString source = templateFile();
  if (source.isEmpty()) return db::DbResult::failure(QStringLiteral("no register template"));
  if (QFileInfo::exists(path)) return db::DbResult::failure(QStringLiteral("文件已存在: %1").arg(path));
  if (!QFile::copy(source, path))
    return db::DbResult::failure(QStringLiteral("cannot copy %1 to %2").arg(source, path));
  // A copy of a read-only staged file stays read-only; the copy is written to.
  QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
  return db::DbResult::success();
}

QString openRegisterAndMap(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb) {
  const QString& file = syntheticRegisterFile();
  if (file.isEmpty() || !registerDb.openFile(file)) return QStringLiteral("no register");
  const QString map = scratchFile(QStringLiteral("map.gpkg"));
  // The order is fixed: the library file is created, then opened, and its attribute database is
  // asked for once it is open.
  if (mapengine::MapLibrary::createEmpty(map) != mapengine::MapError::None ||
      library.open(map) != mapengine::MapError::None || !mapDb.openFile(library.attributeDatabasePath()))
    return QStringLiteral("cannot make the map library");
  return {};
}

int runBenchmarks(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Initialize takes its own options out of argv, so what is left over is unknown and ends the
  // program with 1 before a benchmark runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

int fixtureRows() {
  bool ok = false;
  const int rows = qEnvironmentVariableIntValue("MRR_BENCH_ROWS", &ok);
  // An unset variable, text that is no number, 0 and negative values all give the default.
  return ok && rows > 0 ? rows : RegisterGenerator::kDefaultRows;
}

const QString& syntheticRegisterFile() {
  static const QString path = [] {
    const QString file = scratchFile(QStringLiteral("register.mdb"));
    const db::DbResult r = RegisterGenerator().writeFile(file, fixtureRows());
    if (!r) std::fprintf(stderr, "cannot make the register: %s\n", qPrintable(r.message));
    // templateFile keeps the path of its first call, so changing the program folder here cannot
    // switch the template later, although existingTemplate searches that folder.
    ProgramFolder::setPath(QFileInfo(templateFile()).absolutePath());
    return r ? file : QString();
  }();
  return path;
}

bool openFixture(benchmark::State& state, db::Connection& connection, const QString& file) {
  const db::DbResult r = file.isEmpty() ? db::DbResult::failure("no register fixture") : connection.openFile(file);
  if (!r) state.SkipWithError(qPrintable(r.message));
  return r.ok;
}

bool freshRegister(benchmark::State& state, QString& path) {
  state.PauseTiming();
  path = scratchFile(QStringLiteral("target.mdb"));
  const bool made = bool(copyTemplate(path));
  // Timing resumes on failure as well, before the skip, so pause and resume stay paired.
  state.ResumeTiming();
  if (!made) state.SkipWithError("no template");
  return made;
}

void runPlainCopy(benchmark::State& state, const QString& table) {
  db::Connection source;
  if (!openFixture(state, source, syntheticRegisterFile())) return;
  for (auto _ : state) {
    QString path;
    if (!freshRegister(state, path)) return;
    db::Connection target;
    if (!target.openFile(path) || !db::TableCopy(source, target).copy(table)) return state.SkipWithError("copy failed");
  }
  // Counts fixtureRows() per iteration, whichever table is copied.
  state.SetItemsProcessed(state.iterations() * fixtureRows());
}

}  // namespace bench
