/*
 * Connects the DCTEST button with a handler that builds the check list in a frameless MDI window.
 * The handler keeps references, so window, state, checks and services must outlive it.
 */
#include "veridane/checks/CheckCommands.h"

#include "veridane/checks/DC_Test.h"
#include "veridane/shell/DCMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace veridane::checks {

void registerCheckCommands(DCMain& window, VeridaneState& state, CheckState& checks,
                           const DC_Test::Services& services) {
  window.setWorkArea(QStringLiteral("DCTEST"), [&window, &state, &checks, &services] {
    auto* list = new DC_Test(state, checks, services);
    QMdiSubWindow* frame = window.mdiArea()->addSubWindow(list, Qt::FramelessWindowHint);
    // Closing must destroy the frame, since the bars come back on its destroyed signal.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(frame, &QObject::destroyed, &window, [&window] { window.showBars(true); });
    window.showBars(false);
    frame->showMaximized();
    list->open();
  });
}

}  // namespace veridane::checks
