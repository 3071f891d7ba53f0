// The completions of the change, extension, transfer, cancellation and delineation screens, the
// revocation of a licence and the import of a registration layer (the new registration's are in
// CrossStoreFaultTest), each run by a child process that is killed at a step boundary of its unit of
// work, or that finds the disk full from its n-th write on (full from then on, or for that one write
// only, space being freed at once). Afterwards, once the next login has
// settled what was left, the register, the map library and its attribute rows agree, and the work is
// in the register whole or not at all. On SQLite and on the PostgreSQL test server.
#include "support/ChildTests.h"
#include "support/DiskFullVfs.h"
#include "support/Reads.h"
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"
#include "tests/veltrane/shell/FaultPoints.h"
#include "tests/veltrane/shell/StoresAgree.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/coords/CaseFigures.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const char* const kFaultChildVariable = "MRR_FAULT_CHILD";
constexpr int kFaultKilledExit = 86;
const QString kKill = QStringLiteral("kill");
const QString kFullDisk = QStringLiteral("full");
const QString kFullOnce = QStringLiteral("full-once");

// The writes after which the disk is full: the first ones one by one, then further apart.
const int kWritesBeforeFull[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377};

// The layer the import draws again, as it stands: its id, its figures and its attribute rows.
struct LayerSnapshot {
  qint64 layerId = 0;
  QList<qint64> figures;
  QStringList rows;  // "OID 申请序号", sorted
  bool operator==(const LayerSnapshot&) const = default;
};

LayerSnapshot snapshot(NewRegMap& maps, const QString& name) {
  LayerSnapshot taken;
  mapengine::MapLayer layer = maps.library.layer(name);
  taken.layerId = layer.id();
  for (qint64 oid : layer.entitiesOfType(mapengine::EntityType::None)) taken.figures << oid;
  std::sort(taken.figures.begin(), taken.figures.end());
  for (const db::Record& row : readRows(maps.mapDb.query(QStringLiteral("select OID, 申请序号 from %1").arg(name))))
    taken.rows << row.text("OID") + u' ' + row.text("申请序号");
  taken.rows.sort();
  return taken;
}

struct ChildReport {
  bool finished = false;
  bool killed = false;
  bool completed = false;
  bool refused = false;  // the disk refused a write
  QString output;
};

class CompletionFaultTest : public RegisterMapTest {
 protected:
  void SetUp() override {
    RegisterMapTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    desk = std::make_unique<ClerkDesk>(data.conn(), maps.context, 1, logPath(), ClerkDesk::ownAuthorityCode(1));
  }
  QString logPath() { return data.folder().filePath(QStringLiteral("VOR.LOG")); }

  // A case of the work, stored as the screens store it; the library is then left to the child.
  std::optional<DeskCase> prepare(ClerkWork work) {
    std::optional<DeskCase> c = desk->prepare(work);
    EXPECT_TRUE(c.has_value()) << desk->failure().toStdString();
    maps.close();
    return c;
  }

  ChildReport runChild(const QString& mode, const QString& argument, const DeskCase& c) {
    const QString value = QStringList{mode, argument, c.toText(), data.joinText()}.join(u'\n');
    const ChildRun run =
        runChildTests(QStringLiteral("CompletionFaultChild.Complete"), kFaultChildVariable, {value}, 120000).front();
    ChildReport report;
    report.finished = run.finished;
    report.killed = run.exitCode == kFaultKilledExit;
    report.output = QString::fromUtf8(run.output);
    report.completed = report.output.contains(QStringLiteral("fault-child completed"));
    report.refused = report.output.contains(QStringLiteral("fault-child refused"));
    return report;
  }

  // What the next login does first, then the check of the stores.
  void settleAndCheck() {
    SCOPED_TRACE("after the child");
    ASSERT_TRUE(maps.reopen()) << maps.failure().toStdString();
    const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
    EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
    expectStoresAgree(data, maps);
  }

  // Every kind of work, its child finding the disk full after 0, 1, 2, 3, 5 … writes (mode: kFullDisk or
  // kFullOnce) until the work needs fewer writes than that.
  void runWithTheDiskFull(const QString& mode) {
    // A completed delineation for the import to draw again.
    const std::optional<DeskCase> drawn = desk->prepare(ClerkWork::Delineation);
    ASSERT_TRUE(drawn && desk->complete(*drawn)) << desk->failure().toStdString();
    for (ClerkWork work : allClerkWork()) {
      for (int writes : kWritesBeforeFull) {
        SCOPED_TRACE(workName(work).toStdString() + ", " + mode.toStdString() + " after " + std::to_string(writes) +
                     " writes");
        const LayerSnapshot before = snapshot(maps, schema::kDelineationTable);
        const std::optional<DeskCase> c = prepare(work);
        ASSERT_TRUE(c);
        const ChildReport child = runChild(mode, QString::number(writes), *c);
        ASSERT_TRUE(child.finished && !child.killed) << child.output.toStdString();
        settleAndCheck();
        if (const std::optional<bool> done = desk->isDone(*c)) {
          EXPECT_EQ(*done, child.completed);
        }
        // An import that failed left the layer it draws as it was: not one figure or row changed.
        if (work == ClerkWork::Import && !child.completed) {
          EXPECT_EQ(snapshot(maps, schema::kDelineationTable), before) << child.output.toStdString();
        }
        EXPECT_TRUE(child.completed || child.refused) << child.output.toStdString();
        if (!child.refused) break;  // the work needs fewer writes: every later run is the same
      }
    }
  }

