// The general completion runner: its steps in order, one unit of work over the register and the map
// library, the log line only after everything is stored, and nothing changed when a step stops it.
#include "forms/cases/CompletionRunner.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "support/Reads.h"
#include "tests/mapengine/MapTestSupport.h"
#include "tests/support/ScriptedMessages.h"

namespace {

using mapengine::CaseRef;
using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const QString kLayer = QStringLiteral("采矿申请登记");

// The point at which a run is made to fail. Most values make the hook of that name fail; MapClosed
// hands the runner a null library instead, and LibraryCommit lets every hook succeed and breaks
// the commit through the library's fault hook.
enum class Stop { None, Refuse, MapClosed, Prepare, Ask, Store, Figure, LibraryCommit };

class CompletionRunnerTest : public ::testing::Test {
 protected:
  // The register is a database of its own, while attributes reads the map library's attribute
  // database directly, so both stores can be checked apart from the runner. Case 7 starts in state
  // 0; only the store hook sets it to 1.
  void SetUp() override {
    ASSERT_TRUE(attributes.openFile(temp.library.attributeDatabasePath()).ok);
    ASSERT_TRUE(registerDb.createFile(temp.folder() + "/register.db").ok);
    ASSERT_TRUE(registerDb.execute("create table 案件 (申请序号 integer, 状态 integer)").ok);
    ASSERT_TRUE(registerDb.execute("insert into 案件 values (7, 0)").ok);
    logPath = temp.folder() + "/VOR.LOG";
    ASSERT_TRUE(files::OperationLog::CreateLogFile(logPath).ok());
  }

  // Hooks that record the steps run; `stop` makes one of them fail.
  forms::CompletionHooks hooks(Stop stop) {
    forms::CompletionHooks h;
    h.refuse = [this, stop](qint32) {
      steps << "refuse";
      return stop == Stop::Refuse ? forms::CompletionStatus::Refused : forms::CompletionStatus::Completed;
    };
    // The run starts with serial 0, and the 7 written here through the reference is what the later
    // hooks must receive: with any other serial the update in store would match no row.
    h.prepare = [this, stop](qint32& serial) {
      steps << "prepare";
      serial = 7;  // a case never saved gets its serial here
      return stop != Stop::Prepare;
    };
    h.ask = [this, stop](qint32) {
      steps << "ask";
      return stop != Stop::Ask;
    };
    // Each Changed uses up one of the changes, so changes = 1 gives Changed once and Same from
    // then on.
    h.recheck = [this](qint32) {
      steps << "recheck";
      if (changes > 0) {
        --changes;
        return forms::Recheck::Changed;
      }
      return forms::Recheck::Same;
    };
    h.store = [this, stop](qint32 serial) {
      steps << "store";
      if (stop == Stop::Store) ui::warning(nullptr, QStringLiteral("登记库拒绝"));  // told from inside the unit
      // The update is executed before stop is looked at, so under Stop::Store the row has really
      // been changed when the hook reports failure. State 0 afterwards therefore shows a rollback,
      // not a skipped write.
      return registerDb.execute("update 案件 set 状态=1 where 申请序号=?", {serial}).ok && stop != Stop::Store;
    };
    h.figure = [this, stop](qint32 serial) -> std::optional<QList<CaseRef>> {
      steps << "figure";
      UnitOfWork inner(temp.library);  // joins the runner's unit
      const qint64 oid = mapengine::test::addSquare(temp.library.layer(kLayer), 117.3, 39.5, 0.01);
      inner.insertRows(kLayer, {{oid, QString::number(serial)}});
      // The inner commit comes first in the condition, so under Stop::Figure the square and its
      // row are already written and committed to the joined unit. Finding no attribute row
      // afterwards shows that the outer unit took them back.
      if (!inner.commit().ok() || stop == Stop::Figure) return std::nullopt;
      return QList<CaseRef>{{kLayer, QString::number(serial)}};
    };
    h.undo = [this] { steps << "undo"; };
    h.settled = [this] { steps << "settled"; };
    h.reportUnitFailure = [this](qint32, const mapengine::WorkOutcome&) { steps << "report"; };
    h.logLine = [] { return QStringLiteral("【甲矿】新立登记办理完成!"); };
    // The fault hook belongs to the library and not to this run, so it stays set until it is
    // replaced; a test that runs several cases has to clear it in between.
    if (stop == Stop::LibraryCommit)
      UnitOfWork::setFaultHook(temp.library, [](FaultPoint point) { return point == FaultPoint::BeforeLibraryCommit; });
    return h;
  }
  // Runs the completion from serial 0 with a context whose Ask records each message and answers
  // with its default, so no test waits for a person.
  forms::CompletionOutcome run(Stop stop) {
    const forms::CompletionContext context{
        registerDb,
        stop == Stop::MapClosed ? nullptr : &temp.library,
        {},
        [](qint32 serial) { return QStringLiteral("申请序号%1办理完成").arg(serial); },
        logPath,
        [this](const ui::Message& message) {
          asked << message;
          return message.defaultAnswer;
        }};
    return forms::runCompletion(context, hooks(stop), 0);
  }
  int registerState() { return readValue(registerDb.scalar("select 状态 from 案件 where 申请序号=7")).toInt(); }
  qsizetype attributeRows() {
    return readRows(attributes.query(QStringLiteral("select OID from %1").arg(kLayer))).rowCount();
  }
  bool logged() { return TextFile::readLines(logPath).lines.join('\n').contains(QStringLiteral("甲矿")); }

