// The tool's main window ends cleanly also when a list window is still open: closing the window
// only marks its list windows for deletion, and the program ends before they go.
#include "VeridaneFixture.h"

#include "veridane/shell/DCMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace veridane;

namespace {

using DCMainTest = VeridaneFixture;

TEST_F(DCMainTest, ClosingWithAListWindowOpenEndsWithoutTouchingTheGoneWindow) {
  auto window = std::make_unique<DCMain>(*state);
  window->show();
  // A list window as the check and list areas open one: its closing shows the bars again.
  QMdiSubWindow* frame = window->mdiArea()->addSubWindow(new QWidget);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  int shown = 0;
  QObject::connect(frame, &QObject::destroyed, window.get(), [&shown, w = window.get()] {
    w->showBars(true);
    ++shown;
  });
  window->showBars(false);
  frame->show();
  window->close();  // the list window is now only marked for deletion
  window.reset();
  EXPECT_EQ(shown, 1);
}

}  // namespace
