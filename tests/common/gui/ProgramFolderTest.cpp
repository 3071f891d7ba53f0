// The program folder: the option and the environment point a program elsewhere; scratch names are
// per process so that two programs never overwrite each other's copy.
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/DialogMessageService.h"
#include "common/gui/ui/ProgramSetup.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QTimer>
#include <QWidget>

TEST(ProgramFolderTest, OptionIsTakenOutOfTheArgumentsAndWins) {
  // The folder is shared by the whole process, so it is kept here and set back at the end for the
  // tests that follow.
  const QString before = ProgramFolder::path();
  // In this form the option and its value are two arguments. Both are taken out, and the program's
  // name and the other arguments keep their order.
  const QStringList rest =
      ProgramFolder::initialise({"veridane", "--program-dir", "/tmp/elsewhere", "ADMIN", "pxn527"});
  EXPECT_EQ(rest, (QStringList{"veridane", "ADMIN", "pxn527"}));
  EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/elsewhere"));
  EXPECT_EQ(ProgramFolder::filePath("rud.ini"), QStringLiteral("/tmp/elsewhere/rud.ini"));
  // The form with an equals sign is a single argument, and a later call replaces the folder set by
  // an earlier one.
  ProgramFolder::initialise({"x", "--program-dir=/tmp/other"});
  EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/other"));
  ProgramFolder::setPath(before);
}

TEST(ProgramFolderTest, ScratchFileNamesCarryTheProcess) {
  const QString scratch = ProgramFolder::scratchFilePath("KYQRELMOR.MDB");
  // The process number goes before the extension, so the file keeps its type: process 4321 gets
  // KYQRELMOR.4321.MDB.
  EXPECT_TRUE(scratch.endsWith(QStringLiteral("KYQRELMOR.%1.MDB").arg(QCoreApplication::applicationPid())));
  EXPECT_TRUE(scratch.startsWith(ProgramFolder::path()));
}

TEST(ProgramSetupTest, WindowsFontNamesMapToTheStagedPrintFonts) {
  // The test runner loads the staged print fonts as a program does.
  ASSERT_TRUE(ui::loadProgramFonts(TempProgramFolder::stagedFolder() + QStringLiteral("/fonts")));
  EXPECT_EQ(ui::substituteFontFamily("宋体"), QStringLiteral("MRR Serif CJK SC"));
  EXPECT_EQ(ui::substituteFontFamily("黑体"), QStringLiteral("MRR Sans CJK SC"));
  // A family without a substitute comes back unchanged.
  EXPECT_EQ(ui::substituteFontFamily("Arial"), QStringLiteral("Arial"));
  // QFont merely repeats the family it was asked for. QFontInfo tells which one is really used, so
  // this shows that the substitution reaches fonts made with the Windows name.
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("MRR Serif CJK SC"));
}

TEST(ProgramSetupTest, QtsOwnDialogsSpeakChinese) {
  // The environment belongs to the whole process, so the former value is kept and put back below.
  const QByteArray lcAll = qgetenv("LC_ALL");
  qputenv("LC_ALL", "C.UTF-8");
  ui::useChineseSystemLocale();
  EXPECT_EQ(qgetenv("LC_ALL"), "zh_CN.UTF-8");  // read by Qt when a program makes its application
  // An unset variable reads as a null array, which isNull tells apart from one set to empty text,
  // so it is unset again rather than given a value.
  if (lcAll.isNull())
    qunsetenv("LC_ALL");
  else
    qputenv("LC_ALL", lcAll);

  // A default-constructed QLocale takes the default of this moment, so it has to be made before
  // the translations are installed and change that default.
  const QLocale before;
  ASSERT_TRUE(ui::installChineseTranslations(*qobject_cast<QApplication*>(QCoreApplication::instance())));
  EXPECT_EQ(QLocale().name(), "zh_CN");
  // Numbers carry no group separators, although the zh_CN locale would write 1,234.5 by itself.
  EXPECT_EQ(QLocale().toString(1234.5), "1234.5");
  QFileDialog dialog;
  // The labels looked up below are child widgets of Qt's own dialog; a native dialog would not
  // show its texts through them.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  const auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
  ASSERT_TRUE(lookIn && fileName);
  EXPECT_EQ(lookIn->text(), QStringLiteral("查找范围："));
  EXPECT_EQ(fileName->text(), QStringLiteral("文件名称(&N)："));
  QLocale::setDefault(before);
}

TEST(MessageServiceTest, AMessageWithoutATitleCarriesTheProgramsTitleAlone) {
  ui::setProgramTitle(QStringLiteral("Quarvex-Tessary"));
  EXPECT_EQ(ui::programTitle(), QStringLiteral("Quarvex-Tessary"));
  // The title is copied out while the box is open, because show returns after the box has closed.
  QStringList titles;
  // The box that opens is read and closed from the event loop it runs.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    // A failure here leaves the lambda alone, not the test. The list then stays empty and the
    // comparison below fails as well.
    ASSERT_NE(box, nullptr);
    titles << box->windowTitle();
    box->close();
  });
  // The empty second text is the missing title, for which the program's title has to stand in.
  ui::DialogMessageService().show(nullptr, {QStringLiteral("数据库未升级"), QString()});
  EXPECT_EQ(titles, QStringList{QStringLiteral("Quarvex-Tessary")});
  // The title is shared by the program, so it is emptied again for later tests.
  ui::setProgramTitle(QString());
}

TEST(MessageServiceTest, ScriptedServiceRecordsTextsAndAnswersInOrder) {
  ScriptedMessages::Guard guard;
  // Answers are used up in order, and by questions alone: the information message before them
  // takes none, so No goes to the first question and Yes to the second.
  guard.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Yes};
  ui::information(nullptr, "保存完成!");
  EXPECT_FALSE(ui::askYesNo(nullptr, "是否继续?"));
  EXPECT_TRUE(ui::askYesNo(nullptr, "是否继续?"));
  EXPECT_EQ(guard.messages.texts(), (QStringList{"保存完成!", "是否继续?", "是否继续?"}));
  EXPECT_EQ(guard.messages.shown.first().title, QStringLiteral("提示"));
}
