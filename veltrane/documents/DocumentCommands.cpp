/*
 * Binds three menu keys to lambdas that open a modal window on the connection held by the session
 * state at the moment the command runs.
 */
#include "veltrane/documents/DocumentCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/documents/CHECK_DATE.h"
#include "veltrane/documents/GW_View.h"
#include "veltrane/documents/XMCF.h"
#include "veltrane/session/AppState.h"

namespace documents {

// The lambdas copy the services but keep a reference to the state and the raw window pointer, so
// both of those must outlive the registered commands.
void registerDocumentCommands(ui::CommandRegistry& commands, session::AppState& state,
                              const DocumentCommandServices& services, QWidget* mainWindow) {
  commands.add(QStringLiteral("MENU_RCITEM(9)"), [&state, services, mainWindow] {
    XMCF window(*state.gMainConn, {&services.desk(), &state.mapContext, services.pickLicence}, mainWindow);
    window.exec();
    services.afterDailyWork();
  });
  commands.add(QStringLiteral("MENU_RCITEM(10)"), [&state, services, mainWindow] {
    showExpiryCheck(*state.gMainConn, services.desk(), {state.gAheadDays, state.gUnitCode}, mainWindow);
    services.afterDailyWork();
  });
  commands.add(QStringLiteral("DOC"), [&state, services, mainWindow] {
    GW_View browser(*state.gMainConn, services.desk(), mainWindow);
    browser.exec();
  });
}

}  // namespace documents
