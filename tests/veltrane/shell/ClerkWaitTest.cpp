// Nobody waits on a person inside a transaction. A clerk whose completion another clerk's work has
// overtaken is told so only after its unit of work has closed: while the message waits, the clerk
// holds no transaction (the server shows its session idle) and no write lock of the map library, and
// another clerk completes a case meanwhile without waiting. Every kind of completion, on SQLite, on
// PostgreSQL with a file library, and on the office. The questions come before the unit opens; when
// what they rested on changes before the unit has its locks (another clerk's right comes to overlap
// the case, or draws the figure about to be replaced), the unit is given up and they are asked afresh.
// The test program's message service fails a test whose box shows under a lock (support/BoxUnderLock.h).
#include "tests/veltrane/shell/ChildStores.h"
#include "tests/veltrane/shell/ClerkDesk.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/SerialNumbers.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "mapengine/UnitOfWork.h"
#include "support/OfficeServer.h"
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "tests/support/TestConstants.h"
#include "tests/support/veltrane/NewRegFixture.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"
#include "veltrane/spatial/ProjectOverlap.h"

#include <QElapsedTimer>
#include <QThread>
#include <iostream>
#include <utility>

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const QString kOverlapping = QStringLiteral(
    "1,4,1,117.3030,39.5430,2,117.3130,39.5430,3,117.3130,39.5330,4,117.3030,39.5330,850,600,1号矿体,1,");

// What a clerk's session on the server is doing, as another connection sees it: its state and how many
// seconds its transaction has been open ("" outside one). Empty on a database file.
struct SessionState {
  QString state;
  QString secondsInTransaction;
};

class ServerProbe {
 public:
  explicit ServerProbe(db::Connection& clerk) {
    if (clerk.isFileDatabase() || !mServer.available()) return;
    mPid = readValue(clerk.scalar(QStringLiteral("select pg_backend_pid()"))).toLongLong();
  }
  /// An idle session told by the server to catch up with the catalogue's changes (other sessions'
  /// tables and roles made and dropped) does so in a short transaction of the server's own, its state
  /// staying idle: such a look is taken again.
  std::optional<SessionState> look() const {
    std::optional<SessionState> seen = lookOnce();
    for (int again = 0;
         again < 10 && seen && seen->state == QStringLiteral("idle") && !seen->secondsInTransaction.isEmpty();
         ++again) {
      QThread::msleep(20);
      seen = lookOnce();
    }
    return seen;
  }

 private:
  std::optional<SessionState> lookOnce() const {
    if (mPid == 0) return std::nullopt;
    const auto [ok, out] = mServer.sql(
        QStringLiteral("postgres"),
        QStringLiteral("select coalesce(state, '') || '|' || coalesce(round(extract(epoch from now() - xact_start)::"
                       "numeric, 1)::text, '') from pg_stat_activity where pid = %1")
            .arg(mPid));
    EXPECT_TRUE(ok) << out.toStdString();
    const QStringList parts = out.trimmed().split(u'|');
    return SessionState{parts.value(0), parts.value(1)};
  }

  OfficeServer mServer;
  qint64 mPid = 0;
};

class ClerkWaitTest : public RegisterMapTest {
 protected:
  void SetUp() override {
    RegisterMapTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    maps.close();
    data.addClerks(2);
    ASSERT_TRUE(firstStores.openJoined(data.joinText(), 1)) << firstStores.failure().toStdString();
    ASSERT_TRUE(otherStores.openJoined(data.joinText(), 2)) << otherStores.failure().toStdString();
  }

  // Runs work at the first unit of work the first clerk begins (before it takes any lock), once.
  void atFirstUnit(std::function<void()> work) {
    UnitOfWork::setFaultHook(firstStores.library(), [work = std::move(work), done = false](FaultPoint point) mutable {
      if (point == FaultPoint::Begin && !done) {
        done = true;
        work();
      }
      return false;
    });
  }
  void disarm() { UnitOfWork::setFaultHook(firstStores.library(), {}); }

  ChildStores firstStores;
  ChildStores otherStores;
};

// What the other clerk does to the first clerk's case or right: completes the same case, or ends the
// right by a cancellation of its own.
struct Overtaking {
  ClerkWork work;
  bool sameCase;       // the other clerk completes the very case (else it cancels the right)
  bool beforeTheUnit;  // the kind has no unit to wait for: the other clerk acts before it starts
};

