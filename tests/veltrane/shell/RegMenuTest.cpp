// Register opened by the main window's daily-work item 采矿权新立申请 after a login on a fixture
// database: the table probe, the screen as an MDI child in pending mode with its pages, list and
// toolbar, the main status bar hidden while it is open and shown again when it closes.

#include "tests/veltrane/shell/ShellFixture.h"

#include "forms/frame/AppList.h"
#include "veltrane/shell/ProgramRegShell.h"
#include "forms/frame/RegToolbar.h"
#include "forms/frame/StatusPanels.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/shell/LoginService.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/MainMenuBar.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>

namespace {

class RegMenuTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    addParameterRow(QStringLiteral("420000 湖北省国土资源厅"));
    for (const auto& [serial, mine] : {std::pair{1, QStringLiteral("乙矿")}, std::pair{2, QStringLiteral("甲矿")}})
      ASSERT_TRUE(registerDb()
                      .insertRow(QStringLiteral("采矿申请登记"),
                                 {QStringLiteral("申请序号"), QStringLiteral("矿山名称"), QStringLiteral("项目类型")},
                                 {serial, mine, 10})
                      .ok);
    writeCompleteIni();
    LoginService service(*state, nullptr);
    service.Readini(iniPath());
    ASSERT_EQ(service.Connect_DB("CLERK", ""), LoginOutcome::Connected);
  }
};

}  // namespace

TEST_F(RegMenuTest, TheMenuItemOpensRegisterOnThePendingApplications) {
  MAINMENU window(*state);
  window.show();
  window.showStatusPanels();
  window.menu().item(QStringLiteral("MENU_RCITEM(3)"))->trigger();

  Register* screen = findRegister(window.mdiArea());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("采矿申请登记"));
  EXPECT_TRUE(screen->isPending());
  EXPECT_TRUE(state->gOpenRegForms[kRegisterFlag]);
  EXPECT_EQ(state->gQueryTable, QStringLiteral("采矿申请登记"));
  EXPECT_TRUE(window.statusBar()->isHidden());

  EXPECT_EQ(screen->pages()->tabBar()->count(), 4);
  EXPECT_EQ(screen->pages()->tabBar()->tabText(3), QStringLiteral("审批表"));
  EXPECT_EQ(screen->list()->count(), 3);
  EXPECT_EQ(screen->list()->item(0)->text(), QStringLiteral("甲矿"));
  EXPECT_TRUE(screen->list()->isNewEntry(2));
  EXPECT_EQ(screen->controls().p1(4), QStringLiteral("甲矿"));
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/2"));
  EXPECT_EQ(screen->toolbar()->keys().size(), 10);
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("Exit"))->isEnabled());
  EXPECT_FALSE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());

  // 退出 closes it; the main window's status bar comes back.
  screen->runCommand(QStringLiteral("Exit"));
  EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(window.statusBar()->isHidden());
  EXPECT_FALSE(state->gOpenRegForms[kRegisterFlag]);
  EXPECT_EQ(state->gCurEntityOID, -1);
}
