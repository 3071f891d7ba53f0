/*
 * Adds the menu command that opens the coordinate conversion window.
 */
#include "veltrane/coords/CoordsCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/coords/frmCord.h"

namespace casecoords {

void registerCoordsCommands(ui::CommandRegistry& commands, QWidget* mainWindow, std::function<void(int)> showHelp) {
  commands.add(QStringLiteral("Coor_Tans"), [mainWindow, showHelp] {
    // Looked up before showWindow, because connecting again on a window that is already open would
    // call showHelp twice per request.
    const bool fresh = !mainWindow->findChild<frmCord*>(QString(), Qt::FindDirectChildrenOnly);
    frmCord* window = frmCord::showWindow(mainWindow);
    if (fresh) QObject::connect(window, &frmCord::helpRequested, window, showHelp);
  });
}

}  // namespace casecoords