TEST_P(ClerkWaitTest, AnOvertakenClerkHoldsNothingWhileItsMessageWaits) {
  ClerkDesk first(firstStores.conn(), firstStores.context(), 1, firstStores.logPath(), testworld::kOfficeCode);
  ClerkDesk other(otherStores.conn(), otherStores.context(), 2, otherStores.logPath(), testworld::kOfficeCode);
  const ServerProbe probe(firstStores.conn());
  const Overtaking kinds[] = {
      {ClerkWork::NewRegistration, true, false}, {ClerkWork::Change, false, false},
      {ClerkWork::Extension, false, false},      {ClerkWork::Transfer, false, true},
      {ClerkWork::Cancellation, false, false},   {ClerkWork::Delineation, true, false},
      {ClerkWork::Revocation, false, false},
  };
  for (const Overtaking& kind : kinds) {
    SCOPED_TRACE(workName(kind.work).toStdString());
    const std::optional<DeskCase> right = kind.sameCase ? std::nullopt : first.registerRight();
    ASSERT_TRUE(kind.sameCase || right) << first.failure().toStdString();
    const std::optional<DeskCase> mine = kind.sameCase ? first.prepare(kind.work) : first.prepareOn(kind.work, *right);
    ASSERT_TRUE(mine) << first.failure().toStdString();
    const std::optional<DeskCase> overtaking = kind.sameCase ? mine : other.prepareOn(ClerkWork::Cancellation, *right);
    ASSERT_TRUE(overtaking) << other.failure().toStdString();
    const std::optional<DeskCase> meanwhile = other.prepare(ClerkWork::NewRegistration);
    ASSERT_TRUE(meanwhile) << other.failure().toStdString();

    bool overtaken = false;
    const auto overtake = [&] { overtaken = other.complete(*overtaking); };
    if (kind.beforeTheUnit)
      overtake();
    else
      atFirstUnit(overtake);

    // While the first clerk's message is shown: its session, and the other clerk at work.
    std::optional<SessionState> session;
    std::optional<bool> completedMeanwhile;
    qint64 meanwhileMs = 0;
    scripted.messages.whileShown = [&](const ui::Message&) {
      if (completedMeanwhile) return;
      completedMeanwhile = false;
      session = probe.look();
      QElapsedTimer waited;
      waited.start();
      completedMeanwhile = other.complete(*meanwhile);
      meanwhileMs = waited.elapsed();
    };
    scripted.messages.shown.clear();
    const bool completed = first.complete(*mine);
    disarm();
    // The screens of a transfer and a revocation tell the refusal the completion hands back.
    if (!completed && scripted.messages.shown.isEmpty()) ui::warning(nullptr, first.failure());
    scripted.messages.whileShown = {};

    EXPECT_TRUE(overtaken) << other.failure().toStdString();
    EXPECT_FALSE(completed);
    const QString said = first.failure() + u' ' + scripted.messages.texts().join(u' ');
    EXPECT_TRUE(said.contains(caserecheck::takenMeanwhileText())) << said.toStdString();
    ASSERT_TRUE(completedMeanwhile);
    EXPECT_TRUE(*completedMeanwhile) << other.failure().toStdString();
    if (session) {
      EXPECT_EQ(session->state, QStringLiteral("idle"));
      EXPECT_EQ(session->secondsInTransaction, QString());
    }
    std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << ' ' << workName(kind.work).toStdString()
              << " overtaken: while its message was shown the clerk's session was "
              << (session ? session->state.toStdString() : std::string("(a database file)"))
              << ", in a transaction for "
              << (session && !session->secondsInTransaction.isEmpty() ? session->secondsInTransaction.toStdString()
                                                                      : std::string("0"))
              << " s; the other clerk completed a case meanwhile in " << meanwhileMs << " ms\n";
  }
}

// The overlap check run on the clerk's register; made again inside the unit without writing 重叠信息.
class RegisterOverlap : public registration::SpatialChecks {
 public:
  RegisterOverlap(db::Connection& conn, db::Connection& mapDb) : mConn(conn), mMapDb(mapDb) {}
  forms::SpatialVerdict checkDistrict(const QString&, qint32) override { return {}; }
  forms::SpatialVerdict checkOverlap(const QString& table, qint32 sqxh) override { return check(&mMapDb, table, sqxh); }
  forms::SpatialVerdict recheckOverlap(const QString& table, qint32 sqxh) override {
    return check(nullptr, table, sqxh);
  }

 private:
  forms::SpatialVerdict check(db::Connection* mapDb, const QString& table, qint32 sqxh) {
    spatial::OverlapState state;
    coords::CurrentProject project;
    return spatial::overlapVerdict(
        spatial::Check_Project_Overlap({&mConn, mapDb, nullptr}, state, project, table, sqxh));
  }
  db::Connection& mConn;
  db::Connection& mMapDb;
};

QVariantMap caseRow(int type, const QString& name, const QString& licence, const QString& coordinates) {
  return {{"项目类型", type},      {"矿山名称", name},        {"许可证号", licence},
          {"项目档案号", licence}, {"区域坐标", coordinates}, {"东经起", 117.5},
          {"东经止", 117.5194},    {"北纬起", 39.8917},       {"北纬止", 39.9067}};
}

qint32 insertCase(db::Connection& conn, const QString& table, const QVariantMap& row) {
  const db::SerialResult stored = db::insertRowWithNewSerial(conn, table, row.keys(), row.values());
  EXPECT_TRUE(stored.ok) << stored.error.message.toStdString();
  return stored.serial;
}

