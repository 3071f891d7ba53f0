// Every kind of a clerk's work completed on an office set up on the server as the README says (the
// register and the map library in one database): a clerk, a process of its own logged in by the
// program's login as a role of the clerks' group, prepares a case of each kind as the screens store it
// and completes it. Each kind completes, the register holds it completed, and afterwards the register,
// the server library's figures and its attribute rows agree. A clerk's role rebuilds a registration
// layer of the server library (as every login rebuilds the pending layer) though it may not drop or
// make the layer's table, and a login's drawing of the pending layer while another clerk completes a
// case draws no figure of it back. Skipped without the test server.
#include "support/ChildTests.h"
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"
#include "tests/veltrane/shell/StoresAgree.h"

#include "common/core/db/OfficeScript.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/UnitOfWork.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "support/OfficeServer.h"
#include "support/ScriptedMessages.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/shell/PendingLayer.h"

#include <iostream>

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const char* const kKindsChildVariable = "MRR_OFFICE_KINDS_CHILD";
const QString kKindTag = QStringLiteral("office-kind");

struct KindOutcome {
  bool completed = false;
  std::optional<DeskCase> deskCase;
  QString said;
};

TEST(OfficeCompletionTest, EveryKindOfWorkCompletesOnTheServerLibrary) {
  NewRegDatabase data{TestEngine::Office};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  ASSERT_TRUE(mapengine::ServerLocation::schemaOf(maps.library.path()));
  maps.close();
  data.addClerks(1);

  const std::vector<ChildRun> runs =
      runChildTests(QStringLiteral("OfficeCompletionChild.EveryKind"), kKindsChildVariable, {data.joinText()}, 300000);
  ASSERT_EQ(runs.size(), 1U);
  ASSERT_TRUE(runs[0].finished && runs[0].exitCode == 0) << runs[0].output.toStdString();
  std::map<QString, KindOutcome> outcomes;
  for (const QString& line : QString::fromUtf8(runs[0].output).split(u'\n')) {
    const QStringList parts = line.trimmed().split(u'\t');
    if (parts.size() < 4 || parts[0] != kKindTag) continue;
    outcomes[parts[1]] = {parts[2] == u"1", DeskCase::fromText(parts[3]), parts.mid(4).join(u' ')};
  }

  ASSERT_TRUE(maps.reopen());
  ClerkDesk desk(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                 testworld::kOfficeCode);
  for (ClerkWork work : allClerkWork()) {
    SCOPED_TRACE(workName(work).toStdString());
    const KindOutcome& outcome = outcomes[workName(work)];
    EXPECT_TRUE(outcome.completed) << outcome.said.toStdString();
    ASSERT_TRUE(outcome.deskCase);
    // The import leaves the register as it was: there is nothing in it to look at.
    if (work != ClerkWork::Import) {
      EXPECT_EQ(desk.isDone(*outcome.deskCase), true);
    }
  }
  const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
  EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
  EXPECT_TRUE(recovered.settled.isEmpty()) << recovered.settled.join(u',').toStdString();
  expectStoresAgree(data, maps);
}

TEST(OfficeCompletionTest, AClerkRebuildsThePendingLayerOfTheServerLibrary) {
  NewRegDatabase data{TestEngine::Office};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  ScriptedMessages::Guard scripted;
  ClerkDesk desk(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                 testworld::kOfficeCode);
  ASSERT_TRUE(desk.prepare(ClerkWork::NewRegistration)) << desk.failure().toStdString();
  const qint64 layer = maps.library.layer(testworld::kPendingTable).id();
  ASSERT_GT(layer, 0);

  const veltrane::PendingLayerResult rebuilt = veltrane::Map_CN_Database_SL(maps.context, testworld::kPendingTable);
  EXPECT_TRUE(rebuilt.ok) << rebuilt.failure.toStdString();
  EXPECT_EQ(rebuilt.figures, 1);
  EXPECT_EQ(maps.library.layer(testworld::kPendingTable).id(), layer);  // emptied and drawn again, not made anew
  expectStoresAgree(data, maps);
}

