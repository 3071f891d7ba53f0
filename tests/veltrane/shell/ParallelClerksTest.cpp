// Clerks of one office, each a process of its own, work at once on one register and one map library
// under one authority code, as an office does: each goes round every kind of work (the completions
// of the case screens, the revocation of a licence and the import of a registration layer),
// preparing each case as the screens save it, and so takes licence numbers of one series at the same
// moment as the others. No write of any of them may fail (no number refused because another clerk
// took it), no number is given twice (a licence number, nor a 申请序号 of the register after its
// right was archived), no right is completed twice, and afterwards the register, the
// map library and its attribute rows agree (every registered right has its figure and every figure
// its right, no attribute row without its figure nor figure without its row). A second run gives each
// clerk an authority of its own. On SQLite and on the PostgreSQL test server with the map library a
// GeoPackage file, and on an office set up on that server as the README says (register and map
// library in one database, each clerk logged in by the program's login as a role of the clerks' group).
//
// The run lasts a few seconds with eight clerks; MRR_CLERKS_SECONDS and MRR_CLERKS set other figures
// (scripts/clerks.sh runs longer on every set-up and prints the figures).
//
// A run with a server restart (the test server and the office on it): the clerks work, the server
// stops for a while (MRR_CLERKS_OUTAGE seconds, 2 by default) and starts again, and the clerks work on
// in the same sessions; every attempt begun after the server is back must succeed. It stops the shared
// test server, so ctest runs it alone (suites named *ServerRestart*).
#include "support/ChildTests.h"
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"
#include "tests/veltrane/shell/StoresAgree.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "forms/cases/CaseRecheck.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/shell/PendingLayer.h"

#include "support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <map>
#include <thread>

namespace {

constexpr int kDefaultClerks = 8;
constexpr int kDefaultSeconds = 3;
const char* const kClerkChildVariable = "MRR_CLERK_CHILD";
const QString kResultTag = QStringLiteral("clerk-result");
const QString kFailureTag = QStringLiteral("clerk-failure");
const QString kRefusalTag = QStringLiteral("clerk-refusals");

int runSeconds() {
  const int seconds = qEnvironmentVariableIntValue("MRR_CLERKS_SECONDS");
  return seconds > 0 ? seconds : kDefaultSeconds;
}

int clerkCount() {
  const int clerks = qEnvironmentVariableIntValue("MRR_CLERKS");
  return clerks > 0 && clerks < 100 ? clerks : kDefaultClerks;
}

int outageSeconds() {
  const int seconds = qEnvironmentVariableIntValue("MRR_CLERKS_OUTAGE");
  return seconds > 0 ? seconds : 2;
}

// The marks a run with a server restart leaves in its folder, which tell each clerk in which phase
// an attempt begins, and when to stop.
const QString kServerDown = QStringLiteral("server-down");
const QString kServerBack = QStringLiteral("server-back");
const QString kRunOver = QStringLiteral("run-over");
const QString kBefore = QStringLiteral("before");
const QString kDuring = QStringLiteral("during");
const QString kAfter = QStringLiteral("after");

bool marked(const QString& folder, const QString& mark) {
  return !folder.isEmpty() && QFile::exists(QDir(folder).filePath(mark));
}

void mark(const QString& folder, const QString& mark) {
  QFile file(QDir(folder).filePath(mark));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
}

// A clerk at work: its stores are open. The server stops only once every clerk has marked it, so
// that on a loaded machine no clerk starts during the outage.
QString readyMark(const QString& clerk) {
  return QStringLiteral("ready-") + clerk;
}

bool everyClerkReady(const QString& folder, const QDeadlineTimer& deadline) {
  const auto ready = [&] {
    return QDir(folder).entryList({readyMark(QStringLiteral("*"))}, QDir::Files).size() >= clerkCount();
  };
  while (!ready() && !deadline.hasExpired()) QThread::msleep(100);
  return ready();
}

// The phase of the restart in which an attempt begins; empty in a run without one.
QString restartPhase(const QString& folder) {
  if (folder.isEmpty()) return {};
  if (marked(folder, kServerBack)) return kAfter;
  return marked(folder, kServerDown) ? kDuring : kBefore;
}

struct Tally {
  int attempts = 0;
  int failures = 0;
};

// Attempts and failures by kind of work and step ("prepare" or "complete").
using Tallies = std::map<std::pair<QString, QString>, Tally>;

struct OfficeFigures {
  Tallies tallies;
  QStringList failures;
  std::map<QString, int> refusals;  // failures by cause (refusalCause)
};

const QString kNumberTaken = QStringLiteral("another clerk's number");
const QString kRightTaken = QStringLiteral("another clerk first");
const QString kOtherCause = QStringLiteral("other");

// Why a clerk's work failed, from what it was told.
QString refusalCause(const QString& said) {
  if (said.contains(QStringLiteral("该许可证号在系统"))) return kNumberTaken;
  if (said.contains(caserecheck::takenMeanwhileText())) return kRightTaken;
  return kOtherCause;
}

void addResults(const QByteArray& output, OfficeFigures& figures) {
  for (const QString& line : QString::fromUtf8(output).split(u'\n')) {
    const QStringList parts = line.trimmed().split(u'\t');
    if (parts.value(0) == kResultTag && parts.size() == 5) {
      Tally& tally = figures.tallies[{parts[1], parts[2]}];
      tally.attempts += parts[3].toInt();
      tally.failures += parts[4].toInt();
    } else if (parts.value(0) == kFailureTag) {
      figures.failures << parts.mid(1).join(u' ');
    } else if (parts.value(0) == kRefusalTag && parts.size() == 3) {
      figures.refusals[parts[1]] += parts[2].toInt();
    }
  }
}

QStringList column(db::Connection& conn, const QString& sql) {
  QStringList values;
  for (const db::Record& row : readRows(conn.query(sql))) values << row.text(0);
  return values;
}

// Licence numbers given twice: the authority, year and serial of every number given, where it was
// given (a new registration's in the register, or in the archive once its right has moved on; a
// change's and an extension's in their case rows), met more than once.
int duplicateNumbers(db::Connection& conn) {
  QStringList given;
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable})
    for (const QString& number : column(conn, QStringLiteral("select 许可证号 from %1").arg(table)))
      if (number.size() == 13 && (number.at(8) == u'1' || number.at(8) == u'4')) given << number;
  for (const QString& table : {schema::kChangeTable, schema::kExtensionTable})
    given << column(conn, QStringLiteral("select 许可证号 from %1 where 许可证号 is not null").arg(table));
  QHash<QString, int> seen;
  int twice = 0;
  for (const QString& number : given)
    if (++seen[number.left(8) + number.right(4)] == 2) ++twice;
  return twice;
}

