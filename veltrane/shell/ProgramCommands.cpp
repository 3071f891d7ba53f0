#include "veltrane/shell/ProgramCommands.h"

#include "common/gui/ui/HelpWindow.h"
#include "forms/frame/RegShell.h"
#include "veltrane/coords/CoordsCommands.h"
#include "veltrane/map/MapCommands.h"
#include "veltrane/registration/RegistrationCommands.h"
#include "veltrane/shell/MAINMENU.h"

void registerAreaCommands(MAINMENU& mainWindow, CommandRegistry& commands) {
  registerCoordsCommands(commands, &mainWindow, [](int context) { HelpWindow::showContext(context); });
  const OpenCaseScreen openCaseScreen = [&mainWindow](const QString& table,
                                                      const std::function<QWidget*()>& makeScreen) {
    mainWindow.openCaseScreen(table, makeScreen);
  };
  registerRegistrationCommands(commands, mainWindow.state(), mainWindow.regShell(), openCaseScreen, &mainWindow);
  registerMapCommands(commands, mainWindow.state(), mainWindow.regShell().services(), &mainWindow,
                      [&commands] { commands.run(QStringLiteral("Coor_Tans")); });
}
