/*
 * Connects the command registry to the program's functional areas, so that menu items and windows
 * find their actions. Each area gets the registry, the main window's widget as parent and
 * callbacks that reach the shared AppState. Most callbacks fetch the connection, caches, printer
 * and settings when they are called, not when they are registered, so they work with the state of
 * that moment. They hold references to the state, the main window and the registry, which must
 * therefore outlive the registered commands.
 */
#include "veltrane/shell/ProgramCommands.h"

#include "common/core/helpers/OperationLog.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/gui/ui/CommandRegistry.h"
#include "common/gui/ui/HelpWindow.h"
#include "forms/frame/RegShell.h"
#include "veltrane/coords/CoordsCommands.h"
#include "veltrane/documents/DocumentCommands.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/exchange/ExchangeCommands.h"
#include "veltrane/fees/FeeCommands.h"
#include "veltrane/gisexport/GisExportCommands.h"
#include "veltrane/map/HitFile.h"
#include "veltrane/map/MapCommands.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/mapprint/frmPrintMap.h"
#include "veltrane/query/QueryCommands.h"
#include "veltrane/registration/RegistrationCommands.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/ProgramFees.h"
#include "veltrane/shell/ProgramPrintDesk.h"
#include "veltrane/shell/ProgramServerLink.h"
#include "veltrane/shell/ProgramWindow.h"
#include "veltrane/spatial/SpatialServices.h"
#include "veltrane/spatial/frmAlarmSeek.h"
#include "veltrane/statistics/StatisticsCommands.h"

