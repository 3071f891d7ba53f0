#include "veltrane/registration/RegistrationCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/licence/LicenceQueryWindow.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/session/AppState.h"

void registerRegistrationCommands(CommandRegistry& commands, AppState& state, RegShell& shell,
                                  const OpenCaseScreen& openCaseScreen, QWidget* mainWindow) {
  // An open new-registration screen comes to the front; otherwise it opens on the pending applications.
  commands.add(QStringLiteral("MENU_RCITEM(3)"), [&state, &shell, openCaseScreen] {
    if (findRegister(shell.mdiArea())) {
      showRegister(shell);
      return;
    }
    openCaseScreen(QStringLiteral("采矿申请登记"), [&state, &shell]() -> QWidget* {
      state.gRegBrowse = false;
      return new Register(shell);
    });
  });
  commands.add(QStringLiteral("Licence_Query"), [&shell, mainWindow] { showLicenceQuery(shell, mainWindow); });
}
