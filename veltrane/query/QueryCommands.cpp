/*
 * The DB_Query handler holds its callables by copy, so they outlive this call; each run clears the
 * table first and then asks for a new environment.
 */
#include "veltrane/query/QueryCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/query/dataQuery1.h"

namespace query {

void registerQueryCommands(ui::CommandRegistry& commands, const std::function<QueryEnvironment()>& makeEnvironment,
                           const std::function<void()>& clearQueryTable, QWidget* mainWindow) {
  commands.add(QStringLiteral("DB_Query"), [makeEnvironment, clearQueryTable, mainWindow] {
    clearQueryTable();
    dataQuery1 screen(makeEnvironment(), mainWindow);
    screen.exec();
  });
}

}  // namespace query
