#include "veltrane/registration/register/OpenRegister.h"

#include "common/gui/ui/WindowHelpers.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/register/Register.h"

#include <QMdiArea>
#include <QMdiSubWindow>

Register* findRegister(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<Register*>(sub->widget())) return screen;
  return nullptr;
}

Register* showRegister(RegShell& shell) {
  QMdiArea* area = shell.mdiArea();
  if (Register* open = findRegister(area)) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) area->setActiveSubWindow(sub);
    return open;
  }
  auto* screen = new Register(shell);
  QMdiSubWindow* sub = area->addSubWindow(screen);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  screen->load();
  sub->show();
  area->setActiveSubWindow(sub);
  if (MDIChildTest(area, 0)) shell.setMainStatusBarVisible(false);
  return screen;
}
