/*
 * Calls the merge window's target and source choices directly, with scripted answers to its
 * questions, and compares what its boxes then show.
 */
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "veridane/report/MAINADD.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace veridane;

namespace {

TEST(MergeWindowTest, TargetAndSourcesAreChosenAsTheWindowShowsThem) {
  TempProgramFolder folder;
  // The new target is made from this template, so it has to be in the program folder before the
  // window is asked to create one.
  ASSERT_TRUE(folder.copyStaged(QStringLiteral("采矿权.SYS")));
  ScriptedMessages::Guard messages;
  VeridaneState state;
  state.gDSN = QStringLiteral("mrrtest");
  MAINADD window(state);
  EXPECT_EQ(window.targetPath(), QStringLiteral("mrrtest"));

  // A target that does not exist: No keeps the box, Yes makes it from the template.
  const QString fresh = folder.filePath(QStringLiteral("汇总.mdb"));
  // Answers are used up in order, one per question: the first choice of the path gets No, the
  // second Yes.
  messages.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Yes};
  EXPECT_FALSE(window.chooseTarget(fresh));
  EXPECT_EQ(window.targetPath(), QStringLiteral("mrrtest"));
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_TRUE(window.chooseTarget(fresh));
  EXPECT_EQ(window.targetPath(), fresh);
  // Equal size serves as the sign that the new file is a copy of the template.
  EXPECT_EQ(QFileInfo(fresh).size(), QFileInfo(folder.filePath(QStringLiteral("采矿权.SYS"))).size());
  EXPECT_EQ(messages.messages.texts(), QStringList(2, QStringLiteral("文件不存在,是否创建新数据库？")));

  // Each choice of sources replaces the list; an empty choice keeps it.
  window.setSources({QStringLiteral("/data/a.mdb"), QStringLiteral("/data/b.mdb"), QStringLiteral("/data/c.mdb")});
  window.setSources({QStringLiteral("/d/x.mdb"), QStringLiteral("/d/y.mdb")});
  window.setSources({});
  // Numbering starts again at 1 for the replaced list, and the last line ends with a newline too.
  EXPECT_EQ(window.sourceBox()->toPlainText(), QStringLiteral("1、/d/x.mdb\n2、/d/y.mdb\n"));
  EXPECT_EQ(window.sources().size(), 2);
}

}  // namespace
