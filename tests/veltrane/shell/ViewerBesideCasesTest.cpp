// The read-only viewer that 调库 opens stays beside the case screens without steering them: a screen
// opened from the menu while it is open opens in its normal (pending) mode, and closing the viewer
// brings back the screen whose 调库 opened it.

#include "tests/veltrane/shell/RegFixture.h"
#include "tests/veltrane/shell/ShellFixture.h"

#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegToolbar.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/ChangeKind.h"
#include "veltrane/shell/LoginService.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/MainMenuBar.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/DialogMessageService.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/extent/ExtentFields.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace extentbox = registration::extentbox;
namespace updatebox = registration::updatebox;

/// Messages as the program shows them: a modal box that takes the focus from the main window, answered
/// once it has become the active window.
class ModalMessages : public ui::MessageService {
 public:
  ui::MsgAnswer present(QWidget* parent, const ui::Message& message) override {
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      EXPECT_TRUE(QTest::qWaitForWindowActive(box));
      if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->accept();
    });
    return ui::DialogMessageService().show(parent, message);
  }

  /// Installs the service for a test's scope and puts the scripted one back afterwards.
  struct Installed {
    Installed() : scripted(ui::MessageService::install(std::make_unique<ModalMessages>())) {}
    ~Installed() { ui::MessageService::install(std::move(scripted)); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    std::unique_ptr<ui::MessageService> scripted;
  };
};

class ViewerBesideCasesTest : public RegFixture {
 protected:
  void SetUp() override {
    RegFixture::SetUp();
    addApplication(1, QStringLiteral("甲矿"), 1010, {{QStringLiteral("许可证号"), testworld::kScreenRight}});
    mainWindow->show();
    settle();
  }

  /// The extension screen with its viewer open on the right.
  registration::RewriteScreen* extensionWithViewer() {
    registration::RewriteScreen* extension = openCase<registration::RewriteScreen>(registration::extensionScreenKind());
    forms::setBoxText(extension->controls().p1DATA[extentbox::kFormerLicence], testworld::kScreenRight);
    extension->Command3_Click();
    settle();
    return extension;
  }
};

TEST_F(ViewerBesideCasesTest, ScreensOpenedWhileTheViewerIsOpenStartInPendingMode) {
  addCase(QStringLiteral("采矿变更登记"), 1, 20, QStringLiteral("乙矿"),
          {{QStringLiteral("原许可证号"), testworld::kScreenRight}});
  extensionWithViewer();
  registration::Register* viewer = registration::findRegister(shell->area);
  ASSERT_TRUE(viewer != nullptr);
  ASSERT_TRUE(viewer->isBrowse());

  const auto opensPending = [this](forms::RegScreen* screen) {
    EXPECT_TRUE(screen->isPending());
    EXPECT_TRUE(screen->returnButton()->isHidden());
    ASSERT_GT(screen->list()->count(), 0);
    EXPECT_EQ(screen->list()->item(screen->list()->count() - 1)->text(), forms::newEntryText());
    for (const char* key : {"ReadDisk", "Delete"}) EXPECT_TRUE(screen->isCommandEnabled(QString::fromUtf8(key))) << key;
  };
  {
    SCOPED_TRACE("change");
    registration::RewriteScreen* change = openCase<registration::RewriteScreen>(registration::changeScreenKind());
    opensPending(change);
    EXPECT_EQ(entries(change->list()).first(), QStringLiteral("乙矿"));
    EXPECT_TRUE(change->controls().Command3->isVisible());  // 调库
  }
  {
    SCOPED_TRACE("transfer");
    opensPending(openCase<registration::CessionScreen>());
  }
  // The viewer keeps its right all the while.
  EXPECT_TRUE(viewer->isBrowse());
  EXPECT_EQ(entries(viewer->list()), QStringList{QStringLiteral("甲矿")});
}

