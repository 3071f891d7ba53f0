// Two clerks of one office complete two cases of one right (a change and a cancellation, an extension
// and a revocation, ... or both the same case), one after the other and at one instant, each case opened
// while the right stood registered. A case that ends or renumbers the right (change, extension,
// cancellation, revocation) completes at most once per right: the other clerk is told that another clerk
// got there first and keeps nothing, and no ended right comes back under a change's number. A transfer's
// approval leaves the right as it stands, so a case of the right completed after it goes on; a transfer
// of a right ended or renumbered since its case was opened is refused. So of a transfer and a case that
// moves the right both complete only in the order transfer, then the other case: the other clerk's
// unit, just before its commit and under the register's write lock, must see the transfer completed
// (the reverse would be a transfer approved of a right already gone, the race). Two transfer cases of
// one right both complete in either order. The register, the map library and its attribute rows agree
// afterwards. On SQLite, on the PostgreSQL test server, and on an office set up on that server
// (register and map library there, the clerks logged in as roles of the clerks' group).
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
#include <QMap>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <iostream>

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const char* const kSameRightChildVariable = "MRR_SAME_RIGHT_CHILD";
const QString kDoneTag = QStringLiteral("same-right-done");
const QString kRefusedTag = QStringLiteral("same-right-said");
const QString kSawTag = QStringLiteral("same-right-saw");

const ClerkWork kKinds[] = {ClerkWork::Change, ClerkWork::Extension, ClerkWork::Transfer, ClerkWork::Cancellation,
                            ClerkWork::Revocation};

struct Pair {
  ClerkWork first;
  ClerkWork second;  // ignored when sameCase
  bool sameCase = false;
};

// Every ordered pair of two cases of the kinds, then each kind's one case completed twice (a revocation
// twice is two revocations of the licence, among the pairs already).
std::vector<Pair> orderedPairs() {
  std::vector<Pair> pairs;
  for (ClerkWork first : kKinds)
    for (ClerkWork second : kKinds) pairs.push_back({first, second});
  for (ClerkWork kind : kKinds)
    if (kind != ClerkWork::Revocation) pairs.push_back({kind, kind, true});
  return pairs;
}

// At one instant the order is chance: one pair of each two kinds, then the same cases.
std::vector<Pair> unorderedPairs() {
  std::vector<Pair> pairs;
  for (const Pair& pair : orderedPairs())
    if (pair.sameCase || int(pair.first) <= int(pair.second)) pairs.push_back(pair);
  return pairs;
}

// The work that ends or renumbers the right; a transfer's approval leaves it as it stands.
bool movesRight(ClerkWork work) {
  return work != ClerkWork::Transfer;
}

bool endsRight(ClerkWork work) {
  return work == ClerkWork::Cancellation || work == ClerkWork::Revocation;
}

QString pairName(const Pair& pair) {
  return workName(pair.first) + u'+' + (pair.sameCase ? QStringLiteral("same") : workName(pair.second));
}

struct Round {
  Pair pair;
  DeskCase right;
  std::array<DeskCase, 2> cases;
};

// Registers a right for each pair and opens both cases on it.
std::vector<Round> prepareRounds(ClerkDesk& desk, const std::vector<Pair>& pairs) {
  std::vector<Round> rounds;
  for (const Pair& pair : pairs) {
    const std::optional<DeskCase> right = desk.registerRight();
    EXPECT_TRUE(right) << desk.failure().toStdString();
    if (!right) return {};
    const std::optional<DeskCase> first = desk.prepareOn(pair.first, *right);
    const std::optional<DeskCase> second = pair.sameCase ? first : desk.prepareOn(pair.second, *right);
    EXPECT_TRUE(first && second) << desk.failure().toStdString();
    if (!first || !second) return {};
    rounds.push_back({pair, *right, {*first, *second}});
  }
  return rounds;
}

struct ClerkOutcome {
  bool completed = false;
  QString said;  // the failure and the messages shown
  // A case that moved the right beside a transfer: whether its unit saw the transfer completed just
  // before its commit, under the register's write lock. nullopt: not looked (no commit, or no transfer).
  std::optional<bool> sawTransferDone;
};

// Of the round's cases, the transfer beside a case that moves the right (index into Round::cases), if any.
std::optional<size_t> transferBesideMover(const Round& round) {
  if (round.pair.sameCase || movesRight(round.pair.first) == movesRight(round.pair.second)) return std::nullopt;
  return movesRight(round.pair.first) ? 1 : 0;
}

