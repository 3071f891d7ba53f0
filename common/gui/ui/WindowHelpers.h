#pragma once
// Placement and status-bar rules of the registration windows (MDI children of the main window).

#include <span>

class QMdiArea;
class QWidget;

namespace ui {

/// The number of set flags minus 1: the cascade step of a registration window that has just set its
/// own flag among the open screens' flags (0 for a window opened alone, 2 for the third one open).
int CountSetFlags(std::span<const bool> openRegForms);

/// False when the main window's MDI area holds no child window; otherwise true when n is 0 or the
/// number of child windows differs from n. A registration window calls it with 1 while it closes
/// (it still counts itself) and shows the status bar again on false; the menu calls it with 0 after
/// opening a screen and hides the status bar on true.
bool MDIChildTest(const QMdiArea* area, int n);

/// Makes the child window that holds screen the area's active one, raised and holding the main
/// window's focus, so that the focus coming back after a message box does not activate another child.
/// Nothing happens when screen is not shown in a child window of the area.
void bringToFront(QMdiArea* area, QWidget* screen);
}  // namespace ui
