#include "veltrane/registration/register/OpenRegister.h"

#include "common/gui/ui/WindowHelpers.h"
#include "forms/frame/RegShell.h"
#include "forms/frame/RegState.h"
#include "veltrane/registration/register/Register.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace registration {

Register* findRegister(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<Register*>(sub->widget())) return screen;
  return nullptr;
}

Register* showRegister(forms::RegShell& shell) {
  QMdiArea* area = shell.mdiArea();
  if (Register* open = findRegister(area)) {
    ui::bringToFront(area, open);
    return open;
  }
  auto* screen = new Register(shell);
  QMdiSubWindow* sub = area->addSubWindow(screen);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  screen->load();
  sub->show();
  area->setActiveSubWindow(sub);
  if (ui::MDIChildTest(area, 0)) shell.setMainStatusBarVisible(false);
  return screen;
}

QWidget* openRegisterViewer(forms::RegShell& shell, const QString& licence, QWidget* opener) {
  if (QPointer<Register> open = findRegister(shell.mdiArea())) {
    open->setOpener(opener);  // the screen asking stands next in line, not the one that opened it
    open->closeScreen();
    if (open && !open->isVisible()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (open) return open;  // the open screen kept its edits
  }
  ui::bringToFront(shell.mdiArea(), opener);
  shell.setRegBrowse(true);
  shell.setRegisterMenuEnabled(false);
  shell.regState().querySelection = forms::RecordSelection::byLicence(licence);
  Register* viewer = showRegister(shell);
  viewer->setOpener(opener);
  return viewer;
}

void closeRightViewer(forms::RegShell& shell) {
  if (shell.registerMenuEnabled()) return;
  if (Register* viewer = findRegister(shell.mdiArea())) {
    viewer->setOpener(nullptr);  // its opener is closing
    viewer->closeScreen();
  }
}

}  // namespace registration