// The order in which the round's transfer and the case that moved the right committed, as the mover
// saw it before its commit: a transfer refused was not completed then; when both completed only
// "transfer, then the other" is allowed. True when the round took a forbidden order.
bool transferOutOfOrder(const Round& round, const std::array<ClerkOutcome, 2>& outcome) {
  const std::optional<size_t> transfer = transferBesideMover(round);
  if (!transfer || !outcome[1 - *transfer].completed) return false;
  const ClerkOutcome& mover = outcome[1 - *transfer];
  EXPECT_TRUE(mover.sawTransferDone.has_value()) << "the clerk that moved the right did not look at the transfer";
  if (!outcome[*transfer].completed) {
    EXPECT_EQ(mover.sawTransferDone, false) << "a transfer seen completed was reported refused";
    return false;
  }
  return mover.sawTransferDone != true;
}

// What a round left: the one case that moved the right (or none), every refused clerk told that another
// got there first with its case as it was, and the right alive under one number or under none.
void expectRoundOutcome(NewRegDatabase& data, ClerkDesk& desk, const Round& round,
                        const std::array<ClerkOutcome, 2>& outcomes) {
  const std::optional<DeskCase> mover = [&]() -> std::optional<DeskCase> {
    std::optional<DeskCase> found;
    for (size_t i = 0; i < 2; ++i)
      if (outcomes[i].completed && movesRight(round.cases[i].work)) {
        EXPECT_FALSE(found) << "the right was moved twice";
        found = round.cases[i];
      }
    return found;
  }();
  for (size_t i = 0; i < 2; ++i) {
    const DeskCase& c = round.cases[i];
    if (outcomes[i].completed) {
      if (c.work != ClerkWork::Revocation) {
        EXPECT_EQ(desk.isDone(c), true) << workName(c.work).toStdString();
      }
      continue;
    }
    EXPECT_TRUE(outcomes[i].said.contains(caserecheck::takenMeanwhileText())) << outcomes[i].said.toStdString();
    const bool doneByTheOther = round.pair.sameCase && outcomes[1 - i].completed;
    if (c.work != ClerkWork::Revocation && !doneByTheOther) {
      EXPECT_EQ(desk.isDone(c), false);
    }
  }
  QStringList numbers{round.right.licence, round.cases[0].newLicence, round.cases[1].newLicence};
  numbers.removeDuplicates();  // both clerks on one case share its new number
  int alive = 0;
  for (const QString& number : numbers)
    if (!number.isEmpty()) alive += data.count(schema::kRegisterTable, QStringLiteral("许可证号 = ?"), {number});
  EXPECT_EQ(alive, mover && endsRight(mover->work) ? 0 : 1);
  const QString living = mover && !endsRight(mover->work) ? mover->newLicence : round.right.licence;
  if (!mover || !endsRight(mover->work)) {
    EXPECT_EQ(data.count(schema::kRegisterTable, QStringLiteral("许可证号 = ?"), {living}), 1);
  }
}

void expectMapSettled(NewRegDatabase& data, NewRegMap& maps) {
  ASSERT_TRUE(maps.reopen());
  const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
  EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
  EXPECT_TRUE(recovered.settled.isEmpty()) << recovered.settled.join(u',').toStdString();
  expectStoresAgree(data, maps);
}

class SameRightTest : public RegisterMapTest {};

TEST_P(SameRightTest, OfTwoCasesOfOneRightCompletedOneAfterTheOtherOnlyTheFirstMovesIt) {
  ClerkDesk first(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                  testworld::kOfficeCode);
  ClerkDesk second(data.conn(), maps.context, 2, data.folder().filePath(QStringLiteral("VOR.LOG")),
                   testworld::kOfficeCode);
  const std::vector<Round> rounds = prepareRounds(first, orderedPairs());
  ASSERT_FALSE(rounds.empty());
  int twice = 0;
  for (const Round& round : rounds) {
    SCOPED_TRACE(pairName(round.pair).toStdString());
    std::array<ClerkOutcome, 2> outcomes;
    ClerkDesk* desks[2] = {&first, &second};
    for (size_t i = 0; i < 2; ++i) {
      ScriptedMessages::Guard clerkMessages;
      outcomes[i].completed = desks[i]->complete(round.cases[i]);
      outcomes[i].said = desks[i]->failure() + u' ' + clerkMessages.messages.texts().join(u' ');
    }
    ASSERT_TRUE(outcomes[0].completed) << outcomes[0].said.toStdString();
    const bool secondMayComplete = !movesRight(round.pair.first) && !round.pair.sameCase;
    EXPECT_EQ(outcomes[1].completed, secondMayComplete) << outcomes[1].said.toStdString();
    twice += outcomes[1].completed && movesRight(round.cases[1].work) && movesRight(round.cases[0].work);
    expectRoundOutcome(data, first, round, outcomes);
  }
  std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << " one after the other: " << rounds.size()
            << " ordered pairs, rights moved twice " << twice << '\n';
  expectMapSettled(data, maps);
}

