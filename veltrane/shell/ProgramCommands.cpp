#include "veltrane/shell/ProgramCommands.h"

#include "common/gui/ui/HelpWindow.h"
#include "forms/frame/RegShell.h"
#include "veltrane/coords/CoordsCommands.h"
#include "veltrane/documents/DocumentCommands.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/map/MapCommands.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/mapprint/frmPrintMap.h"
#include "veltrane/query/QueryCommands.h"
#include "veltrane/registration/RegistrationCommands.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/MAINMENU.h"
#include "veltrane/shell/ProgramPrintDesk.h"

void registerAreaCommands(MAINMENU& mainWindow, CommandRegistry& commands) {
  registerCoordsCommands(commands, &mainWindow, [](int context) { HelpWindow::showContext(context); });
  const OpenCaseScreen openCaseScreen = [&mainWindow](const QString& table,
                                                      const std::function<QWidget*()>& makeScreen) {
    mainWindow.openCaseScreen(table, makeScreen);
  };
  registerRegistrationCommands(commands, mainWindow.state(), mainWindow.regShell(), openCaseScreen, &mainWindow);
  AppState& state = mainWindow.state();
  registerQueryCommands(
      commands,
      [&state] {
        query::QueryEnvironment environment;
        environment.connection = state.gMainConn.get();
        environment.caches = {&state.gMineralCache, &state.gDicCache};
        environment.flags = &state.gQueryFieldFlags;
        environment.printer = &programPrintDesk(state).printer();
        environment.paperManual = programPrintDesk(state).paperManual();
        return environment;
      },
      [&state] { state.gQueryTable.clear(); }, &mainWindow);
  registerMapCommands(
      commands, state, mainWindow.regShell().services(), &mainWindow,
      [&commands] { commands.run(QStringLiteral("Coor_Tans")); },
      [&state](QWidget* window) {
        if (auto* map = qobject_cast<frmMap*>(window)) {
          documents::PrintDesk& desk = programPrintDesk(state);
          mapprint::frmPrintMap::open(state, *map, desk.printer(), desk.paperManual());
        }
      });
  documents::DocumentCommandServices services;
  services.desk = [&state]() -> documents::PrintDesk& { return programPrintDesk(state); };
  services.pickLicence = [&state](QWidget* parent) {
    QString licence;
    ID_SELECT picker(*state.gMainConn, licence, QString(), {}, parent);
    picker.exec();
    return licence;
  };
  services.afterDailyWork = [&mainWindow] { mainWindow.hideStatusBarForChildren(); };
  documents::registerDocumentCommands(commands, state, services, &mainWindow);
}