// 申请序号 of the register that name two cases: every registered, pending or archived row keeps the
// number it was given (an archived right its own, a right rewritten by a completion a new one), so a
// number met on two rows of the register and its archive was given twice.
int serialsGivenTwice(db::Connection& conn) {
  QHash<QString, int> seen;
  int twice = 0;
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable})
    for (const QString& serial : column(conn, QStringLiteral("select 申请序号 from %1").arg(table)))
      if (++seen[serial] == 2) ++twice;
  return twice;
}

// Rights that more than one completed change, extension or cancellation acted on.
int rightsCompletedTwice(db::Connection& conn) {
  QHash<QString, int> completed;
  int twice = 0;
  for (const QString& table : {schema::kChangeTable, schema::kExtensionTable, schema::kCancellationTable})
    for (const QString& licence :
         column(conn, QStringLiteral("select 原许可证号 from %1 where 项目类型 > 1000").arg(table)))
      if (++completed[licence] == 2) ++twice;
  return twice;
}

// Every clerk at work until the time is up (or the restart's folder says the run is over), each in a
// process of its own; their figures added up.
OfficeFigures runClerks(NewRegDatabase& data, bool oneAuthority, int seconds, const QString& restartFolder = {}) {
  data.addClerks(clerkCount());
  QStringList values;
  for (int clerk = 1; clerk <= clerkCount(); ++clerk) {
    const QString code = oneAuthority ? testworld::kOfficeCode : ClerkDesk::ownAuthorityCode(clerk);
    values << QStringList{QString::number(clerk), data.joinText(), QString::number(seconds), code, restartFolder}.join(
        u'|');
  }
  const std::vector<ChildRun> runs =
      runChildTests(QStringLiteral("ParallelClerkChild.Work"), kClerkChildVariable, values, (seconds + 300) * 1000);
  OfficeFigures figures;
  for (const ChildRun& run : runs) {
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    addResults(run.output, figures);
  }
  return figures;
}

// After the clerks: nothing is left to settle, and the register, the map library and its attribute
// rows agree.
bool settleAndCheckStores(NewRegDatabase& data, NewRegMap& maps) {
  EXPECT_TRUE(maps.reopen());
  const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
  EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
  EXPECT_TRUE(recovered.settled.isEmpty()) << recovered.settled.join(u',').toStdString();
  const int faultsBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  expectStoresAgree(data, maps);
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == faultsBefore;
}

