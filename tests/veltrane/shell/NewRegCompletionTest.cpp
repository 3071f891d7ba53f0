// The completion of a new registration: the case becomes a registered right and its figure moves
// from the layer of pending applications to the layer of registered rights, in one step, and the log
// gets its line, or nothing changes at all.

#include "common/core/db/SchemaNames.h"
#include "common/core/text/TextFile.h"
#include "tests/support/TestConstants.h"
#include "tests/veltrane/shell/CompletionFixture.h"
#include "veltrane/shell/PendingLayer.h"

using namespace veltrane;

namespace {

using Outcome = forms::SpatialVerdict::Outcome;

// Puts a pending application into the register and the pending layer, runs the completion with
// prepared spatial checks and then compares the stored project type, the figures in both layers
// and the log. Type 10 means pending, and a completed case has 1010 or 1040. A run that is
// refused, stopped or failed must leave these as they were. Questions are answered either by the
// scripted message service or by an Ask that the test passes in the CompletionRun. This first
// class lets the district pass and refuses the overlap, which makes the completion ask whether to
// go on.
class OverlapFound : public registration::SpatialChecks {
 public:
  forms::SpatialVerdict checkDistrict(const QString&, qint32 sqxh) override {
    // Keeps the serial number so a test can see that the district check ran, and for which case; 0
    // means it has not run.
    districtChecked = sqxh;
    return {};
  }
  forms::SpatialVerdict checkOverlap(const QString&, qint32) override { return {Outcome::Refused, {}}; }
  qint32 districtChecked = 0;
};

// Spatial checks that give prepared verdicts.
class PreparedVerdicts : public registration::SpatialChecks {
 public:
  forms::SpatialVerdict checkDistrict(const QString&, qint32) override { return district; }
  forms::SpatialVerdict checkOverlap(const QString&, qint32) override { return overlap; }
  // A verdict left at its default lets the case pass, so a test sets just the one it is about.
  forms::SpatialVerdict district, overlap;
};

class NewRegCompletionTest : public CompletionFixture {
 protected:
  // A pending application with its figure in the pending layer, shown in the boxes.
  void addApplication(qint32 serial, const QString& licence, const QString& coordinates = testworld::kRightBlock) {
    // The licence number is also stored as the archive number. Type 10 marks the case as pending.
    data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                         {"项目类型", 10},
                                         {"矿山名称", "金山金矿"},
                                         {"许可证号", licence},
                                         {"项目档案号", licence},
                                         {"区域坐标", coordinates}});
    // Runs after the insert so that the layer takes in the new case. An ok result does not promise
    // a figure: the test with two points passes here and still has nothing to move.
    const PendingLayerResult pending = Map_CN_Database_SL(map, testworld::kPendingTable);
    ASSERT_TRUE(pending.ok) << pending.failure.toStdString();
    show(serial);
  }
  // Counts the rows of one case in a layer, so 1 also rules out a duplicate figure.
  int figures(const QString& layer, qint32 serial) { return maps.rows(layer, serial); }
  // Counts the lines that contain the completion text, whatever else the log holds.
  int logLines() { return int(TextFile::readLines(logPath()).lines.filter("新立登记办理完成").size()); }
};

TEST_P(NewRegCompletionTest, TheFigureMovesAndTheLogGetsOneLine) {
  addApplication(1, "1100000510001");
  // The ninth digit of the licence number decides the type: 1 in 1100000510001 gives 1010, 4 in
  // 1100000540002 gives 1040.
  addApplication(2, "1100000540002");
  ASSERT_EQ(figures(testworld::kPendingTable, 1), 1);
  // The second addApplication() left case 2 in the boxes, so case 1 has to be shown again before
  // it is completed.
  show(1);
  EXPECT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Completed);
  EXPECT_EQ(type(1), 1010);
  // The draft on the screen must follow the stored type, or the two would disagree after the
  // completion.
  EXPECT_EQ(draft.projectType().value_or(0), 1010);
  EXPECT_EQ(figures(testworld::kPendingTable, 1), 0);
  EXPECT_EQ(figures(schema::kRegisterTable, 1), 1);
  EXPECT_EQ(logLines(), 1);

  show(2);
  EXPECT_EQ(complete(2, "1100000540002", passing).status, forms::CompletionStatus::Completed);
  EXPECT_EQ(type(2), 1040);  // a licence exchange
  EXPECT_EQ(logLines(), 2);
}

TEST_P(NewRegCompletionTest, ACaseThatCannotBeCompletedStaysPending) {
  addApplication(1, "1100000520001");  // type digit 2: a change number
  // Refused is the outcome for a number the completion does not accept. The spatial checks pass
  // here, so they cannot be the cause.
  EXPECT_EQ(complete(1, "1100000520001", passing).status, forms::CompletionStatus::Refused);
  EXPECT_TRUE(scripted.messages.texts().last().contains("不能办理完成"));
  EXPECT_EQ(type(1), 10);
  EXPECT_EQ(figures(testworld::kPendingTable, 1), 1);
  EXPECT_EQ(figures(schema::kRegisterTable, 1), 0);
  EXPECT_EQ(logLines(), 0);
}

