// Eight clerks, each a process of its own, work at once on one register and one map library: each
// goes round every kind of work (the completions of the case screens, the revocation of a licence and
// the import of a registration layer), preparing each case as the screens save it. No write of any
// of them may fail, and afterwards the register, the map library and its attribute rows agree. On
// SQLite and on the PostgreSQL test server (the map library is always a GeoPackage file).
//
// The run lasts a few seconds; MRR_CLERKS_SECONDS sets another length (scripts/clerks.sh runs a
// minute on both engines and prints the figures).
#include "support/ChildTests.h"
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"
#include "tests/veltrane/shell/StoresAgree.h"

#include "common/core/text/TextFile.h"
#include "veltrane/coords/CaseFigures.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <iostream>
#include <map>

namespace {

constexpr int kClerks = 8;
constexpr int kDefaultSeconds = 3;
const char* const kClerkChildVariable = "MRR_CLERK_CHILD";
const QString kResultTag = QStringLiteral("clerk-result");
const QString kFailureTag = QStringLiteral("clerk-failure");

int runSeconds() {
  const int seconds = qEnvironmentVariableIntValue("MRR_CLERKS_SECONDS");
  return seconds > 0 ? seconds : kDefaultSeconds;
}

struct Tally {
  int attempts = 0;
  int failures = 0;
};

// Attempts and failures by kind of work and step ("prepare" or "complete").
using Tallies = std::map<std::pair<QString, QString>, Tally>;

void addResults(const QByteArray& output, Tallies& tallies, QStringList& failures) {
  for (const QString& line : QString::fromUtf8(output).split(u'\n')) {
    const QStringList parts = line.trimmed().split(u'\t');
    if (parts.value(0) == kResultTag && parts.size() == 5) {
      Tally& tally = tallies[{parts[1], parts[2]}];
      tally.attempts += parts[3].toInt();
      tally.failures += parts[4].toInt();
    } else if (parts.value(0) == kFailureTag) {
      failures << parts.mid(1).join(u' ');
    }
  }
}

class ParallelClerksTest : public ::testing::TestWithParam<TestEngine> {};

TEST_P(ParallelClerksTest, EightClerksWorkingAtOnceNeverFailAndLeaveTheStoresAgreeing) {
  NewRegDatabase data{GetParam()};
  if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
  NewRegMap maps{data};
  ASSERT_TRUE(maps.isOpen());
  maps.close();

  QStringList values;
  for (int clerk = 1; clerk <= kClerks; ++clerk)
    values << QStringList{QString::number(clerk), data.joinText(), QString::number(runSeconds())}.join(u'|');
  const std::vector<ChildRun> runs = runChildTests(QStringLiteral("ParallelClerkChild.Work"), kClerkChildVariable,
                                                   values, (runSeconds() + 300) * 1000);

  Tallies tallies;
  QStringList failures;
  for (const ChildRun& run : runs) {
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    addResults(run.output, tallies, failures);
  }
  int attempts = 0;
  int failed = 0;
  int completed = 0;
  for (const auto& [key, tally] : tallies) {
    std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << ' ' << key.first.toStdString() << ' '
              << key.second.toStdString() << ": " << tally.failures << " failed of " << tally.attempts << '\n';
    attempts += tally.attempts;
    failed += tally.failures;
    if (key.second == QLatin1String("complete")) completed += tally.attempts - tally.failures;
  }
  std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << " all: " << failed << " failed of "
            << attempts << " in " << runSeconds() << " s\n";
  EXPECT_EQ(failed, 0) << failures.mid(0, 20).join(u'\n').toStdString();
  EXPECT_GT(completed, 0);

  ASSERT_TRUE(maps.reopen());
  const RecoveryResult recovered = recoverUnfinishedWork(maps.context);
  EXPECT_TRUE(recovered.failure.isEmpty()) << recovered.failure.toStdString();
  EXPECT_TRUE(recovered.settled.isEmpty()) << recovered.settled.join(u',').toStdString();
  expectStoresAgree(data, maps);
  // Every completion that logs wrote its line, whole, into the one operation log.
  int logged = 0;
  for (const char* work : {"new", "change", "extension", "cancellation", "delineation"}) {
    const Tally& tally = tallies[{QString::fromLatin1(work), QStringLiteral("complete")}];
    logged += tally.attempts - tally.failures;
  }
  const QStringList lines = TextFile::readLines(data.folder().filePath(QStringLiteral("VOR.LOG"))).lines;
  EXPECT_EQ(lines.filter(QStringLiteral("号台")).size(), logged);
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("【\\d+号台\\d+号矿】\\S+办理完成!$"))).size(), logged);
}

INSTANTIATE_TEST_SUITE_P(Engines, ParallelClerksTest, bothEngines(), engineParamName);

// One clerk of the test above: goes round every kind of work until its time is up, then prints its
// figures. Skipped unless started by that test.
TEST(ParallelClerkChild, Work) {
  const QStringList args = childValue(kClerkChildVariable).split(u'|');
  if (args.size() < 5) GTEST_SKIP() << "run by ParallelClerksTest only";
  ChildStores stores;
  ASSERT_TRUE(stores.open(args[1], args[2], args[3])) << stores.failure().toStdString();
  ScriptedMessages::Guard scripted;
  ClerkDesk desk(stores.conn, stores.context, args[0].toInt(), args[2] + QStringLiteral("/VOR.LOG"));
  Tallies tallies;
  const auto note = [&](ClerkWork work, const char* step, bool ok) {
    Tally& tally = tallies[{workName(work), QString::fromLatin1(step)}];
    ++tally.attempts;
    if (ok) return;
    ++tally.failures;
    std::cout << kFailureTag.toStdString() << '\t' << workName(work).toStdString() << '\t' << step << '\t'
              << QStringList{desk.failure(), scripted.messages.texts().join(u' '), stores.library.lastErrorMessage()}
                     .join(u' ')
                     .simplified()
                     .toStdString()
              << '\n';
  };
  const QDeadlineTimer deadline(args[4].toInt() * 1000);
  while (!deadline.hasExpired()) {
    for (ClerkWork work : allClerkWork()) {
      scripted.messages.shown.clear();
      const std::optional<DeskCase> prepared = desk.prepare(work);
      note(work, "prepare", prepared.has_value());
      if (prepared) note(work, "complete", desk.complete(*prepared));
    }
  }
  for (const auto& [key, tally] : tallies)
    std::cout << kResultTag.toStdString() << '\t' << key.first.toStdString() << '\t' << key.second.toStdString() << '\t'
              << tally.attempts << '\t' << tally.failures << '\n';
}

}  // namespace