namespace veltrane {

namespace {

// The statistics windows over the program's state (their settings live in it for the run).
void registerProgramStatistics(ProgramWindow& mainWindow, ui::CommandRegistry& commands) {
  // The reference is taken from the main window, and the lambdas below keep it after this function
  // has returned; the local program object is only the carrier that hands them over.
  session::AppState& state = mainWindow.state();
  statistics::StatisticsProgram program;
  program.upgraded = [&state] { return state.gDBUpgraded; };
  program.choose = [&state](int kind, int group, int standard) {
    // A negative kind or standard means "leave as it is", while the group is set on every call.
    // choose(-1, 2, -1) changes only gStaGroup, to 2.
    if (kind >= 0) state.gStaKind = kind;
    state.gStaGroup = group;
    if (standard >= 0) state.gStaStandard = standard;
  };
  // The explicit return type matters: without it the lambda would return a copy, and changes to
  // the settings would be lost instead of staying in the state. A report other than Price and
  // Issue gets the mineral settings.
  program.settings = [&state](statistics::StatisticsReport report) -> session::Report_Settings& {
    if (report == statistics::StatisticsReport::Price) return state.gPriceStaSet;
    if (report == statistics::StatisticsReport::Issue) return state.gIssueStaSet;
    return state.gMineralStaSet;
  };
  // Built anew on each call. The structure carries plain pointers into the state, so it owns
  // neither the connection nor the caches.
  program.inputs = [&state] {
    statistics::FigureInputs inputs;
    inputs.connection = state.gMainConn.get();
    inputs.dic = &state.gDicCache;
    inputs.minerals = &state.gMineralCache;
    inputs.unitCode = state.gUnitCode;
    inputs.programFolder = ProgramFolder::path();
    return inputs;
  };
  program.context = [&state] {
    statistics::StatisticsContext context;
    context.connection = state.gMainConn.get();
    context.unitCode = state.gUnitCode;
    context.printer = &programPrintDesk(state).printer();
    context.paperManual = programPrintDesk(state).paperManual();
    // The log path is copied when the context is made, so the logging callback does not depend on
    // the state afterwards.
    context.writeLog = [path = state.gLogFile](const QString& text) { files::OperationLog(path).WriteLog(text); };
    context.showHelp = [](int topic) { ui::HelpWindow::showContext(topic); };
    return context;
  };
  statistics::registerStatisticsCommands(commands, program, mainWindow.widget());
}

}  // namespace

void registerAreaCommands(ProgramWindow& mainWindow, ui::CommandRegistry& commands) {
  casecoords::registerCoordsCommands(commands, mainWindow.widget(),
                                     [](int context) { ui::HelpWindow::showContext(context); });
  const registration::OpenCaseScreen openCaseScreen = [&mainWindow](const QString& table,
                                                                    const std::function<QWidget*()>& makeScreen) {
    mainWindow.openCaseScreen(table, makeScreen);
  };
  session::AppState& state = mainWindow.state();
  registration::registerRegistrationCommands(
      commands, state, mainWindow.regShell(), openCaseScreen, [&state] { return &programPrintDesk(state); },
      mainWindow.widget());
  // These two access objects are made once and serve both the spatial services here and the
  // overlap window of the map below.
  spatial::PrintAccess print;
  print.printer = [&state] { return &programPrintDesk(state).printer(); };
  print.paperManual = [&state] { return programPrintDesk(state).paperManual(); };
  const spatial::RemoteAccess remote = overlapServerLink(state);
  spatial::installSpatialServices(state, mainWindow.regShell(), print, remote);
  query::registerQueryCommands(
      commands,
      [&state] {
        query::QueryEnvironment environment;
        environment.connection = state.gMainConn.get();
        environment.caches = {&state.gMineralCache, &state.gDicCache};
        environment.flags = &state.gQueryFieldFlags;
        environment.printer = &programPrintDesk(state).printer();
        environment.paperManual = programPrintDesk(state).paperManual();
        // The server link is added last, to an environment whose local fields are already filled.
        addQueryServerLink(state, environment);
        return environment;
      },
      [&state] { state.gQueryTable.clear(); }, mainWindow.widget());
  mapwindow::registerMapCommands(
      commands, state, mainWindow.regShell().services(), mainWindow.widget(),
      [&commands] { commands.run(QStringLiteral("Coor_Tans")); },
      [&state](QWidget* window) {
        // The callback receives a plain QWidget. For a window that is not a frmMap the cast gives
        // null and nothing is printed.
        if (auto* map = qobject_cast<mapwindow::frmMap*>(window)) {
          documents::PrintDesk& desk = programPrintDesk(state);
          mapprint::frmPrintMap::open(state, *map, desk.printer(), desk.paperManual());
        }
      },
      [&state, print, remote](mapwindow::MapWindowServices& services) {
        // print and remote are copied into this lambda because they are locals of
        // registerAreaCommands and are gone when the window is opened; the state is held by
        // reference.
        services.overlapWindow = [&state, print, remote](QWidget* parent, const coords::CurrentProject& project,
                                                         const QString& checkCood) {
          spatial::showOverlapWindow(state, parent, project, checkCood, QString(), print, remote);
        };
        addMapServerLink(state, services);
        services.checkProjectBound = [&state](QWidget* parent, const QString& table, qint64 sqxh, int showPass) {
          spatial::checkProjectBound(state, parent, table, sqxh, showPass);
        };
        services.showCoordinates = [&state](QWidget* parent) { spatial::showMineView1(state, parent); };
        services.alarmSeek = [&state](QWidget* parent) {
          spatial::AlarmSeekContext context;
          context.district = {state.gMainConn.get(), state.gMapDB.get(), &state.oSpaDB, state.gUnitCode};
          context.hitFile = HitFile::path();
          context.showResult = [&state] {
            // The flag is cleared before the list is shown, so the new result counts as not loaded
            // yet. With no map window loaded the flag stays cleared and nothing is shown.
            state.gSeekResultLoaded = false;
            if (mapwindow::frmMap* window = mapwindow::loadedMapWindow(state)) window->showResultList();
          };
          auto* window = new spatial::frmAlarmSeek(context, parent);
          // show() returns at once and nobody keeps the pointer, so the window has to delete
          // itself when it is closed.
          window->setAttribute(Qt::WA_DeleteOnClose);
          window->show();
        };
      });
  documents::DocumentCommandServices services;
  services.desk = [&state]() -> documents::PrintDesk& { return programPrintDesk(state); };
  services.pickLicence = [&state](QWidget* parent) {
    QString licence;
    registration::ID_SELECT picker(*state.gMainConn, licence, QString(), {}, parent);
    // The outcome of exec() is not looked at: the caller gets the string as it stands after the
    // dialog closes, empty if nothing was put into it.
    picker.exec();
    return licence;
  };
  services.afterDailyWork = [&mainWindow] { mainWindow.hideStatusBarForChildren(); };
  documents::registerDocumentCommands(commands, state, services, mainWindow.widget());
  exchange::registerExchangeCommands(commands, state, mainWindow.widget());
  registerProgramStatistics(mainWindow, commands);
  gisexport::registerGisExportCommands(commands, state, mainWindow.widget());
  registerServerLink(state, commands, mainWindow.widget());
  // The fee context is also made on demand, from the state and the registration state of the shell
  // at that time.
  fees::registerFeeCommands(
      commands, [&state, &mainWindow] { return programFeeContext(state, mainWindow.regShell().regState()); },
      mainWindow.widget());
}

}  // namespace veltrane