TEST_P(NewRegCompletionTest, NoToTheOverlapQuestionOrCancelChangesNothing) {
  addApplication(1, "1100000510001");
  OverlapFound overlapping;
  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(complete(1, "1100000510001", overlapping).status, forms::CompletionStatus::Stopped);
  // The district check was run for this case even though the overlap then stopped it.
  EXPECT_EQ(overlapping.districtChecked, 1);
  EXPECT_EQ(scripted.messages.texts().last(), "申请区域与其他区域有重叠,是否继续?");
  // The case is unchanged after the first stop, so it can be tried again at once. With passing
  // checks, only the false argument is left to stop this run.
  EXPECT_EQ(complete(1, "1100000510001", passing, false).status, forms::CompletionStatus::Stopped);
  EXPECT_EQ(type(1), 10);
  EXPECT_EQ(figures(testworld::kPendingTable, 1), 1);
  EXPECT_EQ(logLines(), 0);
}

TEST_P(NewRegCompletionTest, AFigureTheMapRefusesRollsTheCaseBack) {
  // Two points make no figure: the pending layer has none, and the completion must not store 1010.
  addApplication(1, "1100000510001", "1,2,1,117.3000,39.5400,2,117.3100,39.5400,850,600,,1,");
  // The number and the checks are in order, so the run gets as far as the figure. Failed sets this
  // apart from Refused, for an unfit number, and Stopped, for a user who declined.
  EXPECT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Failed);
  EXPECT_EQ(type(1), 10);
  // The rollback has to reach the draft as well as the register; otherwise the screen would show
  // 1010 for a case stored as 10.
  EXPECT_EQ(draft.projectType().value_or(0), 10);
  EXPECT_EQ(figures(schema::kRegisterTable, 1), 0);
  EXPECT_EQ(logLines(), 0);
}

TEST_P(NewRegCompletionTest, ACompletedCaseIsCompletedAgainOnlyWhenConfirmed) {
  addApplication(1, "1100000510001");
  ASSERT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Completed);
  // This answer is for the question about a case completed before; the checks pass, so no overlap
  // question comes first to use it up.
  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Stopped);
  EXPECT_EQ(scripted.messages.texts().last(), registration::completedBeforeQuestion());
  // The one line is from the first completion; the declined repeat adds none.
  EXPECT_EQ(logLines(), 1);
}

TEST_P(NewRegCompletionTest, TheQuestionsGoInOrderThroughTheAskTheScreenGives) {
  addApplication(1, "1100000510001");
  ASSERT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Completed);
  // Drops what the first completion showed, so the check for an empty list at the end speaks of
  // the second run alone.
  scripted.messages.shown.clear();
  QList<ui::Message> asked;
  const ui::Ask answerYesThenNo = [&](const ui::Message& question) {
    asked << question;
    // The question is appended before the count is read, so the first one gets Yes and any later
    // one No.
    return asked.size() == 1 ? ui::MsgAnswer::Yes : ui::MsgAnswer::No;
  };
  OverlapFound overlapping;
  // The finish window would accept, so a Stopped result can come only from the No to the second
  // question.
  registration::CompletionRun run{data.conn(), &map, overlapping, logPath(),
                                  registration::withFinishWindow(answerYesThenNo, [] { return true; })};
  EXPECT_EQ(registration::completeNewRegistration(run, draft, 1, "1100000510001", "金山金矿").status,
            forms::CompletionStatus::Stopped);

  struct Expected {
    QString text, title;
    ui::MsgIcon icon;
    ui::MsgAnswer defaultAnswer;
  };
  // The overlap question comes first, with Yes as its default. The question about completing again
  // comes second, and there the default is No, so a hasty Enter does not repeat a completion.
  const Expected expected[] = {
      {"申请区域与其他区域有重叠,是否继续?", "", ui::MsgIcon::Information, ui::MsgAnswer::Yes},
      {registration::completedBeforeQuestion(), "警告", ui::MsgIcon::Warning, ui::MsgAnswer::No},
  };
  // Fatal because the loop below indexes asked by the length of the expected list.
  ASSERT_EQ(asked.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(asked[qsizetype(i)].text, expected[i].text);
    EXPECT_EQ(asked[qsizetype(i)].title, expected[i].title);
    EXPECT_EQ(asked[qsizetype(i)].icon, expected[i].icon);
    EXPECT_EQ(asked[qsizetype(i)].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(asked[qsizetype(i)].defaultAnswer, expected[i].defaultAnswer);
  }
  EXPECT_TRUE(scripted.messages.shown.isEmpty());  // nothing past the Ask
  EXPECT_EQ(logLines(), 1);
}

