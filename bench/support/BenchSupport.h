#pragma once
// Helpers shared by the benchmarks: a scratch folder for the process, the empty register template,
// and a main() body that sets up Qt before the benchmarks run.

#include "common/core/db/DbError.h"

#include <benchmark/benchmark.h>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
}

namespace bench {

/// A folder for the scratch files of this process (under the system's temporary folder), made on
/// first use and removed with everything in it when the process ends.
QString scratchFolder();

/// A path in the scratch folder that no earlier call of this process has given: stem, a running
/// number and the suffix ("register.mdb" gives "register-1.mdb", "register-2.mdb", ...). The file
/// is not created.
QString scratchFile(const QString& fileName);
/// With MRR_BENCH_KEEP naming a folder, copies a file a benchmark made (a converted register) there
/// under the given name, replacing an older copy, so that runs of two versions can be compared.
void keepResult(const QString& file, const QString& name);

/// A fixture file that takes long to make (a map library of a million areas): with MRR_BENCH_KEEP naming a
/// folder, the file of that name there when an earlier run left it; else make(path) writes it at a new
/// scratch path, and with MRR_BENCH_KEEP it is then copied there under fileName, with the files beside it
/// of the same base name (a library's attribute database), the file itself last, for the next runs.
/// Returns the path to use; empty when make fails. A kept file is used as it is: remove it when the
/// program that reads it changes the file's layout.
QString keptFixture(const QString& fileName, const std::function<bool(const QString& path)>& make);

/// The empty mining-right register 采矿权.SYS of a staged program folder: MRR_STAGE_DIR, then the
/// program folder (MRR_PROGRAM_DIR or the executable's folder), then ../stage beside the executable
/// (the layout of a build tree). When none holds it, one is made once in the scratch folder from the
/// declared schema, without the seed rows of the code tables.
QString templateFile();

/// Copies the template to path; fails when path exists or the template cannot be had.
db::DbResult copyTemplate(const QString& path);

/// The rows of the synthetic register: MRR_BENCH_ROWS when set above 0, else 100 000.
int fixtureRows();

/// The synthetic register of fixtureRows() rights as a database file of this system, made once per
/// process; empty when it could not be made. The program folder is set to the template's, so that
/// runs taking their template from it use the one the register was made of.
const QString& syntheticRegisterFile();

/// Opens the database file on connection; an empty path or a failure skips the benchmark with the
/// reason. True when it is open.
bool openFixture(benchmark::State& state, db::Connection& connection, const QString& file);

/// Opens the synthetic register on registerDb and makes an empty map library in the scratch folder,
/// open on library, with its attribute database on mapDb. Empty when all is open, else what failed.
QString openRegisterAndMap(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb);

/// A fresh copy of the empty template at a new scratch path, made with the timing paused; false,
/// with the benchmark skipped, when it cannot be made.
bool freshRegister(benchmark::State& state, QString& path);

/// The baseline of the benchmarks over the whole register: the table-copy engine's plain copy of
/// `table` of the synthetic register into a fresh empty register (made outside the timing), one copy
/// per iteration. Skips the benchmark when the register, the template or the copy fails.
void runPlainCopy(benchmark::State& state, const QString& table);

/// The object that make() returns (a new T) on the first call from one place, kept until the program
/// ends, when its destructor runs (a server it started stops); nullptr, with the benchmark skipped,
/// while its skipReason says why it cannot serve.
template <typename T, typename Make>
T* keptOrSkip(benchmark::State& state, Make&& make) {
  static const std::unique_ptr<T> shared(make());
  if (shared->skipReason.isEmpty()) return shared.get();
  state.SkipWithError(qPrintable(shared->skipReason));
  return nullptr;
}

/// The body of a benchmark program's main(): a QCoreApplication (the SQL drivers need one), then
/// Google Benchmark's own argument handling and run. Returns the exit code.
int runBenchmarks(int argc, char** argv);

}  // namespace bench
