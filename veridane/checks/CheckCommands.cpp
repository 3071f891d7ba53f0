#include "veridane/checks/CheckCommands.h"

#include "veridane/checks/DC_Test.h"
#include "veridane/shell/DCMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace veridane::checks {

void registerCheckCommands(DCMain& window, VeridaneState& state, CheckState& checks) {
  window.setWorkArea(QStringLiteral("DCTEST"), [&window, &state, &checks] {
    auto* list = new DC_Test(state, checks);
    QMdiSubWindow* frame = window.mdiArea()->addSubWindow(list, Qt::FramelessWindowHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(frame, &QObject::destroyed, &window, [&window] { window.showBars(true); });
    window.showBars(false);
    frame->showMaximized();
    list->open();
  });
}

}  // namespace veridane::checks
