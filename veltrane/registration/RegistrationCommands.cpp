/*
 * Binds menu command names to actions that open the registration screens. A command first looks
 * for an open screen of its kind in the shell's MDI area and brings it to the front. If there is
 * none, it hands a table name and a factory to openCaseScreen. The helpers plain and rewrite only
 * choose the finder and the factory, and frontOrOpen does the registering. The actions run long
 * after this function has returned and keep references to the shell and the state, so both must
 * outlive the command registry's entries.
 */
#include "veltrane/registration/RegistrationCommands.h"

#include "common/core/db/SchemaNames.h"
#include "common/gui/ui/CommandRegistry.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/frame/FieldTable.h"
#include "forms/frame/RegShell.h"
#include "veltrane/registration/casescreen/RewriteScreen.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"
#include "veltrane/registration/casescreen/RightCaseScreen.h"
#include "veltrane/registration/cession/CessionScreen.h"
#include "veltrane/registration/extent/ExtensionKind.h"
#include "veltrane/registration/finish/Finish.h"
#include "veltrane/registration/pertect/Pertect_Area.h"
#include "veltrane/registration/prearea/Pre_Area.h"
#include "veltrane/registration/register/LicenceQueryWindow.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/ChangeKind.h"
#include "veltrane/session/AppState.h"

#include <QMdiArea>
#include <functional>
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
      // Cleared inside the factory, so the flag changes only when a new Register is really built,
      // and before its constructor can read it.
      state.gRegBrowse = false;
      return new Register(shell);
    });
  });
  // Each case screen: an open one comes to the front; otherwise it opens on its pending cases (the
  // planning areas on every area).
  const auto frontOrOpen = [&](const char* command, const QString& table,
                               const std::function<QWidget*(const QMdiArea*)>& findOpen,
                               const std::function<QWidget*()>& makeScreen) {
    // Table, finder and factory are captured by value because the helper's reference parameters
    // are gone by the time the command runs. Only the shell is kept by reference.
    commands.add(QString::fromLatin1(command), [&shell, openCaseScreen, table, findOpen, makeScreen] {
      if (QWidget* open = findOpen(shell.mdiArea())) {
        ui::bringToFront(shell.mdiArea(), open);
        return;
      }
      openCaseScreen(table, makeScreen);
    });
  };
  // The last argument is an empty tag that carries a type: std::type_identity<Finish>{} makes
  // Screen stand for Finish without building a screen.
  const auto plain = [&](const char* command, const QString& table, auto screenType) {
    using Screen = typename decltype(screenType)::type;
    frontOrOpen(
        command, table, [](const QMdiArea* area) { return findCaseScreen<Screen>(area); },
        [&shell]() -> QWidget* { return new Screen(shell); });
  };
  // Commands 4 and 5 open the same class, so the search goes by kind as well; by class alone, one
  // command would raise the other's screen. The kind is held by reference and must live as long as
  // the commands.
  const auto rewrite = [&](const char* command, const RewriteScreenKind& kind) {
    frontOrOpen(
        command, kind.fields().table(), [&kind](const QMdiArea* area) { return findRewriteScreen(area, kind); },
        [&shell, &kind]() -> QWidget* { return new RewriteScreen(shell, kind); });
  };
  rewrite("MENU_RCITEM(4)", changeScreenKind());
  rewrite("MENU_RCITEM(5)", extensionScreenKind());
  // Written out instead of going through plain, because this constructor also takes the print desk
  // provider. The provider is passed on uncalled.
  frontOrOpen(
      "MENU_RCITEM(6)", schema::kTransferTable,
      [](const QMdiArea* area) { return findCaseScreen<CessionScreen>(area); },
      [&shell, printDesk]() -> QWidget* { return new CessionScreen(shell, printDesk); });
  plain("MENU_RCITEM(0)", schema::kPlanningAreaTable, std::type_identity<Pertect_Area>{});
  plain("MENU_RCITEM(2)", schema::kDelineationTable, std::type_identity<Pre_Area>{});
  plain("MENU_RCITEM(7)", schema::kCancellationTable, std::type_identity<Finish>{});
  commands.add(QStringLiteral("Licence_Query"), [&shell, mainWindow] { showLicenceQuery(shell, mainWindow); });
}

}  // namespace registration
