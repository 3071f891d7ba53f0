// The login over an ODBC data source on the PostgreSQL test server (OdbcLoginFixture): the user's own
// tables, and a password that cannot add attributes to the connection. Skipped without the test server.
#include "tests/veltrane/shell/OdbcLoginFixture.h"

#include "common/core/db/OdbcEscape.h"

namespace {

using LoginOdbc = OdbcLoginFixture;

TEST_F(LoginOdbc, LogsInWithTheUsersOwnTables) {
  ASSERT_EQ(connect(password), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->gMainConn->engine(), db::Engine::Odbc);
  EXPECT_EQ(state->gUnitCode, "650000 新疆维吾尔自治区");
  EXPECT_EQ(state->gUseFeeRate, "800");
  EXPECT_TRUE(state->gRemindExpiry);
  EXPECT_FALSE(state->gRemindOverdue);
  EXPECT_EQ(state->gDBCheckResult, 0);
  EXPECT_TRUE(state->gDBUpgraded);
  EXPECT_EQ(firstUses, 0);
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(LoginOdbc, APasswordCannotAddAttributesToTheConnection) {
  // Without escaping, "wrong;PWD=<right>" would log in with the right password.
  EXPECT_EQ(connect(QStringLiteral("wrong;PWD=") + password), forms::LoginOutcome::BadCredentials);
  EXPECT_EQ(connect(QStringLiteral("wrong")), forms::LoginOutcome::BadCredentials);
  EXPECT_FALSE(messages.texts().join('\n').contains(password));
}

}  // namespace

namespace {

TEST(OdbcEscape, PasswordsAndUserNames) {
  const std::pair<const char*, const char*> passwords[] = {{"", ""},          {"plain", "plain"}, {"a;b", "{a;b}"},
                                                           {"a}b", "{a}}b}"}, {"{x}", "{{x}}}"},  {" lead", "{ lead}"},
                                                           {"a=b", "a=b"}};
  for (const auto& [password, value] : passwords)
    EXPECT_EQ(db::odbcPasswordValue(password), QString(value)) << password;
  EXPECT_EQ(db::odbcUserValue("CLERK"), QString("CLERK"));
  EXPECT_FALSE(db::odbcUserValue("A;PWD=x"));
  EXPECT_FALSE(db::odbcUserValue("{A}"));
}

}  // namespace