  mapengine::test::TempLibrary temp;
  db::Connection attributes;
  db::Connection registerDb;
  QString logPath;
  QStringList steps;
  int changes = 0;           // how many rechecks find what the questions rested on changed
  QList<ui::Message> asked;  // what the run showed through its Ask
  ScriptedMessages::Guard scripted;
};

// The whole sequence is compared, which also proves that neither undo nor report ran and that
// settled came last. Serial 7 in the outcome comes from prepare, since the run began with 0.
TEST_F(CompletionRunnerTest, ACompletedCaseIsStoredInEveryStoreAndThenLogged) {
  const forms::CompletionOutcome outcome = run(Stop::None);
  EXPECT_EQ(outcome.status, forms::CompletionStatus::Completed);
  EXPECT_EQ(outcome.serial, 7);
  EXPECT_EQ(steps, (QStringList{"refuse", "prepare", "ask", "recheck", "store", "figure", "settled"}));
  EXPECT_EQ(registerState(), 1);
  EXPECT_EQ(attributeRows(), 1);
  EXPECT_TRUE(logged());
}

TEST_F(CompletionRunnerTest, AStepThatStopsTheRunLeavesEveryStoreAsItWas) {
  struct Case {
    Stop stop;
    forms::CompletionStatus status;
    QStringList steps;
  };
  // The expected steps show where the unit begins: undo is called only once store has run, and a
  // stop before that has nothing to take back. The closed map is noticed after refuse but before
  // prepare, so no serial is given out. Only the failed commit adds report, because there no hook
  // has failed.
  const Case cases[] = {
      {Stop::Refuse, forms::CompletionStatus::Refused, {"refuse"}},
      {Stop::MapClosed, forms::CompletionStatus::Failed, {"refuse"}},
      {Stop::Prepare, forms::CompletionStatus::Failed, {"refuse", "prepare"}},
      {Stop::Ask, forms::CompletionStatus::Stopped, {"refuse", "prepare", "ask"}},
      {Stop::Store, forms::CompletionStatus::Failed, {"refuse", "prepare", "ask", "recheck", "store", "undo"}},
      {Stop::Figure,
       forms::CompletionStatus::Failed,
       {"refuse", "prepare", "ask", "recheck", "store", "figure", "undo"}},
      {Stop::LibraryCommit,
       forms::CompletionStatus::Failed,
       {"refuse", "prepare", "ask", "recheck", "store", "figure", "undo", "report"}},
  };
  // All cases share one fixture, so each starts from what the one before left behind; a rollback
  // that missed something would show in the checks of its own case.
  for (const Case& c : cases) {
    steps.clear();
    EXPECT_EQ(run(c.stop).status, c.status) << int(c.stop);
    UnitOfWork::setFaultHook(temp.library, {});
    EXPECT_EQ(steps, c.steps) << int(c.stop);
    EXPECT_EQ(registerState(), 0) << int(c.stop);
    EXPECT_EQ(attributeRows(), 0) << int(c.stop);
    EXPECT_FALSE(logged()) << int(c.stop);
  }
}

// Nobody waits on a person inside the unit: the runner's own message-holding span shows what a step
// told from inside it once the unit has closed (the test program fails a box shown under a lock).
TEST_F(CompletionRunnerTest, WhatAStepInsideTheUnitTellsIsShownAfterTheUnitClosed) {
  run(Stop::Store);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("登记库拒绝")});
}

// Traced with changes = 1: the first recheck gives Changed and leads back to ask, the second gives
// Same and lets store run. Refuse and prepare are not repeated.
TEST_F(CompletionRunnerTest, WhenWhatTheQuestionsRestedOnChangedTheyAreAskedAfresh) {
  changes = 1;
  EXPECT_EQ(run(Stop::None).status, forms::CompletionStatus::Completed);
  EXPECT_EQ(steps,
            (QStringList{"refuse", "prepare", "ask", "recheck", "ask", "recheck", "store", "figure", "settled"}));
  EXPECT_EQ(registerState(), 1);
}

TEST_F(CompletionRunnerTest, WhatKeepsChangingEndsTheRunAsHandledMeanwhile) {
  // One change for each permitted round, so no recheck ever gives Same. The run gives up after the
  // last round without reaching store, and ends as Refused rather than Failed.
  changes = ui::kAskAfreshRounds;
  EXPECT_EQ(run(Stop::None).status, forms::CompletionStatus::Refused);
  EXPECT_EQ(steps.count("ask"), ui::kAskAfreshRounds);
  EXPECT_FALSE(steps.contains("store"));
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.last().text, caserecheck::takenMeanwhileText());
  EXPECT_EQ(registerState(), 0);
  EXPECT_EQ(attributeRows(), 0);
  EXPECT_FALSE(logged());
}

TEST_F(CompletionRunnerTest, AClosedMapIsRefusedInTheSystemsWordsThroughTheRunsAsk) {
  run(Stop::MapClosed);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].text, QStringLiteral("图库未打开，项目不能办理完成！"));
  EXPECT_EQ(asked[0].title, QStringLiteral("错误"));
  EXPECT_EQ(asked[0].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(asked[0].buttons, ui::MsgButtons::Ok);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());  // nothing goes past the Ask to the program's service
}

}  // namespace
