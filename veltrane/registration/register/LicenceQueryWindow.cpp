#include "veltrane/registration/register/LicenceQueryWindow.h"

#include "forms/frame/RegShell.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/licence/XKZ_Query.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

namespace registration {

QRect cornerClearOfBars(QRect area, const QList<QRect>& bars, const QSize& frameSize) {
  // Each pass lifts the bottom above one bar the window would cover; a bar once cleared stays below.
  for (qsizetype pass = 0; pass <= bars.size(); ++pass) {
    const QRect placed(area.bottomRight() - QPoint(frameSize.width() - 1, frameSize.height() - 1), frameSize);
    const auto covered =
        std::find_if(bars.begin(), bars.end(), [&](const QRect& bar) { return bar.intersects(placed); });
    if (covered == bars.end()) break;
    area.setBottom(covered->top() - 1);
  }
  return area;
}

QRect licenceQueryCorner(const QMdiArea* area, const QSize& frameSize) {
  QRect visible(area->mapToGlobal(QPoint(0, 0)), area->size());
  if (const QScreen* screen = area->screen()) visible &= screen->availableGeometry();
  QList<QRect> bars;
  for (const QStatusBar* bar : area->findChildren<QStatusBar*>())
    if (bar->isVisible()) bars.append(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()) & visible);
  return cornerClearOfBars(visible, bars, frameSize);
}

XKZ_Query* showLicenceQuery(forms::RegShell& shell, QWidget* mainWindow) {
  static QPointer<XKZ_Query> open;
  if (!open) {
    forms::RegState& state = shell.regState();
    XKZ_Query::Hooks hooks;
    hooks.openRegister = [&shell](const QString& licence) { openRegisterOnLicence(shell, licence); };
    hooks.showHelp = [&shell](QWidget* parent, int context) { shell.showHelp(parent, context); };
    open = new XKZ_Query(shell.mainConn(), state.curXkzh, state.curOperation, hooks, mainWindow);
    open->setProperty("helpContext", XKZ_Query::kHelpContext);
  }
  open->show();
  if (const QMdiArea* area = shell.mdiArea())
    open->placeInCorner(licenceQueryCorner(area, open->frameGeometry().size()));
  open->raise();
  open->activateWindow();
  return open;
}

void openRegisterOnLicence(forms::RegShell& shell, const QString& licence) {
  if (shell.registerMenuEnabled()) {
    if (QPointer<Register> screen = findRegister(shell.mdiArea())) {
      screen->closeScreen();
      // A window that closed goes now, so that a new one opens on the licence.
      if (screen && !screen->isVisible()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  shell.regState().querySelection = forms::RecordSelection::byLicence(licence);
  showRegister(shell);
}

}  // namespace registration
