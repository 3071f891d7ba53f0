#pragma once
// The menu commands of the register's exchange: 数据库导出 (DB_OUT), 数据库导入 (DB_IN)
// and 数据库拆分(按省) (DBASE_DIVI).

namespace ui {
class CommandRegistry;
}
class QWidget;
namespace session {
struct AppState;
}

namespace exchange {

void registerExchangeCommands(ui::CommandRegistry& commands, session::AppState& state, QWidget* mainWindow);

}  // namespace exchange
