#include "veltrane/query/QueryCommands.h"

#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/query/dataQuery1.h"

void registerQueryCommands(CommandRegistry& commands, const std::function<query::QueryEnvironment()>& makeEnvironment,
                           const std::function<void()>& clearQueryTable, QWidget* mainWindow) {
  commands.add(QStringLiteral("DB_Query"), [makeEnvironment, clearQueryTable, mainWindow] {
    clearQueryTable();
    query::dataQuery1 screen(makeEnvironment(), mainWindow);
    screen.exec();
  });
}
