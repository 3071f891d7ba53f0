/*
 * Builds the databases and the run context that the tests work on. A fixture copies the staged
 * template into a temporary program folder, makes the source file from SQL, opens it through the
 * same reader as a real run, and then opens a writable copy of the template as the work database.
 * The context is made last, because it joins the opened source, the work connection and the error
 * counter. Before the first test, a global environment points the Jet reader at the staged
 * program.
 */
#include "RelmorFixture.h"

#include "common/core/ui/MessageService.h"
#include "relmor/source/JetRowsProcess.h"
#include "relmor/source/OpenSourceReader.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace relmor;

namespace {

// The tests run outside the program folder: Jet files are read by the staged reader program.
class StagedJetReader : public ::testing::Environment {
 public:
  void SetUp() override { JetRowsProcess::setProgram(stagedJetReader()); }
};
// The variable exists only to run the registration during static initialisation, before the tests
// start; GoogleTest owns and deletes the environment.
const auto* const kStagedJetReader = ::testing::AddGlobalTestEnvironment(new StagedJetReader);

}  // namespace

QString stagedJetReader() {
  return TempProgramFolder::stagedFolder() + QStringLiteral("/jetrows");
}

// Stops at the first statement that fails. The failure recorded here is not fatal, so callers
// assert on the result to end their test.
bool makeDatabaseFile(const QString& path, const QStringList& statements) {
  db::Connection c;
  if (const db::DbResult r = c.createFile(path); !r) {
    ADD_FAILURE() << r.message.toStdString();
    return false;
  }
  for (const QString& sql : statements) {
    if (const db::DbResult r = c.execute(sql); !r) {
      ADD_FAILURE() << sql.toStdString() << ": " << r.message.toStdString();
      return false;
    }
  }
  return true;
}

void executeAll(db::Connection& connection, const QStringList& statements) {
  for (const QString& sql : statements) EXPECT_TRUE(connection.execute(sql)) << sql.toStdString();
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RunFixture::RunFixture(const QStringList& sourceStatements, const QString& templateName) {
  EXPECT_TRUE(mFolder.copyStaged(templateName));
  EXPECT_TRUE(makeDatabaseFile(sourcePath(), sourceStatements));
  mSource = openSourceReader(sourcePath(), {});
  EXPECT_TRUE(mSource.ok()) << mSource.error().message.toStdString();
  const QString work = mFolder.filePath(QStringLiteral("work.MDB"));
  EXPECT_TRUE(QFile::copy(mFolder.filePath(templateName), work));
  // QFile::copy carries the permissions over, so a read-only template would give a work file that
  // cannot be written.
  QFile(work).setPermissions(QFile(work).permissions() | QFileDevice::WriteOwner);
  EXPECT_TRUE(mWork.openFile(work));
  mErrors = std::make_unique<upgrade::RunErrors>(ui::askOver(nullptr), display);
  // The first star reaches the unique_ptr in the open result, the second the reader itself.
  mContext = std::make_unique<upgrade::RunContext>(**mSource, mWork, *mErrors);
}
