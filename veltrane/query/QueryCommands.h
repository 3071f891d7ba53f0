#pragma once
// The query commands of the main menu: 数据库查询 (DB_Query) opens the database query screen.

#include "veltrane/query/QueryEnvironment.h"

namespace ui {
class CommandRegistry;
}
class QWidget;

namespace query {

/// Registers DB_Query: clears the query table (clearQueryTable) and shows the screen modally on the
/// environment that makeEnvironment gives.
void registerQueryCommands(ui::CommandRegistry& commands, const std::function<QueryEnvironment()>& makeEnvironment,
                           const std::function<void()>& clearQueryTable, QWidget* mainWindow);

}  // namespace query
