#include "common/gui/ui/WindowHelpers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace ui {

int CountSetFlags(std::span<const bool> openRegForms) {
  return int(std::count(openRegForms.begin(), openRegForms.end(), true)) - 1;
}

bool MDIChildTest(const QMdiArea* area, int n) {
  const int children = area ? int(area->subWindowList().size()) : 0;
  if (children == 0) return false;
  return n == 0 || children != n;
}

void bringToFront(QMdiArea* area, QWidget* screen) {
  auto* sub = screen ? qobject_cast<QMdiSubWindow*>(screen->parentWidget()) : nullptr;
  if (!area || !sub || !area->subWindowList().contains(sub) || sub->isHidden()) return;
  area->setActiveSubWindow(sub);
  sub->raise();
  // The area leaves the focus alone when the child already counts as active; the focus the main
  // window gets back after a message box must lie in this child.
  const QWidget* focus = sub->window()->focusWidget();
  if (!focus || !sub->isAncestorOf(focus)) screen->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
