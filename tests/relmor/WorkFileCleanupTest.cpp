// The work files of runs killed on their way: a conversion killed in the middle of its copy leaves
// its work file, journal and lock beside the target, and the next run there removes them, while the
// files of a run that still lives stay.
#include "RelmorFixture.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/upgrade/WorkFile.h"
#include "relmor/run/ConversionRun.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>

using namespace relmor;

namespace {

const char* const kChildVariable = "MRR_RELMOR_CHILD_RUN";

// A display that tells the parent process once the copy is writing rows, then waits to be killed.
class HaltingDisplay : public RecordingDisplay {
 public:
  void stepProgress() override {
    if (++steps < 2) return;  // the first row is written: the work file has its journal
    std::fputs("copying\n", stdout);
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
  }
};

RunSettings conversion(const QString& source, const QString& target) {
  RunSettings settings;
  settings.source = source;
  settings.target = target;
  return settings;
}

Detection miningDetection() {
  Detection detection;
  detection.DBKind = 2;
  detection.TableList = {QStringLiteral("采矿申请登记")};
  return detection;
}

// A conversion run in a child process of this test program, held in the middle of its copy.
class ChildRun {
 public:
  ChildRun(const QString& folder, const QString& target) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, folder + QLatin1Char('|') + target);
    mProcess.setProcessEnvironment(environment);
    mProcess.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RelmorChildRun.ConvertsUntilKilled"});
    while (!mProcess.readAllStandardOutput().contains("copying") && mProcess.waitForReadyRead(60000)) {
    }
  }
  ~ChildRun() { kill(); }
  bool copying() const { return mProcess.state() == QProcess::Running; }
  QString workFile(const QString& folder) const {
    return QDir(folder).filePath(QStringLiteral("KYQRELMOR.%1.MDB").arg(mProcess.processId()));
  }
  void kill() {
    mProcess.kill();
    mProcess.waitForFinished();
  }

 private:
  QProcess mProcess;
};

QStringList filesOf(const QString& work) {
  QStringList out;
  for (const char* suffix : {"", "-journal", ".lock"})
    if (QFile::exists(work + suffix)) out << QFileInfo(work + suffix).fileName();
  return out;
}

TEST(RelmorChildRun, ConvertsUntilKilled) {
  const QStringList args = qEnvironmentVariable(kChildVariable).split('|');
  if (args.size() != 2) GTEST_SKIP() << "run by the work-file tests only";
  ProgramFolder::setPath(args[0]);
  ScriptedMessages::Guard messages;
  HaltingDisplay display;
  ConversionRun run(nullptr, display);
  run.Convert_DB(conversion(QDir(args[0]).filePath("source.MDB"), args[1]), miningDetection());
  FAIL() << "the run was to be killed in its copy";
}

TEST(WorkFileCleanup, AKilledRunsFilesGoWithTheNextRunAndALiveRunsStay) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  QStringList rows{"create table 采矿申请登记 (申请序号 integer, 项目名称 text)"};
  for (int i = 1; i <= 50; ++i) rows << QStringLiteral("insert into 采矿申请登记 values (%1, '矿山%1')").arg(i);
  ASSERT_TRUE(makeDatabaseFile(folder.filePath("source.MDB"), rows));
  const QString targets = folder.filePath("targets");
  ASSERT_TRUE(QDir().mkpath(targets));

  ChildRun killed(folder.path(), QDir(targets).filePath("killed.MDB"));
  ASSERT_TRUE(killed.copying());
  const QString killedWork = killed.workFile(targets);
  killed.kill();
  // A run keeps the work file's journal in memory; a journal left on disk by a run that kept it there
  // goes with the rest.
  QFile journal(killedWork + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.close();
  EXPECT_EQ(filesOf(killedWork),
            (QStringList{QFileInfo(killedWork).fileName(), QFileInfo(killedWork).fileName() + "-journal",
                         QFileInfo(killedWork).fileName() + ".lock"}));

  ChildRun living(folder.path(), QDir(targets).filePath("living.MDB"));
  ASSERT_TRUE(living.copying());
  const QString livingWork = living.workFile(targets);
  ASSERT_EQ(filesOf(livingWork).size(), 2);

  ScriptedMessages::Guard messages;
  RecordingDisplay display;
  ConversionRun run(nullptr, display);
  EXPECT_EQ(
      run.Convert_DB(conversion(folder.filePath("source.MDB"), QDir(targets).filePath("new.MDB")), miningDetection()),
      RunOutcome::Converted);
  EXPECT_EQ(filesOf(killedWork), QStringList{});
  EXPECT_EQ(filesOf(livingWork).size(), 2);

  living.kill();
  EXPECT_EQ(workfile::removeAbandonedWorkFiles(targets), 1);
  EXPECT_EQ(QDir(targets).entryList(QDir::Files), QStringList{"new.MDB"});
}

TEST(WorkFileCleanup, OnlyLockedWorkFilesOfTheStemAreTakenForAbandoned) {
  TempProgramFolder folder;
  const auto touch = [&](const QString& name) {
    QFile f(folder.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // A work file without a lock belongs to a run that takes none; other stems are other programs'.
  touch("KYQRELMOR.99999999.MDB");
  touch("TEMP0001CK.99999998.MDB");
  touch("TEMP0001CK.99999998.MDB.lock");
  // A lock left by an earlier process that had this process's id.
  const QString reused = QStringLiteral("KYQRELMOR.%1.MDB").arg(QCoreApplication::applicationPid());
  {
    QLockFile lock(folder.filePath(reused + ".lock"));
    ASSERT_TRUE(lock.tryLock(0));
    touch(reused);
    touch(reused + "-journal");
    QFile copy(folder.filePath(reused + ".lock"));
    ASSERT_TRUE(copy.copy(folder.filePath("held.lock")));
  }
  ASSERT_TRUE(QFile::rename(folder.filePath("held.lock"), folder.filePath(reused + ".lock")));

  const workfile::RunWorkFile claim(folder.filePath("target.MDB"));
  ASSERT_TRUE(claim.claimed());
  EXPECT_EQ(claim.path(), folder.filePath(reused));
  EXPECT_EQ(workfile::removeAbandonedWorkFiles(folder.path()), 0);  // this run's own lock is held
  QStringList left = QDir(folder.path()).entryList(QDir::Files);
  QStringList expected{"KYQRELMOR.99999999.MDB", reused + ".lock", "TEMP0001CK.99999998.MDB",
                       "TEMP0001CK.99999998.MDB.lock"};
  left.sort();
  expected.sort();
  EXPECT_EQ(left, expected);
}

}  // namespace
