#pragma once
// The daily-work and query commands of the registration area, registered with the program's menu.

#include <QString>
#include <functional>

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms
namespace session {
struct AppState;
}
namespace documents {
class PrintDesk;
}

namespace registration {

/// How the main window opens a case screen: the probe of its table, the loading box, the screen
/// (made by the second argument) added as an MDI child.
using OpenCaseScreen = std::function<void(const QString& table, const std::function<QWidget*()>& makeScreen)>;
/// The program's print desk, on which the transfer screen prints its letter.
using PrintDeskProvider = std::function<documents::PrintDesk*()>;

/// 采矿权新立申请 (MENU_RCITEM(3)), 采矿权变更申请 (MENU_RCITEM(4)) and 许可证号查询 (Licence_Query, F9).
void registerRegistrationCommands(ui::CommandRegistry& commands, session::AppState& state, forms::RegShell& shell,
                                  const OpenCaseScreen& openCaseScreen, const PrintDeskProvider& printDesk,
                                  QWidget* mainWindow);

}  // namespace registration
