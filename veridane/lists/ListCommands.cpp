/*
 * Connects the list windows to the program: a project finder for the check list, and the CHECK
 * work area, whose DC_Check receives a callback that opens the check-list viewer. The callbacks
 * hold references to the session state, not copies.
 */
#include "veridane/lists/ListCommands.h"

#include "forms/shell/LOADPROM.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/lists/DC_Check.h"
#include "veridane/lists/DC_ChkLst.h"
#include "veridane/lists/ListSettings.h"
#include "veridane/lists/Proj_Find.h"
#include "veridane/shell/DCMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace veridane::lists {

checks::DC_Test::ProjectFinder checkListFinder() {
  return [](checks::DC_Test& window) {
    const checks::CheckList& list = window.list();
    QList<QStringList> rows;
    rows.reserve(list.rowCount());
    for (int r = 0; r < list.rowCount(); ++r) rows << list.row(r);
    Proj_Find finder(rows, checkListSource(list.delineation()), &window);
    finder.exec();
    return finder.findKey();
  };
}

void registerListCommands(DCMain& window, VeridaneState& state, CheckState& checks, ListState& lists) {
  const DC_Check::CheckListViewer viewer = [&state, &checks, &lists](const QList<QStringList>& rows, bool delineation,
                                                                     QWidget* parent) {
    forms::LOADPROM box;
    // The constructor builds the whole list, so the loading box stands during that work and is
    // unloaded before exec starts the modal loop.
    DC_ChkLst shown(rows, delineation, state, checks, lists, parent);
    box.unload();
    shown.exec();
  };
  window.setWorkArea(QStringLiteral("CHECK"), [&window, &state, &checks, &lists, viewer] {
    forms::LOADPROM box;
    box.setText(QStringLiteral("正在加载数据,请等候..."));
    auto* list = new DC_Check(state, checks, lists, viewer);
    QMdiSubWindow* frame = window.mdiArea()->addSubWindow(list, Qt::FramelessWindowHint);
    // Closing must destroy the frame, because its destroyed signal is what brings the bars back;
    // without this attribute a closed frame would only be hidden and the bars would stay away.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(frame, &QObject::destroyed, &window, [&window] { window.showBars(true); });
    list->open();
    box.unload();
    frame->showMaximized();
    window.showBars(false);
  });
}

}  // namespace veridane::lists
