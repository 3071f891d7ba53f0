// The main program logged in on the PostgreSQL test server while the server restarts under an open
// case screen: a save after a restart goes through at once; a save while the server is down is told
// once, in Chinese, keeps the clerk's edits on screen and stores nothing; once the server is back the
// same save in the same session goes through. The operation log names the loss and the reconnection.
// It stops the shared test server, so ctest runs it alone (suites named *ServerRestart*).
#include "tests/support/forms/FrameTestScreen.h"
#include "tests/veltrane/shell/OdbcLoginFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "support/TestServer.h"
#include "veltrane/shell/MAINMENU.h"

#include <QLineEdit>

namespace {

class VeltraneServerRestartTest : public OdbcLoginFixture {
 protected:
  void SetUp() override {
    if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    OdbcLoginFixture::SetUp();
  }
  QString storedName() {
    const db::QueryResult rows =
        admin.query(QStringLiteral("select 矿山名称 from ") + roleTable(schema::kRegisterTable));
    return readRows(rows).isEmpty() ? QString() : rows.at(0).text(0);
  }
};

TEST_F(VeltraneServerRestartTest, TheSessionSavesAgainOnceTheServerIsBack) {
  ASSERT_EQ(connect(password), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  veltrane::MAINMENU window(*state);
  window.showStatusPanels();
  window.show();  // a case screen loads when it is shown
  FrameTestScreen* screen = nullptr;
  window.openCaseScreen(schema::kRegisterTable, [&] { return screen = new FrameTestScreen(window.regShell()); });
  ASSERT_NE(screen, nullptr);
  const auto save = [&](const QString& name) {
    messages.shown.clear();
    screen->name->setText(name);
    screen->runCommand(QStringLiteral("SAVE"));
  };

  save(QStringLiteral("甲矿"));
  ASSERT_EQ(storedName(), QStringLiteral("甲矿")) << messages.texts().join('\n').toStdString();

  // Restarted while the clerk was typing: the save goes through at once.
  ASSERT_TRUE(restartTestServer());
  save(QStringLiteral("甲矿（一）"));
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
  EXPECT_FALSE(screen->isModified());
  EXPECT_EQ(storedName(), QStringLiteral("甲矿（一）"));

  {
    ServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    save(QStringLiteral("甲矿（二）"));
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("与数据库服务器的连接已中断")))
        << messages.texts().first().toStdString();
    EXPECT_TRUE(screen->isModified());
    EXPECT_EQ(screen->name->text(), QStringLiteral("甲矿（二）"));
    ASSERT_TRUE(outage.start());
  }
  EXPECT_EQ(storedName(), QStringLiteral("甲矿（一）"));

  messages.shown.clear();
  screen->runCommand(QStringLiteral("SAVE"));
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
  EXPECT_FALSE(screen->isModified());
  EXPECT_EQ(storedName(), QStringLiteral("甲矿（二）"));

  const QStringList log = fileLines(QStringLiteral("VOR.LOG"));
  EXPECT_EQ(log.filter(QStringLiteral("与数据库服务器【") + dsn + QStringLiteral("】的连接已中断：")).size(), 2);
  EXPECT_EQ(log.filter(QStringLiteral("已重新连接数据库服务器【") + dsn + QStringLiteral("】")).size(), 2);
  EXPECT_FALSE(log.join(u'\n').contains(password));
}

}  // namespace