  std::unique_ptr<ClerkDesk> desk;
};

TEST_P(CompletionFaultTest, AWorkKilledAtAnyBoundaryIsSettledByTheNextLogin) {
  // Completed delineations for the import to draw again.
  for (int i = 0; i < 2; ++i) {
    const std::optional<DeskCase> c = desk->prepare(ClerkWork::Delineation);
    ASSERT_TRUE(c && desk->complete(*c)) << desk->failure().toStdString();
  }
  // The transfer writes the register alone, in one transaction, and draws nothing: no boundary of a
  // unit of work comes in it (its full-disk runs below cover it).
  for (ClerkWork work : {ClerkWork::Change, ClerkWork::Extension, ClerkWork::Cancellation, ClerkWork::Delineation,
                         ClerkWork::Revocation, ClerkWork::Import}) {
    for (FaultPoint point : kAllFaultPoints) {
      SCOPED_TRACE(workName(work).toStdString() + " killed at " + faultPointName(point).toStdString());
      const std::optional<DeskCase> c = prepare(work);
      ASSERT_TRUE(c);
      const ChildReport child = runChild(kKill, faultPointName(point), *c);
      ASSERT_TRUE(child.finished);
      // The import writes no register: the boundaries around the register's commit never come.
      const bool reachable = work != ClerkWork::Import || point < FaultPoint::BeforeRegisterCommit;
      EXPECT_EQ(child.killed, reachable) << child.output.toStdString();
      settleAndCheck();
      if (const std::optional<bool> done = desk->isDone(*c)) {
        EXPECT_EQ(*done, !child.killed || workSurvives(point));
      }
    }
  }
}

TEST_P(CompletionFaultTest, AFullDiskAtAnyWriteLeavesTheWorkWholeOrNotAtAll) {
  runWithTheDiskFull(kFullDisk);
}

// Apart from the test above, so that the two share the time of the test runs' shards.
TEST_P(CompletionFaultTest, AWriteRefusedOnceLeavesTheWorkWholeOrNotAtAll) {
  runWithTheDiskFull(kFullOnce);
}

INSTANTIATE_TEST_SUITE_P(Engines, CompletionFaultTest, bothEngines(), engineParamName);

// The child of the tests above: joins the parent's stores and completes the case, killed at the named
// boundary or with the disk full after the given number of writes. Skipped unless started by them.
TEST(CompletionFaultChild, Complete) {
  const QStringList args = childValue(kFaultChildVariable).split(u'\n');
  if (args.size() < 4) GTEST_SKIP() << "run by CompletionFaultTest only";
  const std::optional<DeskCase> c = DeskCase::fromText(args[2]);
  ASSERT_TRUE(c);
  const bool fullDisk = args[0] == kFullDisk || args[0] == kFullOnce;
  if (fullDisk) {
    ASSERT_TRUE(diskfull::install());  // before any file is opened
  }
  ChildStores stores;
  ASSERT_TRUE(stores.openJoined(args[3])) << stores.failure().toStdString();
  ScriptedMessages::Guard scripted;
  ClerkDesk desk(stores.conn(), stores.context(), 1, stores.logPath(), ClerkDesk::ownAuthorityCode(1));
  if (fullDisk) {
    diskfull::arm(args[1].toInt(),
                  args[0] == kFullOnce ? diskfull::Space::FreedAfterRefusal : diskfull::Space::StaysFull);
  } else {
    UnitOfWork::setFaultHook(stores.library(), [point = args[1]](FaultPoint asked) {
      if (faultPointName(asked) == point) std::_Exit(kFaultKilledExit);  // no destructor, no rollback: as a kill
      return false;
    });
  }
  const bool completed = desk.complete(*c);
  diskfull::disarm();
  UnitOfWork::setFaultHook(stores.library(), {});
  std::cout << "fault-child " << (completed ? "completed" : "failed") << '\n';
  if (diskfull::refused()) std::cout << "fault-child refused\n";
  std::cout << scripted.messages.texts().join(u'\n').toStdString() << '\n';
}

}  // namespace