// Headless, the completion puts every spatial verdict and the finish question to its Ask alone, which
// answers them: a district refusal is told and never stops, an overlap or a check that did not run asks
// whether to go on, and the finish question is asked last.
TEST_P(NewRegCompletionTest, TheSpatialVerdictsAndTheFinishQuestionGoThroughTheAsk) {
  const ui::Message outside{QStringLiteral("【金山金矿】跨出本级行政区界"), QStringLiteral("矿区越界检查"),
                            ui::MsgIcon::Critical};
  const ui::Message failed{QStringLiteral("错误代码：1\n\r读取失败"), QString(), ui::MsgIcon::Critical};
  // Taken from the same functions the completion uses, so a change of wording does not break the
  // comparison.
  const QString overlap = registration::overlapQuestion().text;
  const QString finish = registration::finishQuestion().text;
  // The asked list holds the texts in the order they must come. An answer for a question that is
  // not reached has no effect.
  struct Case {
    const char* name;
    forms::SpatialVerdict district, overlap;
    ui::MsgAnswer overlapAnswer, finishAnswer;
    QStringList asked;
    bool completed;
  };
  // In "overlap not run" the failure is told first, then the overlap question and the finish
  // question follow, so three texts are expected and the case completes. In "overlap declined" the
  // No ends the run after one text, and the finish question is never put.
  const Case cases[] = {
      {"district refused",
       {Outcome::Refused, {outside}},
       {},
       ui::MsgAnswer::Yes,
       ui::MsgAnswer::Ok,
       {outside.text, finish},
       true},
      {"overlap declined", {}, {Outcome::Refused, {}}, ui::MsgAnswer::No, ui::MsgAnswer::Ok, {overlap}, false},
      {"overlap accepted", {}, {Outcome::Refused, {}}, ui::MsgAnswer::Yes, ui::MsgAnswer::Ok, {overlap, finish}, true},
      {"overlap not run",
       {},
       {Outcome::NotRun, {failed}},
       ui::MsgAnswer::Yes,
       ui::MsgAnswer::Ok,
       {failed.text, overlap, finish},
       true},
      {"finish declined", {}, {}, ui::MsgAnswer::Yes, ui::MsgAnswer::Cancel, {finish}, false},
  };
  qint32 serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own serial number, so the register rows and figures of earlier cases do
    // not disturb its counts.
    ++serial;
    // Pads the serial number to four digits: 1 gives 1100000510001. The ninth digit stays 1, so a
    // completed case must become 1010.
    addApplication(serial, QStringLiteral("110000051%1").arg(serial, 4, 10, QLatin1Char('0')));
    PreparedVerdicts checks;
    checks.district = c.district;
    checks.overlap = c.overlap;
    QStringList asked;
    const ui::Ask answer = [&](const ui::Message& message) {
      asked << message.text;
      if (message.text == overlap) return c.overlapAnswer;
      if (message.text == finish) return c.finishAnswer;
      // Messages that only tell something, such as the district refusal, are acknowledged with Ok.
      return ui::MsgAnswer::Ok;
    };
    registration::CompletionRun run{data.conn(), &map, checks, logPath(), answer};
    const forms::CompletionOutcome done = registration::completeNewRegistration(
        run, draft, serial, QStringLiteral("110000051%1").arg(serial, 4, 10, QLatin1Char('0')), "金山金矿");
    // Compares the texts with their order, so a missing, extra or early question fails.
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(done.status == forms::CompletionStatus::Completed, c.completed);
    EXPECT_EQ(type(serial), c.completed ? 1010 : 10);
    EXPECT_EQ(figures(schema::kRegisterTable, serial), c.completed ? 1 : 0);
  }
  EXPECT_TRUE(scripted.messages.shown.isEmpty());  // nothing past the Ask
}

// The case screen's Ask shows the finish question as the finish window, and every other message
// through the message service.
TEST(CaseScreenAskTest, TheFinishQuestionOpensTheFinishWindow) {
  // This test has no fixture, so the guard puts the scripted message service in place for as long
  // as the test runs.
  ScriptedMessages::Guard scripted;
  int windows = 0;
  bool pressed = false;
  // The lambda takes the place of the finish window and holds pressed by reference, so changing
  // the variable below changes the next answer.
  const ui::Ask ask = registration::withFinishWindow(ui::askOver(nullptr), [&] {
    ++windows;
    return pressed;
  });
  EXPECT_FALSE(registration::finishAccepted(ask));
  pressed = true;
  EXPECT_TRUE(registration::finishAccepted(ask));
  // The window is opened anew for each finish question; the first answer is not kept.
  EXPECT_EQ(windows, 2);
  EXPECT_TRUE(scripted.messages.shown.isEmpty());
  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(ui::answerOf(ask, registration::overlapQuestion()), ui::MsgAnswer::No);
  EXPECT_EQ(scripted.messages.texts(), QStringList{registration::overlapQuestion().text});
  // Still 2: the overlap question went to the message service and opened no finish window.
  EXPECT_EQ(windows, 2);
}

// Runs each TEST_P above once for each engine that bothEngines() gives. The plain TEST for the
// case screen's Ask needs no database and is not repeated.
INSTANTIATE_TEST_SUITE_P(Engines, NewRegCompletionTest, bothEngines(), engineParamName);

}  // namespace
