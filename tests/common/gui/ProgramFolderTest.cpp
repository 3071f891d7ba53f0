// The program folder: the option and the environment point a program elsewhere; scratch names are
// per process so that two programs never overwrite each other's copy.
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/DialogMessageService.h"
#include "common/gui/ui/ProgramSetup.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

TEST(ProgramFolderTest, OptionIsTakenOutOfTheArgumentsAndWins) {
  const QString before = ProgramFolder::path();
  const QStringList rest =
      ProgramFolder::initialise({"veridane", "--program-dir", "/tmp/elsewhere", "ADMIN", "pxn527"});
  EXPECT_EQ(rest, (QStringList{"veridane", "ADMIN", "pxn527"}));
  EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/elsewhere"));
  EXPECT_EQ(ProgramFolder::filePath("rud.ini"), QStringLiteral("/tmp/elsewhere/rud.ini"));
  ProgramFolder::initialise({"x", "--program-dir=/tmp/other"});
  EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/other"));
  ProgramFolder::setPath(before);
}

TEST(ProgramFolderTest, ScratchFileNamesCarryTheProcess) {
  const QString scratch = ProgramFolder::scratchFilePath("KYQRELMOR.MDB");
  EXPECT_TRUE(scratch.endsWith(QStringLiteral("KYQRELMOR.%1.MDB").arg(QCoreApplication::applicationPid())));
  EXPECT_TRUE(scratch.startsWith(ProgramFolder::path()));
}

TEST(ProgramSetupTest, WindowsFontNamesMapToNotoCjk) {
  EXPECT_EQ(ui::substituteFontFamily("宋体"), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_EQ(ui::substituteFontFamily("黑体"), QStringLiteral("Noto Sans CJK SC"));
  EXPECT_EQ(ui::substituteFontFamily("Arial"), QStringLiteral("Arial"));
}

TEST(MessageServiceTest, AMessageWithoutATitleCarriesTheProgramsTitleAlone) {
  ui::setProgramTitle(QStringLiteral("Quarvex-Tessary"));
  EXPECT_EQ(ui::programTitle(), QStringLiteral("Quarvex-Tessary"));
  QStringList titles;
  // The box that opens is read and closed from the event loop it runs.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    titles << box->windowTitle();
    box->close();
  });
  ui::DialogMessageService().show(nullptr, {QStringLiteral("数据库未升级"), QString()});
  EXPECT_EQ(titles, QStringList{QStringLiteral("Quarvex-Tessary")});
  ui::setProgramTitle(QString());
}

TEST(MessageServiceTest, ScriptedServiceRecordsTextsAndAnswersInOrder) {
  ScriptedMessages::Guard guard;
  guard.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Yes};
  ui::information(nullptr, "保存完成!");
  EXPECT_FALSE(ui::askYesNo(nullptr, "是否继续?"));
  EXPECT_TRUE(ui::askYesNo(nullptr, "是否继续?"));
  EXPECT_EQ(guard.messages.texts(), (QStringList{"保存完成!", "是否继续?", "是否继续?"}));
  EXPECT_EQ(guard.messages.shown.first().title, QStringLiteral("提示"));
}
