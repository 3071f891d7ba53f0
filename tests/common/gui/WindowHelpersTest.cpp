// Cascade steps and the status-bar rule of the registration windows.
#include "common/gui/ui/WindowHelpers.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <array>

namespace {

TEST(WindowHelpers, CountSetFlags) {
  std::array<bool, 7> flags{};
  flags[6] = true;  // Cession opened alone
  EXPECT_EQ(ui::CountSetFlags(flags), 0);
  flags = {true, true, true, false, false, false, false};  // Register and update open, extent just set
  EXPECT_EQ(ui::CountSetFlags(flags), 2);
  flags = {};
  EXPECT_EQ(ui::CountSetFlags(flags), -1);
}

TEST(WindowHelpers, MDIChildTest) {
  QMdiArea area;
  EXPECT_FALSE(ui::MDIChildTest(&area, 0));
  EXPECT_FALSE(ui::MDIChildTest(&area, 1));
  QMdiSubWindow* first = area.addSubWindow(new QLabel("Register"));
  EXPECT_TRUE(ui::MDIChildTest(&area, 0));   // the menu hides the status bar
  EXPECT_FALSE(ui::MDIChildTest(&area, 1));  // the last registration window closing shows it again
  area.addSubWindow(new QLabel("update"));
  EXPECT_TRUE(ui::MDIChildTest(&area, 1));  // another one is still open
  area.removeSubWindow(first);
  delete first;
  EXPECT_FALSE(ui::MDIChildTest(&area, 1));
  EXPECT_FALSE(ui::MDIChildTest(nullptr, 0));
}

}  // namespace
