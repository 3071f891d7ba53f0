#include "veltrane/registration/RegistrationCommands.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/CommandRegistry.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/casescreen/RightCaseScreen.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtentScreen.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/pertect/Pertect_Area.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/LicenceQueryWindow.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/UpdateScreen.h"
#include "veltrane/session/AppState.h"

#include <QMdiArea>
#include <type_traits>

namespace registration {

void registerRegistrationCommands(ui::CommandRegistry& commands, session::AppState& state, forms::RegShell& shell,
                                  const OpenCaseScreen& openCaseScreen, const PrintDeskProvider& printDesk,
                                  QWidget* mainWindow) {
  // An open new-registration screen comes to the front; otherwise it opens on the pending applications.
  commands.add(QStringLiteral("MENU_RCITEM(3)"), [&state, &shell, openCaseScreen] {
    if (findRegister(shell.mdiArea())) {
      showRegister(shell);
      return;
    }
    openCaseScreen(schema::kRegisterTable, [&state, &shell]() -> QWidget* {
      state.gRegBrowse = false;
      return new Register(shell);
    });
  });
  // Each case screen: an open one comes to the front; otherwise it opens on its pending cases (the
  // planning areas on every area).
  const auto frontOrOpen = [&](const char* command, const QString& table, auto screenType,
                               const std::function<QWidget*()>& makeScreen) {
    using Screen = typename decltype(screenType)::type;
    commands.add(QString::fromLatin1(command), [&shell, openCaseScreen, table, makeScreen] {
      if (Screen* open = findCaseScreen<Screen>(shell.mdiArea())) {
        ui::bringToFront(shell.mdiArea(), open);
        return;
      }
      openCaseScreen(table, makeScreen);
    });
  };
  const auto plain = [&shell](auto screenType) {
    return [&shell]() -> QWidget* { return new typename decltype(screenType)::type(shell); };
  };
  frontOrOpen("MENU_RCITEM(4)", schema::kChangeTable, std::type_identity<UpdateScreen>{},
              plain(std::type_identity<UpdateScreen>{}));
  frontOrOpen("MENU_RCITEM(5)", schema::kExtensionTable, std::type_identity<ExtentScreen>{},
              plain(std::type_identity<ExtentScreen>{}));
  frontOrOpen("MENU_RCITEM(6)", schema::kTransferTable, std::type_identity<CessionScreen>{},
              [&shell, printDesk]() -> QWidget* { return new CessionScreen(shell, printDesk); });
  frontOrOpen("MENU_RCITEM(0)", schema::kPlanningAreaTable, std::type_identity<Pertect_Area>{},
              plain(std::type_identity<Pertect_Area>{}));
  frontOrOpen("MENU_RCITEM(2)", schema::kDelineationTable, std::type_identity<Pre_Area>{},
              plain(std::type_identity<Pre_Area>{}));
  frontOrOpen("MENU_RCITEM(7)", schema::kCancellationTable, std::type_identity<Finish>{},
              plain(std::type_identity<Finish>{}));
  commands.add(QStringLiteral("Licence_Query"), [&shell, mainWindow] { showLicenceQuery(shell, mainWindow); });
}

}  // namespace registration