class ParallelClerksTest : public RegisterMapTest {
 protected:
  // One run of the office: every clerk under the office's code, or each under a code of its own.
  void runOffice(bool oneAuthority) {
    maps.close();

    OfficeFigures figures = runClerks(data, oneAuthority, runSeconds());
    const std::string engine =
        engineName(GetParam()).toStdString() + (oneAuthority ? " one authority" : " own authorities");
    int attempts = 0;
    int failed = 0;
    int completed = 0;
    for (const auto& [key, tally] : figures.tallies) {
      std::cout << "[ figures  ] " << engine << ' ' << key.first.toStdString() << ' ' << key.second.toStdString()
                << ": " << tally.failures << " failed of " << tally.attempts << '\n';
      attempts += tally.attempts;
      failed += tally.failures;
      if (key.second == QLatin1String("complete")) completed += tally.attempts - tally.failures;
    }
    const int duplicates = duplicateNumbers(data.conn());
    const int twice = rightsCompletedTwice(data.conn());
    const int serials = serialsGivenTwice(data.conn());
    std::cout << "[ figures  ] " << engine << " all: " << failed << " failed of " << attempts << " in " << runSeconds()
              << " s with " << clerkCount() << " clerks; rights completed twice: " << twice
              << "; numbers given twice: " << duplicates << "; case serials given twice: " << serials << '\n';
    for (const QString& cause : {kNumberTaken, kRightTaken, kOtherCause})
      std::cout << "[ figures  ] " << engine << " refused, " << cause.toStdString() << ": " << figures.refusals[cause]
                << '\n';
    EXPECT_EQ(failed, 0) << figures.failures.mid(0, 20).join(u'\n').toStdString();
    EXPECT_EQ(figures.refusals[kNumberTaken], 0);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(serials, 0);
    EXPECT_GT(completed, 0);

    const bool agree = settleAndCheckStores(data, maps);
    std::cout << "[ figures  ] " << engine << " stores agree: " << (agree ? "yes" : "no") << '\n';
    // Every completion that logs wrote its line, whole, into the one operation log.
    int logged = 0;
    for (const char* work : {"new", "change", "extension", "cancellation", "delineation"}) {
      const Tally& tally = figures.tallies[{QString::fromLatin1(work), QStringLiteral("complete")}];
      logged += tally.attempts - tally.failures;
    }
    const QStringList lines = TextFile::readLines(data.folder().filePath(QStringLiteral("VOR.LOG"))).lines;
    EXPECT_EQ(lines.filter(QStringLiteral("号台")).size(), logged);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("【\\d+号台\\d+号矿】\\S+办理完成!$"))).size(), logged);
  }
};

TEST_P(ParallelClerksTest, ClerksOfOneAuthorityNeverFailNorGiveANumberOrCompleteARightTwice) {
  runOffice(true);
}

TEST_P(ParallelClerksTest, ClerksOfSeveralAuthoritiesNeverFail) {
  runOffice(false);
}

INSTANTIATE_TEST_SUITE_P(Engines, ParallelClerksTest, officeEngines(), engineParamName);

// Attempts, completions and failures of a phase of the restart.
struct PhaseFigures {
  int attempts = 0;
  int failures = 0;
  int completed = 0;
};

std::map<QString, PhaseFigures> byPhase(const Tallies& tallies) {
  std::map<QString, PhaseFigures> phases;
  for (const auto& [key, tally] : tallies) {
    const QStringList step = key.second.split(u'@');
    PhaseFigures& phase = phases[step.value(1)];
    phase.attempts += tally.attempts;
    phase.failures += tally.failures;
    if (step.value(0) == QLatin1String("complete")) phase.completed += tally.attempts - tally.failures;
  }
  return phases;
}

class ClerksServerRestartTest : public ::testing::TestWithParam<TestEngine> {};

