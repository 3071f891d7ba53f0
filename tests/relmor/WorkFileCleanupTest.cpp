// The work files of runs killed on their way: a conversion killed in the middle of its copy leaves
// its work file, journal and lock beside the target, a run killed while it removed an earlier run's
// lock leaves that work file with the lock's ".lock.rmlock"; the next run there removes them all,
// while the files of a run that still lives stay.
#include "RelmorFixture.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/upgrade/WorkFile.h"
#include "relmor/run/ConversionRun.h"
#include "support/HeldChild.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <memory>
#include <vector>

using namespace relmor;

namespace {

const char* const kChildVariable = "MRR_RELMOR_CHILD_RUN";
const char* const kLeaverVariable = "MRR_RELMOR_CHILD_FILES";

// A display that holds the run once the copy is writing rows, until the run is killed.
class HaltingDisplay : public RecordingDisplay {
 public:
  void stepProgress() override {
    if (++steps < 2) return;  // the first row is written: the work file has its journal
    holdUntilKilled();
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
  detection.TableList = {schema::kRegisterTable};
  return detection;
}

// A conversion of the folder's source.MDB into the target in this process: the run after a kill.
RunOutcome laterRun(const QString& folder, const QString& target) {
  ScriptedMessages::Guard messages;
  RecordingDisplay display;
  return ConversionRun(nullptr, display)
      .Convert_DB(conversion(QDir(folder).filePath("source.MDB"), target), miningDetection());
}

// A conversion run in a child process of this test program, held in the middle of its copy.
class ChildRun : public HeldChild {
 public:
  ChildRun(const QString& folder, const QString& target)
      : HeldChild("RelmorChildRun.ConvertsUntilKilled", kChildVariable, folder + QLatin1Char('|') + target) {}
  bool copying() const { return held(); }
  QString workFile(const QString& folder) const {
    return QDir(folder).filePath(QStringLiteral("KYQRELMOR.%1.MDB").arg(pid()));
  }
};

QStringList filesOf(const QString& work) {
  QStringList out;
  for (const char* suffix : {"", "-journal", ".lock"})
    if (QFile::exists(work + suffix)) out << QFileInfo(work + suffix).fileName();
  return out;
}

QStringList sortedFiles(const QString& folder) {
  QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  files.sort();
  return files;
}

// A conversion (program folder|target) held in its copy; with a third field "again", conversions one
// after another until killed at any point (the measurement of kills at random moments).
TEST(RelmorChildRun, ConvertsUntilKilled) {
  const QStringList args = qEnvironmentVariable(kChildVariable).split('|');
  if (args.size() < 2) GTEST_SKIP() << "run by the work-file tests only";
  ProgramFolder::setPath(args[0]);
  ScriptedMessages::Guard messages;
  if (args.value(2) == u"again") {
    upgrade::SilentDisplay display;
    for (;;)
      ASSERT_EQ(ConversionRun(nullptr, display)
                    .Convert_DB(conversion(QDir(args[0]).filePath("source.MDB"), args[1]), miningDetection()),
                RunOutcome::Converted);
  }
  HaltingDisplay display;
  ConversionRun run(nullptr, display);
  run.Convert_DB(conversion(QDir(args[0]).filePath("source.MDB"), args[1]), miningDetection());
  FAIL() << "the run was to be killed in its copy";
}

// Takes the locks and makes the files named (folder|locks|files, names joined by ','), then waits to
// be killed: what runs killed at the points of their cleanup leave.
TEST(RelmorChildRun, LeavesFilesUntilKilled) {
  const QStringList args = qEnvironmentVariable(kLeaverVariable).split('|');
  if (args.size() != 3) GTEST_SKIP() << "run by the work-file tests only";
  const QDir folder(args[0]);
  std::vector<std::unique_ptr<QLockFile>> locks;
  for (const QString& name : args[1].split(',', Qt::SkipEmptyParts)) {
    locks.push_back(std::make_unique<QLockFile>(folder.filePath(name)));
    ASSERT_TRUE(locks.back()->tryLock(0)) << name.toStdString();
  }
  for (const QString& name : args[2].split(',', Qt::SkipEmptyParts)) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
  }
  holdUntilKilled();
}

TEST(WorkFileCleanup, AKilledRunsFilesGoWithTheNextRunAndALiveRunsStay) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  QStringList rows{"create table 采矿申请登记 (申请序号 integer, 项目名称 text)"};
  for (int i = 1; i <= 50; ++i)
    rows << (QStringLiteral("insert into ") + schema::kRegisterTable + QStringLiteral(" values (%1, '矿山%1')")).arg(i);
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