// The same in the program's main window, where the menu opens the screens.
class ViewerInMainWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    addParameterRow(QStringLiteral("420000 湖北省国土资源厅"));
    ASSERT_TRUE(registerDb()
                    .insertRow(schema::kRegisterTable,
                               {QStringLiteral("申请序号"), QStringLiteral("矿山名称"), QStringLiteral("项目类型"),
                                QStringLiteral("许可证号")},
                               {1, QStringLiteral("甲矿"), 1010, testworld::kScreenRight})
                    .ok);
    writeCompleteIni();
    veltrane::LoginService service(*state, nullptr);
    service.Readini(iniPath());
    ASSERT_EQ(service.Connect_DB("CLERK", ""), forms::LoginOutcome::Connected);
    window = std::make_unique<veltrane::MAINMENU>(*state);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    if (window) window->mdiArea()->closeAllSubWindows();
    window.reset();
    ShellFixture::TearDown();
  }
  template <class Screen>
  Screen* openFromMenu(const char* item) {
    window->menu().item(QString::fromUtf8(item))->trigger();
    QApplication::processEvents();
    QMdiSubWindow* active = window->mdiArea()->activeSubWindow();
    return active ? qobject_cast<Screen*>(active->widget()) : nullptr;
  }
  /// The focus lies in the child window of screen (where it returns after a message box).
  static bool holdsFocus(const QWidget* screen) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* sub = screen->parentWidget();
    return focus && (focus == sub || sub->isAncestorOf(focus));
  }
  QWidget* front() const {
    QMdiSubWindow* active = window->mdiArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
  }

  std::unique_ptr<veltrane::MAINMENU> window;
};

TEST_F(ViewerInMainWindowTest, ClosingTheViewerBringsBackTheScreenThatFetchedTheRight) {
  auto* extension = openFromMenu<registration::RewriteScreen>("MENU_RCITEM(5)");
  ASSERT_TRUE(extension != nullptr);
  forms::setBoxText(extension->controls().p1DATA[extentbox::kFormerLicence], testworld::kScreenRight);
  extension->Command3_Click();
  ASSERT_TRUE(registration::findRegister(window->mdiArea()) != nullptr);

  auto* change = openFromMenu<registration::RewriteScreen>("MENU_RCITEM(4)");
  ASSERT_TRUE(change != nullptr);
  forms::setBoxText(change->controls().p1DATA[updatebox::kFormerLicence], testworld::kScreenRight);
  change->Command3_Click();  // the extension's viewer gives way to the change's
  registration::Register* viewer = registration::findRegister(window->mdiArea());
  ASSERT_TRUE(viewer != nullptr);
  EXPECT_EQ(front(), viewer);

  viewer->closeScreen();
  QApplication::processEvents();
  EXPECT_EQ(registration::findRegister(window->mdiArea()), nullptr);
  EXPECT_EQ(front(), change);
}

// The fee reminder of 调库 takes the focus while the viewer changes hands; when it is answered the
// viewer is in front, and closing the viewer brings back the screen whose 调库 opened it.
TEST_F(ViewerInMainWindowTest, TheViewerStaysInFrontOfTheFeeReminderAndHandsTheFrontBack) {
  const ModalMessages::Installed modal;
  auto* extension = openFromMenu<registration::RewriteScreen>("MENU_RCITEM(5)");
  ASSERT_TRUE(extension != nullptr);
  forms::setBoxText(extension->controls().p1DATA[extentbox::kFormerLicence], testworld::kScreenRight);
  extension->Command3_Click();
  auto* change = openFromMenu<registration::RewriteScreen>("MENU_RCITEM(4)");
  ASSERT_TRUE(change != nullptr);
  forms::setBoxText(change->controls().p1DATA[updatebox::kFormerLicence], testworld::kScreenRight);
  change->Command3_Click();
  window->activateWindow();  // the window manager hands the focus back once the reminder is answered
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QApplication::processEvents();

  registration::Register* viewer = registration::findRegister(window->mdiArea());
  ASSERT_TRUE(viewer != nullptr);
  EXPECT_EQ(front(), viewer);
  EXPECT_TRUE(holdsFocus(viewer));

  viewer->closeScreen();
  QApplication::processEvents();
  EXPECT_EQ(front(), change);
  EXPECT_TRUE(holdsFocus(change));
}

}  // namespace
