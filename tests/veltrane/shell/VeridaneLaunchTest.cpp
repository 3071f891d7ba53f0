// Starting the verification tool: a missing program, the hand-over of the user through the child's
// environment (never its command line), and the tool's reading of both hand-overs.
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/helpers/VeridaneHandOver.h"
#include "common/core/text/TextFile.h"
#include "veltrane/shell/VeridaneLauncher.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace veltrane;

namespace {

using VeridaneLaunch = ShellFixture;

TEST_F(VeridaneLaunch, AMissingProgramIsReported) {
  EXPECT_FALSE(startVeridane(*state, nullptr));
  EXPECT_EQ(messages.texts(), QStringList{"没有找到Veridane工具软件..."});
  EXPECT_EQ(messages.shown.first().title, "错误");
}

#ifndef Q_OS_WIN
TEST_F(VeridaneLaunch, CredentialsGoToTheChildsEnvironmentOnly) {
  // A stand-in for the tool that records its command line and the two variables.
  const QString out = folder.filePath("seen.txt");
  QFile script(veridaneProgramPath());
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\n{ echo \"ARGS:$*\"; echo \"USER:$VERIDANE_LOGIN_USER\"; "
                              "echo \"PASSWORD:$VERIDANE_LOGIN_PASSWORD\"; } > '%1.part' && mv '%1.part' '%1'\n")
                   .arg(out)
                   .toUtf8());
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  state->gUserName = "CLERK";
  state->gUserPassword = "s3cret pass";
  ASSERT_TRUE(startVeridane(*state, nullptr));
  QDeadlineTimer deadline(30000);
  while (!QFileInfo::exists(out) && !deadline.hasExpired()) QThread::msleep(20);
  const QStringList seen = TextFile::readLines(out).lines;
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0], "ARGS:--program-dir " + folder.path() + " --login-handed-over");
  EXPECT_EQ(seen[1], "USER:CLERK");
  EXPECT_EQ(seen[2], "PASSWORD:s3cret pass");
  EXPECT_FALSE(qEnvironmentVariableIsSet(VeridaneHandOver::kPasswordVariable));  // not in our own environment
}
#endif

}  // namespace