  EXPECT_EQ(laterRun(folder.path(), QDir(targets).filePath("new.MDB")), RunOutcome::Converted);
  EXPECT_EQ(filesOf(killedWork), QStringList{});
  EXPECT_EQ(filesOf(livingWork).size(), 2);

  living.kill();
  EXPECT_EQ(workfile::removeAbandonedWorkFiles(targets), 1);
  EXPECT_EQ(QDir(targets).entryList(QDir::Files), QStringList{"new.MDB"});
}

TEST(WorkFileCleanup, WhatRunsKilledInTheirCleanupLeftGoesWithTheNextRun) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.copyStaged("采矿权.SYS"));
  ASSERT_TRUE(makeDatabaseFile(folder.filePath("source.MDB"), {"create table 采矿申请登记 (申请序号 integer)",
                                                               "insert into 采矿申请登记 values (1)"}));
  const QString targets = folder.filePath("targets");
  ASSERT_TRUE(QDir().mkpath(targets));
  // What runs killed at the points of their work leave: the locks the killed process held, and files.
  const struct {
    const char* when;
    QStringList locks;
    QStringList files;
  } leftovers[] = {
      {"removing an earlier run's stale lock", {"KYQRELMOR.1001.MDB.lock.rmlock"}, {"KYQRELMOR.1001.MDB"}},
      {"copying", {"KYQRELMOR.1002.MDB.lock"}, {"KYQRELMOR.1002.MDB", "KYQRELMOR.1002.MDB-journal"}},
      {"taking over a stale lock",
       {"KYQRELMOR.1003.MDB.lock", "KYQRELMOR.1003.MDB.lock.rmlock"},
       {"KYQRELMOR.1003.MDB"}},
      {"leaving only the companion", {"KYQRELMOR.1004.MDB.lock.rmlock"}, {}},
  };
  QStringList locks, files;
  for (const auto& left : leftovers) {
    locks << left.locks;
    files << left.files;
  }
  HeldChild killed("RelmorChildRun.LeavesFilesUntilKilled", kLeaverVariable,
                   targets + '|' + locks.join(',') + '|' + files.join(','));
  ASSERT_TRUE(killed.held()) << killed.output().toStdString();
  killed.kill();
  // A work file without its lock (every run takes its lock first), and a lock whose run was killed
  // while it made it (no owner written), an hour old.
  for (const char* name : {"KYQRELMOR.1005.MDB", "KYQRELMOR.1006.MDB", "KYQRELMOR.1006.MDB.lock"}) {
    QFile file(QDir(targets).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  }
  HeldChild living("RelmorChildRun.LeavesFilesUntilKilled", kLeaverVariable,
                   targets + "|KYQRELMOR.2001.MDB.lock|KYQRELMOR.2001.MDB");
  ASSERT_TRUE(living.held()) << living.output().toStdString();

  EXPECT_EQ(laterRun(folder.path(), QDir(targets).filePath("new.MDB")), RunOutcome::Converted);
  EXPECT_EQ(sortedFiles(targets), (QStringList{"KYQRELMOR.2001.MDB", "KYQRELMOR.2001.MDB.lock", "new.MDB"}));

  living.kill();
  EXPECT_EQ(workfile::removeAbandonedWorkFiles(targets), 1);
  EXPECT_EQ(sortedFiles(targets), QStringList{"new.MDB"});
}

TEST(WorkFileCleanup, OnlyTheStemsRunFilesAreTakenAndAFreshLockStays) {
  TempProgramFolder folder;
  const auto touch = [&](const QString& name) {
    QFile f(folder.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // Other stems are other programs'; a name without a process id is no run's; a lock without owner
  // details may be one a run is making this very moment.
  touch("KYQRELMOR.MDB");
  touch("TEMP0001CK.99999998.MDB");
  touch("TEMP0001CK.99999998.MDB.lock");
  touch("KYQRELMOR.99999997.MDB");
  touch("KYQRELMOR.99999997.MDB.lock");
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
  QStringList expected{"KYQRELMOR.MDB",  "KYQRELMOR.99999997.MDB",  "KYQRELMOR.99999997.MDB.lock",
                       reused + ".lock", "TEMP0001CK.99999998.MDB", "TEMP0001CK.99999998.MDB.lock"};
  expected.sort();
  EXPECT_EQ(sortedFiles(folder.path()), expected);
}

}  // namespace