TEST_P(ClerkWaitTest, AnOverlapThatAppearsBeforeTheUnitHasItsLocksIsAskedAfresh) {
  db::Connection& conn = firstStores.conn();
  const qint32 serial =
      insertCase(conn, schema::kRegisterTable, caseRow(10, "金山金矿", "1100000510001", testworld::kRightBlock));
  const auto rows = conn.query(QStringLiteral("select * from 采矿申请登记 where 申请序号=?"), {serial});
  ASSERT_TRUE(rows.ok() && rows.rowCount() == 1);
  casestore::CaseDraft draft = storedDraft(rows.at(0));
  atFirstUnit([&] {
    insertCase(otherStores.conn(), schema::kRegisterTable, caseRow(1010, "银山银矿", "1100000510009", kOverlapping));
  });
  QStringList asked;
  const ui::Ask answer = [&](const ui::Message& message) {
    asked << message.text;
    return message.buttons == ui::MsgButtons::YesNo ? ui::MsgAnswer::No : ui::MsgAnswer::Ok;
  };
  RegisterOverlap checks(conn, firstStores.mapDb());
  registration::CompletionRun run{conn, &firstStores.context(), checks, firstStores.logPath(), answer};
  const forms::CompletionOutcome outcome =
      registration::completeNewRegistration(run, draft, serial, QStringLiteral("1100000510001"), "金山金矿");
  disarm();
  EXPECT_EQ(outcome.status, forms::CompletionStatus::Stopped);
  EXPECT_EQ(asked, (QStringList{registration::finishQuestion().text, registration::overlapQuestion().text}));
  EXPECT_EQ(
      readValue(conn.scalar(QStringLiteral("select 项目类型 from 采矿申请登记 where 申请序号=?"), {serial})).toInt(),
      10);
}

TEST_P(ClerkWaitTest, AFigureDrawnBeforeTheUnitHasItsLocksIsAskedAboutAfresh) {
  const qint32 serial = insertCase(firstStores.conn(), schema::kPlanningAreaTable,
                                   {{"区域名称", QStringLiteral("规划区")}, {"区域坐标", testworld::kRightBlock}});
  bool drawn = false;
  atFirstUnit([&] {
    drawn = casecoords::Write_ProjectMap(otherStores.context(), schema::kPlanningAreaTable, serial, {}).isStored();
  });
  QStringList asked;
  const ui::Ask answer = [&](const ui::Message& message) {
    asked << message.text;
    return ui::MsgAnswer::No;
  };
  const casecoords::ProjectMapResult written =
      casecoords::Write_ProjectMap(firstStores.context(), schema::kPlanningAreaTable, serial, answer);
  disarm();
  EXPECT_TRUE(drawn);
  EXPECT_EQ(written.status, casecoords::ProjectMapStatus::Declined);
  EXPECT_EQ(asked, QStringList{casecoords::figureOverwriteQuestion().text});
}

// Checks that let every case pass, having first let the other clerk do its work (once).
class OvertakingChecks : public registration::PassingSpatialChecks {
 public:
  explicit OvertakingChecks(std::function<void()> work) : mWork(std::move(work)) {}
  forms::SpatialVerdict checkDistrict(const QString& table, qint32 sqxh) override {
    if (mWork) std::exchange(mWork, {})();
    return PassingSpatialChecks::checkDistrict(table, sqxh);
  }

 private:
  std::function<void()> mWork;
};

// Another clerk completes the very change while this clerk's completion asks its questions (the unit not
// begun, its district check under way): the mine name and the new number are then the other's
// completed right's, but what this clerk is told is that another clerk handled the case meanwhile, not
// that the name is taken.
TEST_P(ClerkWaitTest, AClerkOvertakenWhileItIsAskedIsToldAnotherClerkHandledTheCase) {
  ClerkDesk first(firstStores.conn(), firstStores.context(), 1, firstStores.logPath(), testworld::kOfficeCode);
  ClerkDesk other(otherStores.conn(), otherStores.context(), 2, otherStores.logPath(), testworld::kOfficeCode);
  const std::optional<DeskCase> right = first.registerRight();
  ASSERT_TRUE(right) << first.failure().toStdString();
  const std::optional<DeskCase> mine = first.prepareOn(ClerkWork::Change, *right);
  ASSERT_TRUE(mine) << first.failure().toStdString();
  bool overtaken = false;
  OvertakingChecks checks([&] { overtaken = other.complete(*mine); });
  first.setSpatialChecks(&checks);
  ScriptedMessages::Guard scripted;
  EXPECT_FALSE(first.complete(*mine));
  first.setSpatialChecks(nullptr);
  EXPECT_TRUE(overtaken) << other.failure().toStdString();
  EXPECT_EQ(scripted.messages.texts(), QStringList{caserecheck::takenMeanwhileText()});
}

INSTANTIATE_TEST_SUITE_P(Engines, ClerkWaitTest, officeEngines(), engineParamName);

}  // namespace
