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

class OverlapFound : public registration::SpatialChecks {
 public:
  void checkDistrict(const QString&, qint32 sqxh) override { districtChecked = sqxh; }
  bool checkOverlap(const QString&, qint32) override { return false; }
  qint32 districtChecked = 0;
};

class NewRegCompletionTest : public CompletionFixture {
 protected:
  // A pending application with its figure in the pending layer, shown in the boxes.
  void addApplication(qint32 serial, const QString& licence, const QString& coordinates = testworld::kRightBlock) {
    data.insert(schema::kRegisterTable, {{"申请序号", serial},
                                         {"项目类型", 10},
                                         {"矿山名称", "金山金矿"},
                                         {"许可证号", licence},
                                         {"项目档案号", licence},
                                         {"区域坐标", coordinates}});
    const PendingLayerResult pending = Map_CN_Database_SL(map, testworld::kPendingTable);
    ASSERT_TRUE(pending.ok) << pending.failure.toStdString();
    show(serial);
  }
  int figures(const QString& layer, qint32 serial) { return maps.rows(layer, serial); }
  int logLines() { return int(TextFile::readLines(logPath()).lines.filter("新立登记办理完成").size()); }
};

TEST_P(NewRegCompletionTest, TheFigureMovesAndTheLogGetsOneLine) {
  addApplication(1, "1100000510001");
  addApplication(2, "1100000540002");
  ASSERT_EQ(figures(testworld::kPendingTable, 1), 1);
  show(1);
  EXPECT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Completed);
  EXPECT_EQ(type(1), 1010);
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
  EXPECT_EQ(overlapping.districtChecked, 1);
  EXPECT_EQ(scripted.messages.texts().last(), "申请区域与其他区域有重叠,是否继续?");
  EXPECT_EQ(complete(1, "1100000510001", passing, false).status, forms::CompletionStatus::Stopped);
  EXPECT_EQ(type(1), 10);
  EXPECT_EQ(figures(testworld::kPendingTable, 1), 1);
  EXPECT_EQ(logLines(), 0);
}

TEST_P(NewRegCompletionTest, AFigureTheMapRefusesRollsTheCaseBack) {
  // Two points make no figure: the pending layer has none, and the completion must not store 1010.
  addApplication(1, "1100000510001", "1,2,1,117.3000,39.5400,2,117.3100,39.5400,850,600,,1,");
  EXPECT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Failed);
  EXPECT_EQ(type(1), 10);
  EXPECT_EQ(draft.projectType().value_or(0), 10);
  EXPECT_EQ(figures(schema::kRegisterTable, 1), 0);
  EXPECT_EQ(logLines(), 0);
}

TEST_P(NewRegCompletionTest, ACompletedCaseIsCompletedAgainOnlyWhenConfirmed) {
  addApplication(1, "1100000510001");
  ASSERT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Completed);
  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Stopped);
  EXPECT_EQ(scripted.messages.texts().last(), registration::completedBeforeQuestion());
  EXPECT_EQ(logLines(), 1);
}

TEST_P(NewRegCompletionTest, TheQuestionsGoInOrderThroughTheAskTheScreenGives) {
  addApplication(1, "1100000510001");
  ASSERT_EQ(complete(1, "1100000510001", passing).status, forms::CompletionStatus::Completed);
  scripted.messages.shown.clear();
  QList<ui::Message> asked;
  const ui::Ask answerYesThenNo = [&](const ui::Message& question) {
    asked << question;
    return asked.size() == 1 ? ui::MsgAnswer::Yes : ui::MsgAnswer::No;
  };
  OverlapFound overlapping;
  registration::CompletionRun run{data.conn(), &map, overlapping, logPath(), answerYesThenNo, [] { return true; }};
  EXPECT_EQ(registration::completeNewRegistration(run, draft, 1, "1100000510001", "金山金矿").status,
            forms::CompletionStatus::Stopped);

  struct Expected {
    QString text, title;
    ui::MsgIcon icon;
    ui::MsgAnswer defaultAnswer;
  };
  const Expected expected[] = {
      {"申请区域与其他区域有重叠,是否继续?", "", ui::MsgIcon::Information, ui::MsgAnswer::Yes},
      {registration::completedBeforeQuestion(), "警告", ui::MsgIcon::Warning, ui::MsgAnswer::No},
  };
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

INSTANTIATE_TEST_SUITE_P(Engines, NewRegCompletionTest, bothEngines(), engineParamName);

}  // namespace
