/*
 * Opens the licence query window and carries a licence from it to the register screen. The
 * window's openRegister hook calls openRegisterOnLicence, which closes an open register if it may,
 * stores the selection in the shared state and then shows the screen. The hooks hold the shell by
 * reference, so it must outlive the window.
 */
#include "veltrane/registration/licence/LicenceQueryWindow.h"

#include "forms/frame/RegShell.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/XKZ_Query.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>

XKZ_Query* showLicenceQuery(RegShell& shell, QWidget* mainWindow) {
  // The pointer turns null when the window is destroyed, and the next call then builds a new one;
  // a window that is merely hidden is shown again.
  static QPointer<XKZ_Query> open;
  if (!open) {
    RegState& state = shell.regState();
    XKZ_Query::Hooks hooks;
    hooks.openRegister = [&shell](const QString& licence) { openRegisterOnLicence(shell, licence); };
    hooks.showHelp = [&shell](QWidget* parent, int context) { shell.showHelp(parent, context); };
    open = new XKZ_Query(shell.mainConn(), state.curXkzh, state.curOperation, hooks, mainWindow);
    open->setProperty("helpContext", XKZ_Query::kHelpContext);
  }
  open->show();
  if (const QMdiArea* area = shell.mdiArea()) open->placeInCorner(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
  open->raise();
  open->activateWindow();
  return open;
}

void openRegisterOnLicence(RegShell& shell, const QString& licence) {
  if (shell.registerMenuEnabled()) {
    // The guarded pointer is tested again after closeScreen, which may have destroyed the screen;
    // one that is still visible is left alone.
    if (QPointer<Register> screen = findRegister(shell.mdiArea())) {
      screen->closeScreen();
      // A window that closed goes now, so that a new one opens on the licence.
      if (screen && !screen->isVisible()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  shell.regState().querySelection = RecordSelection::byLicence(licence);
  showRegister(shell);
}
