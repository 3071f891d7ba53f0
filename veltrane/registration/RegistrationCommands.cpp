#include "veltrane/registration/RegistrationCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/casekit/RightCaseScreen.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtentScreen.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/licence/LicenceQueryWindow.h"
#include "veltrane/registration/pertect/Pertect_Area.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/UpdateScreen.h"
#include "veltrane/session/AppState.h"

#include <QMdiArea>
#include <type_traits>

void registerRegistrationCommands(ui::CommandRegistry& commands, session::AppState& state, RegShell& shell,
                                  const OpenCaseScreen& openCaseScreen, const PrintDeskProvider& printDesk,
                                  QWidget* mainWindow) {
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
  frontOrOpen("MENU_RCITEM(4)", QStringLiteral("采矿变更登记"), std::type_identity<UpdateScreen>{},
              plain(std::type_identity<UpdateScreen>{}));
  frontOrOpen("MENU_RCITEM(5)", QStringLiteral("采矿延续登记"), std::type_identity<ExtentScreen>{},
              plain(std::type_identity<ExtentScreen>{}));
  frontOrOpen("MENU_RCITEM(6)", QStringLiteral("采矿转让登记"), std::type_identity<CessionScreen>{},
              [&shell, printDesk]() -> QWidget* { return new CessionScreen(shell, printDesk); });
  frontOrOpen("MENU_RCITEM(0)", QStringLiteral("国家规划区域"), std::type_identity<Pertect_Area>{},
              plain(std::type_identity<Pertect_Area>{}));
  frontOrOpen("MENU_RCITEM(2)", QStringLiteral("划定矿区范围"), std::type_identity<Pre_Area>{},
              plain(std::type_identity<Pre_Area>{}));
  frontOrOpen("MENU_RCITEM(7)", QStringLiteral("采矿注销登记"), std::type_identity<Finish>{},
              plain(std::type_identity<Finish>{}));
  commands.add(QStringLiteral("Licence_Query"), [&shell, mainWindow] { showLicenceQuery(shell, mainWindow); });
}
