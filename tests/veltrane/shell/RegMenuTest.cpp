// Register opened by the main window's daily-work item 采矿权新立申请 after a login on a fixture
// database: the table probe, the screen as an MDI child in pending mode with its pages, list and
// toolbar, the main status bar hidden while it is open and shown again when it closes; its help
// through 帮助 and F1, and F1 in the licence picker and the main window.

#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/frame/AppList.h"
#include "forms/frame/RegToolbar.h"
#include "forms/frame/StatusPanels.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/shell/LoginService.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/MainMenuBar.h"
#include "veltrane/shell/ProgramRegShell.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

using namespace veltrane;

namespace {

namespace appbox = registration::appbox;

class RegMenuTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    addParameterRow(QStringLiteral("420000 湖北省国土资源厅"));
    for (const auto& [serial, mine] : {std::pair{1, QStringLiteral("乙矿")}, std::pair{2, QStringLiteral("甲矿")}})
      ASSERT_TRUE(registerDb()
                      .insertRow(schema::kRegisterTable,
                                 {QStringLiteral("申请序号"), QStringLiteral("矿山名称"), QStringLiteral("项目类型")},
                                 {serial, mine, 10})
                      .ok);
    writeCompleteIni();
    LoginService service(*state, nullptr);
    service.Readini(iniPath());
    ASSERT_EQ(service.Connect_DB("CLERK", ""), forms::LoginOutcome::Connected);
  }
  // The main window after the login, with 采矿权新立申请 chosen.
  static void openFromMenu(MAINMENU& window) {
    window.show();
    window.showStatusPanels();
    window.menu().item(QStringLiteral("MENU_RCITEM(3)"))->trigger();
  }
};

}  // namespace

TEST_F(RegMenuTest, TheMenuItemOpensRegisterOnThePendingApplications) {
  MAINMENU window(*state);
  openFromMenu(window);

  registration::Register* screen = registration::findRegister(window.mdiArea());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->windowTitle(), schema::kRegisterTable);
  EXPECT_TRUE(screen->isPending());
  EXPECT_TRUE(state->gOpenRegForms[forms::kRegisterFlag]);
  EXPECT_EQ(state->gQueryTable, schema::kRegisterTable);
  EXPECT_TRUE(window.statusBar()->isHidden());

  EXPECT_EQ(screen->pages()->tabBar()->count(), 4);
  EXPECT_EQ(screen->pages()->tabBar()->tabText(3), QStringLiteral("审批表"));
  EXPECT_EQ(screen->list()->count(), 3);
  EXPECT_EQ(screen->list()->item(0)->text(), QStringLiteral("甲矿"));
  EXPECT_TRUE(screen->list()->isNewEntry(2));
  EXPECT_EQ(screen->controls().p1(appbox::kMineName), QStringLiteral("甲矿"));
  EXPECT_EQ(screen->statusPanels()->panel(3), QStringLiteral("1/2"));
  EXPECT_EQ(screen->toolbar()->keys().size(), 10);
  EXPECT_TRUE(screen->toolbar()->button(QStringLiteral("Exit"))->isEnabled());
  EXPECT_FALSE(screen->toolbar()->button(QStringLiteral("SAVE"))->isEnabled());

  // 退出 closes it; the main window's status bar comes back.
  screen->runCommand(QStringLiteral("Exit"));
  EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(window.statusBar()->isHidden());
  EXPECT_FALSE(state->gOpenRegForms[forms::kRegisterFlag]);
  EXPECT_EQ(state->gCurEntityOID, -1);
}

TEST_F(RegMenuTest, HelpAndF1OpenTheScreensPages) {
  ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("help"))));
  for (const QString& page : {QStringLiteral("index"), QStringLiteral("4130"), QStringLiteral("4230")})
    ASSERT_TRUE(folder.copyStaged(QStringLiteral("help/%1.html").arg(page)));
  MAINMENU window(*state);
  openFromMenu(window);
  registration::Register* screen = registration::findRegister(window.mdiArea());
  ASSERT_NE(screen, nullptr);
  ui::HelpWindow& help = ui::HelpWindow::instance();

  screen->toolbar()->button(QStringLiteral("Help"))->trigger();  // 帮助
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.currentPage(), folder.filePath(QStringLiteral("help/4130.html")));

  help.close();
  QTest::keyClick(screen->list(), Qt::Key_F1);  // the main menu's F1 does not take it
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.currentPage(), folder.filePath(QStringLiteral("help/4130.html")));

  QString chosen;
  registration::ID_SELECT picker(*state->gMainConn, chosen, QString(), {}, &window);
  picker.show();
  QTest::keyClick(picker.findChild<QLineEdit*>(), Qt::Key_F1);
  EXPECT_EQ(help.currentPage(), folder.filePath(QStringLiteral("help/4230.html")));
  picker.close();

  QTest::keyClick(&window, Qt::Key_F1);  // the main window itself: the index, as its help menu
  EXPECT_EQ(help.currentPage(), folder.filePath(QStringLiteral("help/index.html")));
  help.close();
}
