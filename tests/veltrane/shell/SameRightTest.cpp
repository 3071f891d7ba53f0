// Two clerks of one office complete two cases of one right at one instant (a change and a
// cancellation, an extension and a cancellation, ... or both the same change), each in a process of
// its own: both read the case and the right, and neither begins its unit of work before the other has
// read too. Exactly one completes; the other is refused with the message that another clerk got there
// first and keeps nothing, and the register, the map library and its attribute rows agree. On SQLite
// and on the PostgreSQL test server.
#include "support/ChildTests.h"
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"
#include "tests/veltrane/shell/StoresAgree.h"

#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/CaseFigures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <iostream>

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const char* const kSameRightChildVariable = "MRR_SAME_RIGHT_CHILD";
const QString kDoneTag = QStringLiteral("same-right-done");
const QString kRefusedTag = QStringLiteral("same-right-said");

struct Pair {
  ClerkWork first;
  ClerkWork second;  // ignored when sameCase
  bool sameCase = false;
};

// The work that ends the right: afterwards no registered row holds any of its numbers.
bool endsRight(ClerkWork work) {
  return work == ClerkWork::Cancellation || work == ClerkWork::Revocation;
}

struct ClerkOutcome {
  bool completed = false;
  QString said;  // the failure and the messages shown
};

ClerkOutcome outcomeOf(const ChildRun& run) {
  ClerkOutcome outcome;
  for (const QString& line : QString::fromUtf8(run.output).split(u'\n')) {
    const QStringList parts = line.trimmed().split(u'\t');
    if (parts.value(0) == kDoneTag) outcome.completed = parts.value(1) == QLatin1String("1");
    if (parts.value(0) == kRefusedTag) outcome.said += parts.mid(1).join(u' ');
  }
  return outcome;
}

class SameRightTest : public ::testing::TestWithParam<TestEngine> {};

TEST_P(SameRightTest, OfTwoClerksCompletingCasesOfOneRightAtOneInstantExactlyOneSucceeds) {
  NewRegDatabase data{GetParam()};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  ClerkDesk desk(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                 testworld::kOfficeCode);

  const Pair pairs[] = {{ClerkWork::Change, ClerkWork::Cancellation},
                        {ClerkWork::Cancellation, ClerkWork::Extension},
                        {ClerkWork::Change, ClerkWork::Extension},
                        {ClerkWork::Revocation, ClerkWork::Cancellation},
                        {ClerkWork::Change, ClerkWork::Revocation},
                        {ClerkWork::Change, ClerkWork::Change, true},
                        {ClerkWork::Cancellation, ClerkWork::Cancellation, true}};
  struct Round {
    Pair pair;
    DeskCase right;
    std::array<DeskCase, 2> cases;
  };
  std::vector<Round> rounds;
  for (const Pair& pair : pairs) {
    const std::optional<DeskCase> right = desk.registerRight();
    ASSERT_TRUE(right) << desk.failure().toStdString();
    const std::optional<DeskCase> first = desk.prepareOn(pair.first, *right);
    ASSERT_TRUE(first) << desk.failure().toStdString();
    const std::optional<DeskCase> second = pair.sameCase ? first : desk.prepareOn(pair.second, *right);
    ASSERT_TRUE(second) << desk.failure().toStdString();
    rounds.push_back({pair, *right, {*first, *second}});
  }
  maps.close();

  for (const Round& round : rounds) {
    const QString name = workName(round.cases[0].work) + u'+' + workName(round.cases[1].work);
    SCOPED_TRACE(name.toStdString());
    QTemporaryDir barrier;
    ASSERT_TRUE(barrier.isValid());
    QStringList values;
    for (int clerk = 0; clerk < 2; ++clerk)
      values << QStringList{round.cases[size_t(clerk)].toText(), data.joinText(), barrier.path(),
                            QString::number(clerk + 1)}
                    .join(u'\n');
    const std::vector<ChildRun> runs =
        runChildTests(QStringLiteral("SameRightChild.Complete"), kSameRightChildVariable, values, 120000);
    ASSERT_EQ(runs.size(), 2U);
    std::array<ClerkOutcome, 2> outcomes;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_TRUE(runs[i].finished && runs[i].exitCode == 0) << runs[i].output.toStdString();
      outcomes[i] = outcomeOf(runs[i]);
    }
    ASSERT_NE(outcomes[0].completed, outcomes[1].completed)
        << outcomes[0].said.toStdString() << " | " << outcomes[1].said.toStdString();
    const size_t winner = outcomes[0].completed ? 0 : 1;
    const DeskCase& won = round.cases[winner];
    const DeskCase& lost = round.cases[1 - winner];
    std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << ' ' << name.toStdString() << ": "
              << workName(won.work).toStdString() << " of clerk " << winner + 1 << " completed\n";
    EXPECT_TRUE(outcomes[1 - winner].said.contains(caserecheck::takenMeanwhileText()))
        << outcomes[1 - winner].said.toStdString();

    // The winner's work is done, the loser's case waits as it was, and the right lives on under one
    // number or under none.
    EXPECT_EQ(desk.isDone(won), true);
    if (lost.work != ClerkWork::Revocation && !round.pair.sameCase) {
      EXPECT_EQ(desk.isDone(lost), false);
    }
    QStringList numbers{round.right.licence, round.cases[0].newLicence, round.cases[1].newLicence};
    numbers.removeDuplicates();  // both clerks on one case share its new number
    int alive = 0;
    for (const QString& number : numbers)
      if (!number.isEmpty()) alive += data.count(schema::kRegisterTable, QStringLiteral("许可证号 = ?"), {number});
    EXPECT_EQ(alive, endsRight(won.work) ? 0 : 1);
  }

  ASSERT_TRUE(maps.reopen());
  const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
  EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
  EXPECT_TRUE(recovered.settled.isEmpty()) << recovered.settled.join(u',').toStdString();
  expectStoresAgree(data, maps);
}

