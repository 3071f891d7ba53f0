// The tool's start roads: the command line typed by hand and the credentials handed over by Veltrane.
#include "common/core/helpers/VeridaneHandOver.h"

#include <gtest/gtest.h>

namespace {

using VeridaneHandOver::ToolArgsKind;

// CheckToolArgs seems to join the words after the program name, trim the ends and cut at the first
// blank, so " CLERK" with "pw " gives CLERK and pw, while " lead" keeps its blank. As a password,
// pxn527 yields an empty one, and as the user beside it an empty user too. The match is exact:
// pxn5271 stays a password.
TEST(CheckToolArgs, SplitsTheLineAtTheFirstBlank) {
  struct Case {
    QStringList arguments;
    ToolArgsKind kind;
    QString user;
    QString password;
  };
  const Case cases[] = {
      {{"veridane"}, ToolArgsKind::None, "", ""},
      {{"veridane", " "}, ToolArgsKind::None, "", ""},
      {{"veridane", "pxn527", "pxn527"}, ToolArgsKind::Valid, "", ""},
      {{"veridane", "clerk", "pxn527"}, ToolArgsKind::Valid, "clerk", ""},
      {{"veridane", "CLERK", "two words"}, ToolArgsKind::Valid, "CLERK", "two words"},
      {{"veridane", "CLERK", " lead"}, ToolArgsKind::Valid, "CLERK", " lead"},
      {{"veridane", " CLERK", "pw "}, ToolArgsKind::Valid, "CLERK", "pw"},
      {{"veridane", "PXN527", "pxn5271"}, ToolArgsKind::Valid, "PXN527", "pxn5271"},
      {{"veridane", "CLERK"}, ToolArgsKind::Invalid, "", ""},
      {{"veridane", "pxn527"}, ToolArgsKind::Invalid, "", ""},
  };
  for (const Case& c : cases) {
    const auto args = VeridaneHandOver::CheckToolArgs(c.arguments);
    // The trace names the failing row, since the expectations run for all of them in one test.
    SCOPED_TRACE(c.arguments.join('|').toStdString());
    EXPECT_EQ(args.kind, c.kind);
    EXPECT_EQ(args.credentials.user, c.user);
    EXPECT_EQ(args.credentials.password, c.password);
  }
}

// An empty password still counts as handed over, because the variable is set.
TEST(CheckToolArgs, HandedOverCredentialsLeaveTheEnvironment) {
  qputenv(VeridaneHandOver::kUserVariable, "CLERK");
  qputenv(VeridaneHandOver::kPasswordVariable, "");
  const auto handed = VeridaneHandOver::takeFromEnvironment();
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->user, "CLERK");
  EXPECT_EQ(handed->password, "");
  EXPECT_FALSE(qEnvironmentVariableIsSet(VeridaneHandOver::kUserVariable));
  EXPECT_FALSE(qEnvironmentVariableIsSet(VeridaneHandOver::kPasswordVariable));
  // The first call removed both variables, so a second one finds nothing to take.
  EXPECT_FALSE(VeridaneHandOver::takeFromEnvironment());
}

}  // namespace
