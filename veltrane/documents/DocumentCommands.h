#pragma once
// The menu commands of the documents area: 采矿权处罚管理 (MENU_RCITEM(9)), 采矿权到期检查
// (MENU_RCITEM(10)) and 发文管理 (DOC), each opening its window modally.

#include <QString>
#include <functional>

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace session {
struct AppState;
}

namespace documents {

class PrintDesk;

struct DocumentCommandServices {
  std::function<PrintDesk&()> desk;              // the program's print desk
  std::function<QString(QWidget*)> pickLicence;  // the licence picker: the chosen licence, "" on cancel
  std::function<void()> afterDailyWork;          // the main window's status-bar rule
};

void registerDocumentCommands(ui::CommandRegistry& commands, session::AppState& state,
                              const DocumentCommandServices& services, QWidget* mainWindow);

}  // namespace documents
