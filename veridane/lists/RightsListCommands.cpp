/*
 * Ties two named work areas of the main window to one opener that differs only in the register
 * kind, 1 or 2. The opener stores the kind in the shared check parameters before it builds the
 * list window, which gets no kind argument.
 */
#include "veridane/lists/RightsListCommands.h"

#include "veridane/checks/CheckState.h"
#include "veridane/lists/DC_List.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/VeridaneState.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace veridane::lists {

namespace {

void openRightsList(DCMain& window, VeridaneState& state, CheckState& checks, ListState& lists, qint16 registerKind) {
  checks.gCheckPara[3].registerKind = registerKind;
  auto* list = new DC_List(state, checks, lists);
  // No close box: the window's own 返回 closes it.
  QMdiSubWindow* frame = window.mdiArea()->addSubWindow(
      list, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  // Without this, closing the subwindow would just hide it: destroyed would not fire and the bars
  // would stay hidden.
  frame->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(frame, &QObject::destroyed, &window, [&window] { window.showBars(true); });
  frame->showMaximized();
  window.showBars(false);
}

}  // namespace

void registerRightsListCommands(DCMain& window, VeridaneState& state, CheckState& checks, ListState& lists) {
  window.setWorkArea(QStringLiteral("REPORT"), [&] { openRightsList(window, state, checks, lists, 1); });
  window.setWorkArea(QStringLiteral("REPORT2"), [&] { openRightsList(window, state, checks, lists, 2); });
}

}  // namespace veridane::lists