// Two clerks, each a process of its own, complete the two cases of each round at one instant: both
// read the case and the right, and neither begins to write before the other has read too. The rounds
// run once each; MRR_SAME_RIGHT_ROUNDS repeats them (scripts/clerks.sh).
TEST_P(SameRightTest, OfTwoCasesOfOneRightCompletedAtOneInstantAtMostOneMovesIt) {
  ClerkDesk desk(data.conn(), maps.context, 1, data.folder().filePath(QStringLiteral("VOR.LOG")),
                 testworld::kOfficeCode);
  std::vector<Pair> pairs;
  const int repeat = std::max(1, qEnvironmentVariableIntValue("MRR_SAME_RIGHT_ROUNDS"));
  for (int i = 0; i < repeat; ++i)
    for (const Pair& pair : unorderedPairs()) pairs.push_back(pair);
  const std::vector<Round> rounds = prepareRounds(desk, pairs);
  ASSERT_FALSE(rounds.empty());
  maps.close();
  data.addClerks(2);

  QTemporaryDir barrier;
  ASSERT_TRUE(barrier.isValid());
  QStringList values;
  for (int clerk = 0; clerk < 2; ++clerk) {
    QStringList lines{data.joinText(), barrier.path(), QString::number(clerk + 1)};
    for (const Round& round : rounds)
      lines << round.cases[size_t(clerk)].toText() + u'\t' + round.cases[size_t(1 - clerk)].toText();
    values << lines.join(u'\n');
  }
  const std::vector<ChildRun> runs = runChildTests(QStringLiteral("SameRightChild.Complete"), kSameRightChildVariable,
                                                   values, 120000 + 2000 * int(rounds.size()));
  ASSERT_EQ(runs.size(), 2U);
  std::vector<std::array<ClerkOutcome, 2>> outcomes(rounds.size());
  for (size_t clerk = 0; clerk < 2; ++clerk) {
    ASSERT_TRUE(runs[clerk].finished && runs[clerk].exitCode == 0) << runs[clerk].output.toStdString();
    for (const QString& line : QString::fromUtf8(runs[clerk].output).split(u'\n')) {
      const QStringList parts = line.trimmed().split(u'\t');
      const size_t round = size_t(parts.value(1).toInt());
      if (parts.size() < 3 || round >= rounds.size()) continue;
      if (parts[0] == kDoneTag) outcomes[round][clerk].completed = parts[2] == QLatin1String("1");
      if (parts[0] == kRefusedTag) outcomes[round][clerk].said += parts.mid(2).join(u' ');
      if (parts[0] == kSawTag) outcomes[round][clerk].sawTransferDone = parts[2] == QLatin1String("1");
    }
  }
  // Per pair: rounds, rights moved twice (two movers, or a transfer approved after its right moved),
  // rounds where both of a transfer and a mover completed (transfer first).
  QMap<QString, std::array<int, 3>> figures;
  for (size_t r = 0; r < rounds.size(); ++r) {
    const Round& round = rounds[r];
    const std::array<ClerkOutcome, 2>& outcome = outcomes[r];
    const QString name = pairName(round.pair);
    SCOPED_TRACE(QStringLiteral("%1, round %2").arg(name).arg(r).toStdString());
    // A case that moves the right completes when it meets only a transfer, whose approval leaves the
    // right as it stands; of one case, or of two that move the right, exactly one completes.
    const bool twoMovers = movesRight(round.pair.first) && movesRight(round.pair.second);
    if (round.pair.sameCase || twoMovers) {
      EXPECT_NE(outcome[0].completed, outcome[1].completed)
          << outcome[0].said.toStdString() << " | " << outcome[1].said.toStdString();
    }
    for (size_t i = 0; i < 2; ++i) {
      if (movesRight(round.cases[i].work) && !movesRight(round.cases[1 - i].work) && !round.pair.sameCase) {
        EXPECT_TRUE(outcome[i].completed) << outcome[i].said.toStdString();
      }
    }
    const bool outOfOrder = transferOutOfOrder(round, outcome);
    EXPECT_FALSE(outOfOrder) << "a transfer was approved of a right another clerk had already moved";
    std::array<int, 3>& figure = figures[name];
    ++figure[0];
    figure[1] += (outcome[0].completed && outcome[1].completed && twoMovers) || outOfOrder;
    figure[2] += transferBesideMover(round) && outcome[0].completed && outcome[1].completed && !outOfOrder;
    expectRoundOutcome(data, desk, round, outcome);
  }
  for (auto it = figures.cbegin(); it != figures.cend(); ++it)
    std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << " at one instant " << it.key().toStdString()
              << ": " << it.value()[0] << " pairs, right moved twice " << it.value()[1]
              << ", both completed (transfer first) " << it.value()[2] << '\n';
  expectMapSettled(data, maps);
}

