#include "veltrane/registration/RegistrationCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "forms/frame/RegShell.h"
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
#include <QMdiSubWindow>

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
  // 采矿权变更申请: an open change screen comes to the front; otherwise it opens on the pending changes.
  commands.add(QStringLiteral("MENU_RCITEM(4)"), [&shell, openCaseScreen] {
    if (UpdateScreen* open = findUpdateScreen(shell.mdiArea())) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) shell.mdiArea()->setActiveSubWindow(sub);
      return;
    }
    openCaseScreen(QStringLiteral("采矿变更登记"), [&shell]() -> QWidget* { return new UpdateScreen(shell); });
  });
  // 采矿权延续申请: an open extension screen comes to the front; otherwise it opens on the pending extensions.
  commands.add(QStringLiteral("MENU_RCITEM(5)"), [&shell, openCaseScreen] {
    if (ExtentScreen* open = findExtentScreen(shell.mdiArea())) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) shell.mdiArea()->setActiveSubWindow(sub);
      return;
    }
    openCaseScreen(QStringLiteral("采矿延续登记"), [&shell]() -> QWidget* { return new ExtentScreen(shell); });
  });
  // 规划矿区: an open planning-area screen comes to the front; otherwise it opens on every area.
  commands.add(QStringLiteral("MENU_RCITEM(0)"), [&shell, openCaseScreen] {
    if (Pertect_Area* open = findPertectArea(shell.mdiArea())) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) shell.mdiArea()->setActiveSubWindow(sub);
      return;
    }
    openCaseScreen(QStringLiteral("国家规划区域"), [&shell]() -> QWidget* { return new Pertect_Area(shell); });
  });
  // 划定矿区范围: an open delineation screen comes to the front; otherwise it opens on the pending ones.
  commands.add(QStringLiteral("MENU_RCITEM(2)"), [&shell, openCaseScreen] {
    if (Pre_Area* open = findPreArea(shell.mdiArea())) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) shell.mdiArea()->setActiveSubWindow(sub);
      return;
    }
    openCaseScreen(QStringLiteral("划定矿区范围"), [&shell]() -> QWidget* { return new Pre_Area(shell); });
  });
  // 采矿权注销申请: an open cancellation screen comes to the front; otherwise it opens on the pending ones.
  commands.add(QStringLiteral("MENU_RCITEM(7)"), [&shell, openCaseScreen] {
    if (Finish* open = findFinish(shell.mdiArea())) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) shell.mdiArea()->setActiveSubWindow(sub);
      return;
    }
    openCaseScreen(QStringLiteral("采矿注销登记"), [&shell]() -> QWidget* { return new Finish(shell); });
  });
  commands.add(QStringLiteral("Licence_Query"), [&shell, mainWindow] { showLicenceQuery(shell, mainWindow); });
}
