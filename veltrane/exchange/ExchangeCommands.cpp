/*
 * Ties three menu commands to the windows that carry them out. Each command builds its window anew
 * on the stack and blocks until the work is over. The handlers keep a reference to state and the
 * pointer to the main window, so both must outlive the registry's use of them.
 */
#include "veltrane/exchange/ExchangeCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/exchange/DB_Export.h"
#include "veltrane/exchange/DB_Import.h"
#include "veltrane/exchange/FloppyDrive.h"
#include "veltrane/exchange/FormDBDivide.h"
#include "veltrane/session/AppState.h"

namespace exchange {

void registerExchangeCommands(ui::CommandRegistry& commands, session::AppState& state, QWidget* mainWindow) {
  commands.add(QStringLiteral("DB_OUT"), [&state, mainWindow] {
    SystemFloppyDrive drive;
    DB_Export dialog(state, drive, &DB_Export::askForTarget, mainWindow);
    dialog.exec();
  });
  // The import runs while its window is up; the menu waits for it and then closes the window.
  commands.add(QStringLiteral("DB_IN"), [&state, mainWindow] {
    SystemFloppyDrive drive;
    // The import gets the map context only when both its library and its database are present.
    forms::MapContext* map = state.mapContext.library && state.mapContext.mapDb ? &state.mapContext : nullptr;
    DB_Import window(state, drive, mainWindow, map);
    window.setWindowModality(Qt::ApplicationModal);
    window.run(&DB_Import::askForSource);
  });
  commands.add(QStringLiteral("DBASE_DIVI"), [&state, mainWindow] {
    FormDBDivide window(state, mainWindow);
    window.exec();
  });
}

}  // namespace exchange