INSTANTIATE_TEST_SUITE_P(Engines, SameRightTest, officeEngines(), engineParamName);

// Waits until the other clerk has come as far: each leaves a file of its own in the folder.
bool meetTheOtherClerk(const QString& folder, int clerk) {
  if (!QDir().mkpath(folder)) return false;
  QFile mine(QDir(folder).filePath(QStringLiteral("clerk%1").arg(clerk)));
  if (!mine.open(QIODevice::WriteOnly)) return false;
  mine.close();
  const QString other = QDir(folder).filePath(QStringLiteral("clerk%1").arg(3 - clerk));
  const QDeadlineTimer deadline(60000);
  while (!QFile::exists(other)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(1);
  }
  return true;
}

// Whether the transfer case is completed, as the given connection reads it now; nullopt when unread.
std::optional<bool> transferCompleted(db::Connection& conn, const DeskCase& transfer) {
  const db::ReadResult<caserecheck::ProjectTypeRead> read =
      caserecheck::readProjectType(conn, schema::kTransferTable, transfer.serial, false);
  if (!read.ok()) return std::nullopt;
  return read->found && caserecheck::isCompleted(*read);
}

// One clerk of the test above: completes its case of each round, beginning the unit of work only when
// the other clerk has read its case and right too (a transfer, which writes its own row without a unit,
// starts when the other clerk is ready). A case that moves the right beside the other clerk's transfer
// looks, in its unit just before the register's commit, whether the transfer is completed already (the
// order the two took). Skipped unless started by that test.
TEST(SameRightChild, Complete) {
  const QStringList args = childValue(kSameRightChildVariable).split(u'\n');
  if (args.size() < 4) GTEST_SKIP() << "run by SameRightTest only";
  const int clerk = args[2].toInt();
  ChildStores stores;
  ASSERT_TRUE(stores.openJoined(args[0], clerk)) << stores.failure().toStdString();
  ClerkDesk desk(stores.conn(), stores.context(), clerk, stores.logPath(), testworld::kOfficeCode);
  for (int round = 0; round + 3 < args.size(); ++round) {
    const QStringList texts = args[round + 3].split(u'\t');
    const std::optional<DeskCase> c = DeskCase::fromText(texts.value(0));
    const std::optional<DeskCase> other = DeskCase::fromText(texts.value(1));
    ASSERT_TRUE(c && other);
    const bool looks = movesRight(c->work) && other->work == ClerkWork::Transfer;
    std::optional<bool> saw;
    const QString meeting = QDir(args[1]).filePath(QString::number(round));
    ScriptedMessages::Guard scripted;
    bool waited = c->work == ClerkWork::Transfer;
    bool met = waited && meetTheOtherClerk(meeting, clerk);
    UnitOfWork::setFaultHook(stores.library(), [&](FaultPoint point) {
      if (point == FaultPoint::Begin && !waited) {
        waited = true;
        met = meetTheOtherClerk(meeting, clerk);
      }
      if (point == FaultPoint::BeforeRegisterCommit && looks) saw = transferCompleted(stores.conn(), *other);
      return false;
    });
    const bool completed = desk.complete(*c);
    UnitOfWork::setFaultHook(stores.library(), {});
    // Refused before its unit began: it still lets the other clerk pass its meeting point.
    if (!waited) met = meetTheOtherClerk(meeting, clerk);
    EXPECT_TRUE(met) << "the clerks never met in round " << round;
    std::cout << kDoneTag.toStdString() << '\t' << round << '\t' << (completed ? 1 : 0) << '\n';
    std::cout << kRefusedTag.toStdString() << '\t' << round << '\t'
              << QStringList{desk.failure(), scripted.messages.texts().join(u' ')}.join(u' ').simplified().toStdString()
              << '\n';
    if (saw) std::cout << kSawTag.toStdString() << '\t' << round << '\t' << (*saw ? 1 : 0) << '\n';
  }
}

}  // namespace
