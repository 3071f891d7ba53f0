// A case screen that goes while the focus stands in an issue-date box whose check refused it: the
// screen is deleted, or closed with every window of the MDI area, without running a leave check on
// boxes that are being destroyed. Every screen with the approval page's issue date is tried.

#include "tests/veltrane/shell/RegFixture.h"

#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/ChangeKind.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>

namespace {

// A screen and its issue-date boxes (year, month, day).
struct IssueDateScreen {
  const char* name;
  forms::RegScreen* screen;
  std::array<QWidget*, 3> date;
};

class ScreenCloseTest : public RegFixture {
 protected:
  void SetUp() override {
    RegFixture::SetUp();
    mainWindow->show();
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    messages.fallback = ui::MsgAnswer::No;  // "此次修改需保存吗?": leave the edits
  }

  template <class Screen, class... Args>
  IssueDateScreen open(const char* name, Args&&... args) {
    Screen* screen = openCase<Screen>(std::forward<Args>(args)...);
    const auto& sp = screen->controls().SPdata;
    return {name, screen, {sp[8], sp[9], sp[10]}};
  }
  IssueDateScreen openRegister() {
    registration::Register* screen = registration::showRegister(*shell);
    settle();
    const auto& sp = screen->controls().SPdata;
    return {"Register", screen, {sp[8], sp[9], sp[10]}};
  }

  // Month 13 typed, then the focus moves on: the check says so and keeps the focus in the year box.
  void refuseIssueDate(const IssueDateScreen& s) {
    for (const QString& key : tabKeys(s.screen)) {
      s.screen->selectTab(key);
      if (s.date[0]->isVisible()) break;
    }
    ASSERT_TRUE(s.date[0]->isVisible());
    forms::setBoxText(s.date[0], QStringLiteral("2005"));
    forms::setBoxText(s.date[1], QStringLiteral("13"));
    forms::setBoxText(s.date[2], QStringLiteral("1"));
    s.date[0]->setFocus();
    settle();
    s.date[1]->setFocus();
    settle();
    ASSERT_TRUE(messages.texts().contains(QStringLiteral("非法日期输入！")))
        << messages.texts().join('|').toStdString();
    ASSERT_EQ(QApplication::focusWidget(), s.date[0]);
    messages.shown.clear();
  }

  const std::vector<std::function<IssueDateScreen()>> screens{
      [this] { return openRegister(); },
      [this] { return open<registration::RewriteScreen>("UpdateScreen", registration::changeScreenKind()); },
      [this] { return open<registration::RewriteScreen>("ExtentScreen", registration::extensionScreenKind()); },
      [this] { return open<registration::Finish>("Finish"); },
      [this] { return open<registration::Pre_Area>("Pre_Area"); },
  };
};

}  // namespace

TEST_F(ScreenCloseTest, AScreenDeletedWithTheFocusInARefusedIssueDateRunsNoCheck) {
  // The screen itself deleted (its boxes go while the focus stands in one of them), or its MDI window.
  const std::function<QWidget*(forms::RegScreen*)> deleted[] = {
      [](forms::RegScreen* screen) -> QWidget* { return screen; },
      [](forms::RegScreen* screen) { return screen->parentWidget(); }};
  for (const auto& which : deleted) {
    for (const auto& openScreen : screens) {
      const IssueDateScreen s = openScreen();
      SCOPED_TRACE(s.name);
      refuseIssueDate(s);
      QWidget* window = s.screen->parentWidget();
      delete which(s.screen);
      settle();
      EXPECT_FALSE(messages.texts().contains(QStringLiteral("非法日期输入！")))
          << messages.texts().join('|').toStdString();
      messages.shown.clear();
      if (!shell->area->subWindowList().isEmpty()) delete window;  // the empty MDI window of a deleted screen
      EXPECT_TRUE(shell->area->subWindowList().isEmpty());
    }
  }
}

TEST_F(ScreenCloseTest, ClosingEveryWindowWithTheFocusInARefusedIssueDateRunsNoCheck) {
  for (const auto& openScreen : screens) {
    const IssueDateScreen s = openScreen();
    SCOPED_TRACE(s.name);
    refuseIssueDate(s);
    shell->area->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(shell->area->subWindowList().isEmpty());
    EXPECT_FALSE(messages.texts().contains(QStringLiteral("非法日期输入！")))
        << messages.texts().join('|').toStdString();
    messages.shown.clear();
  }
}