INSTANTIATE_TEST_SUITE_P(Engines, SameRightTest, bothEngines(), engineParamName);

// Waits until the other clerk has come as far: each leaves a file of its own in the folder.
bool meetTheOtherClerk(const QString& folder, int clerk) {
  QFile mine(QDir(folder).filePath(QStringLiteral("clerk%1").arg(clerk)));
  if (!mine.open(QIODevice::WriteOnly)) return false;
  mine.close();
  const QString other = QDir(folder).filePath(QStringLiteral("clerk%1").arg(3 - clerk));
  const QDeadlineTimer deadline(60000);
  while (!QFile::exists(other)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(2);
  }
  return true;
}

// One clerk of the test above: completes its case, beginning the unit of work only when the other
// clerk has read its case and right too. Skipped unless started by that test.
TEST(SameRightChild, Complete) {
  const QStringList args = childValue(kSameRightChildVariable).split(u'\n');
  if (args.size() < 4) GTEST_SKIP() << "run by SameRightTest only";
  const std::optional<DeskCase> c = DeskCase::fromText(args[0]);
  ASSERT_TRUE(c);
  ChildStores stores;
  ASSERT_TRUE(stores.openJoined(args[1])) << stores.failure().toStdString();
  ScriptedMessages::Guard scripted;
  const int clerk = args[3].toInt();
  ClerkDesk desk(stores.conn, stores.context, clerk, stores.logPath(), testworld::kOfficeCode);
  bool waited = false;
  bool met = false;
  UnitOfWork::setFaultHook([&](FaultPoint point) {
    if (point == FaultPoint::Begin && !waited) {
      waited = true;
      met = meetTheOtherClerk(args[2], clerk);
    }
    return false;
  });
  const bool completed = desk.complete(*c);
  UnitOfWork::setFaultHook({});
  EXPECT_TRUE(met) << "the clerks never met";
  std::cout << kDoneTag.toStdString() << '\t' << (completed ? 1 : 0) << '\n';
  std::cout << kRefusedTag.toStdString() << '\t'
            << QStringList{desk.failure(), scripted.messages.texts().join(u' ')}.join(u' ').simplified().toStdString()
            << '\n';
}

}  // namespace