TEST_P(ClerksServerRestartTest, ClerksOfOneAuthorityWorkOnOnceTheServerIsBack) {
  if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
  NewRegDatabase data{GetParam()};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  maps.close();
  QTemporaryDir marks;
  ASSERT_TRUE(marks.isValid());

  constexpr int kLeadIn = 2;
  constexpr int kReadyWait = 120;
  bool restarted = false;
  std::thread outage([&] {
    if (!everyClerkReady(marks.path(), QDeadlineTimer(kReadyWait * 1000))) {
      mark(marks.path(), kRunOver);  // a clerk never started: the run ends unrestarted and fails
      return;
    }
    QThread::sleep(kLeadIn);
    mark(marks.path(), kServerDown);
    ServerOutage down;
    QThread::sleep(outageSeconds());
    restarted = down.stopped() && down.start();
    mark(marks.path(), kServerBack);
    QThread::sleep(runSeconds());
    mark(marks.path(), kRunOver);
  });
  // The clerks' time runs out long after the marks end the run: only a run that hangs meets it.
  const OfficeFigures figures =
      runClerks(data, true, kReadyWait + kLeadIn + outageSeconds() + runSeconds() + 120, marks.path());
  outage.join();
  ASSERT_TRUE(restarted);

  std::map<QString, PhaseFigures> phases = byPhase(figures.tallies);
  const int duplicates = duplicateNumbers(data.conn());
  const int twice = rightsCompletedTwice(data.conn());
  const int serials = serialsGivenTwice(data.conn());
  const std::string engine = engineName(GetParam()).toStdString();
  std::cout << "[ figures  ] " << engine << " server restart, " << clerkCount()
            << " clerks of one authority, server down " << outageSeconds() << " s:";
  for (const QString& phase : {kBefore, kDuring, kAfter})
    std::cout << ' ' << phase.toStdString() << ": " << phases[phase].completed << " completed, "
              << phases[phase].failures << " failed of " << phases[phase].attempts << " tried;";
  std::cout << " rights completed twice: " << twice << "; numbers given twice: " << duplicates
            << "; case serials given twice: " << serials << '\n';
  const PhaseFigures& after = phases[kAfter];
  EXPECT_EQ(after.failures, 0)
      << figures.failures.filter(QStringLiteral("@after")).mid(0, 20).join(u'\n').toStdString();
  EXPECT_GT(after.completed, 0);
  EXPECT_GT(phases[kDuring].failures, 0);  // the clerks did meet the outage
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(serials, 0);
  // What the program's next start does: the work the stop cut is drawn again from the register, and
  // the pending layer is made anew from it.
  ASSERT_TRUE(maps.reopen());
  const casecoords::RecoveryResult recovered = casecoords::recoverUnfinishedWork(maps.context);
  EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
  EXPECT_TRUE(veltrane::Map_CN_Database_SL(maps.context, testworld::kPendingTable).ok);
  const QStringList disagreements = storesDisagreements(data.conn(), maps.library, maps.mapDb);
  std::cout << "[ figures  ] " << engine << " server restart, settled at the next start: " << recovered.settled.size()
            << " cases; stores agree: " << (disagreements.isEmpty() ? "yes" : disagreements.join(u"; ").toStdString())
            << '\n';
  EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ClerksServerRestartTest,
                         ::testing::Values(TestEngine::PostgreSQL, TestEngine::Office), engineParamName);

// One clerk of the test above: goes round every kind of work until its time is up, then prints its
// figures. Skipped unless started by that test.
TEST(ParallelClerkChild, Work) {
  const QStringList args = childValue(kClerkChildVariable).split(u'|');
  if (args.size() < 6) GTEST_SKIP() << "run by ParallelClerksTest only";
  const QString restartFolder = args.value(6);
  ChildStores stores;
  ASSERT_TRUE(stores.open(args[1], args[2], args[3], args[0].toInt())) << stores.failure().toStdString();
  if (!restartFolder.isEmpty()) mark(restartFolder, readyMark(args[0]));
  ScriptedMessages::Guard scripted;
  ClerkDesk desk(stores.conn(), stores.context(), args[0].toInt(), args[2] + QStringLiteral("/VOR.LOG"), args.value(5));
  Tallies tallies;
  std::map<QString, int> refusals;
  std::map<QString, int> told;  // failure lines printed by step
  const auto note = [&](ClerkWork work, const QString& step, bool ok) {
    Tally& tally = tallies[{workName(work), step}];
    ++tally.attempts;
    if (ok) return;
    ++tally.failures;
    ++refusals[refusalCause(scripted.messages.texts().join(u' ') + desk.failure())];
    // While a server is down every attempt fails alike: a few lines of each step tell how.
    if (++told[step] > 20 && !restartFolder.isEmpty()) return;
    std::cout << kFailureTag.toStdString() << '\t' << workName(work).toStdString() << '\t' << step.toStdString() << '\t'
              << QStringList{desk.failure(), scripted.messages.texts().join(u' ')}.join(u' ').simplified().toStdString()
              << '\n';
  };
  const QDeadlineTimer deadline(args[4].toInt() * 1000);
  while (!deadline.hasExpired() && !marked(restartFolder, kRunOver)) {
    for (ClerkWork work : allClerkWork()) {
      scripted.messages.shown.clear();
      const QString phase = restartPhase(restartFolder);
      const QString suffix = phase.isEmpty() ? QString() : u'@' + phase;
      const std::optional<DeskCase> prepared = desk.prepare(work);
      note(work, QStringLiteral("prepare") + suffix, prepared.has_value());
      if (prepared) note(work, QStringLiteral("complete") + suffix, desk.complete(*prepared));
    }
  }
  for (const auto& [cause, count] : refusals)
    std::cout << kRefusalTag.toStdString() << '\t' << cause.toStdString() << '\t' << count << '\n';
  for (const auto& [key, tally] : tallies)
    std::cout << kResultTag.toStdString() << '\t' << key.first.toStdString() << '\t' << key.second.toStdString() << '\t'
              << tally.attempts << '\t' << tally.failures << '\n';
}

}  // namespace