// A clerk logs in (which draws the pending layer again) while another clerk completes a new
// registration, between the login's start and its read of the pending cases: the case the other
// clerk took out of the layer is not drawn back as pending.
TEST(OfficeCompletionTest, ThePendingLayerDrawnAgainBesideACompletionKeepsNoFigureOfTheCompletedCase) {
  NewRegDatabase data{TestEngine::Office};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  data.addClerks(2);
  ScriptedMessages::Guard scripted;
  ClerkDesk first(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                  testworld::kOfficeCode);
  const std::optional<DeskCase> pending = first.prepare(ClerkWork::NewRegistration);
  ASSERT_TRUE(pending) << first.failure().toStdString();
  ChildStores other;  // the other clerk, logged in on connections of its own
  ASSERT_TRUE(other.openJoined(data.joinText(), 2)) << other.failure().toStdString();
  ClerkDesk second(other.conn(), other.context(), 2, other.logPath(), testworld::kOfficeCode);

  // A figure of no application in the layer: the login draws the layer again (one that shows the
  // pending applications exactly is left as it is).
  ASSERT_TRUE(maps.library.layer(testworld::kPendingTable)
                  .addFigure(mapengine::Figure::area({{117.9, 39.9}, {117.91, 39.9}, {117.91, 39.91}, {117.9, 39.9}}))
                  .ok());
  bool completed = false;
  UnitOfWork::setFaultHook(maps.library, [&](FaultPoint point) {
    if (point == FaultPoint::Begin && !completed) completed = second.complete(*pending);
    return false;
  });
  const veltrane::PendingLayerResult rebuilt = veltrane::Map_CN_Database_SL(maps.context, testworld::kPendingTable);
  UnitOfWork::setFaultHook(maps.library, {});
  ASSERT_TRUE(completed) << second.failure().toStdString();
  EXPECT_TRUE(rebuilt.ok) << rebuilt.failure.toStdString();
  EXPECT_EQ(rebuilt.figures, 0);
  ASSERT_TRUE(maps.reopen());
  expectStoresAgree(data, maps);
}

// A write of the library that the server refuses (a right of the clerks on the entity index missing)
// tells the clerk the server's reason, as a refused write of the register does, and keeps nothing.
TEST(OfficeCompletionTest, ALibraryWriteTheServerRefusesNamesTheServersReason) {
  NewRegDatabase data{TestEngine::Office};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  ClerkDesk desk(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                 testworld::kOfficeCode);
  const std::optional<DeskCase> prepared = desk.prepare(ClerkWork::NewRegistration);
  ASSERT_TRUE(prepared) << desk.failure().toStdString();
  ASSERT_TRUE(
      OfficeServer()
          .sql(data.schema(), QStringLiteral("revoke insert, update, delete on maplib.mapengine_entities from %1")
                                  .arg(db::quoteName(db::officeRoles(data.schema()).clerks)))
          .first);
  ScriptedMessages::Guard scripted;
  EXPECT_FALSE(desk.complete(*prepared));
  const QString said = scripted.messages.texts().join(u'\n');
  EXPECT_TRUE(said.contains(QStringLiteral("图形写入图库失败")) &&
              said.contains(QStringLiteral("permission denied for table mapengine_entities")))
      << said.toStdString();
  EXPECT_EQ(desk.isDone(*prepared), std::optional<bool>(false));
}

// The clerk of the first test above: prepares and completes a case of every kind, a line each. Skipped
// unless started by that test.
TEST(OfficeCompletionChild, EveryKind) {
  const QString joinText = childValue(kKindsChildVariable);
  if (joinText.isEmpty()) GTEST_SKIP() << "run by OfficeCompletionTest only";
  ChildStores stores;
  ASSERT_TRUE(stores.openJoined(joinText, 1)) << stores.failure().toStdString();
  ASSERT_TRUE(mapengine::ServerLocation::schemaOf(stores.library().path()));
  ScriptedMessages::Guard scripted;
  ClerkDesk desk(stores.conn(), stores.context(), 1, stores.logPath(), testworld::kOfficeCode);
  for (ClerkWork work : allClerkWork()) {
    scripted.messages.shown.clear();
    const std::optional<DeskCase> prepared = desk.prepare(work);
    const bool completed = prepared && desk.complete(*prepared);
    std::cout << kKindTag.toStdString() << '\t' << workName(work).toStdString() << '\t' << (completed ? 1 : 0) << '\t'
              << (prepared ? prepared->toText() : QString()).toStdString() << '\t'
              << QStringList{desk.failure(), scripted.messages.texts().join(u' ')}.join(u' ').simplified().toStdString()
              << '\n';
  }
}

}  // namespace
