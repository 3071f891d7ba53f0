#include "veltrane/statistics/StatisticsCommands.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/statistics/TKQSTATS.h"
#include "veltrane/statistics/TKQSTA_KZ.h"
#include "veltrane/statistics/TKQSTA_NEW.h"

#include <memory>

namespace statistics {

namespace {

bool refuseOldStructure(const StatisticsProgram& program, QWidget* parent) {
  if (program.upgraded && program.upgraded()) return false;
  ui::information(parent, QStringLiteral("数据库未升级，不能进行此操作!"), QStringLiteral("信息提示"));
  return true;
}

template <typename Window, typename... Args>
void showModal(StatisticsContext context, Report_Settings& settings, QWidget* parent, Args... args) {
  auto holder = std::make_unique<StatisticsContext>(std::move(context));
  Window window(*holder, settings, args..., parent);
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  window.exec();
}

}  // namespace

void registerStatisticsCommands(CommandRegistry& commands, StatisticsProgram program, QWidget* mainWindow) {
  commands.add(QStringLiteral("QY_STAT"), [program, mainWindow] {
    if (refuseOldStructure(program, mainWindow)) return;
    program.choose(0, 0, -1);
    showModal<TKQSTATS>(program.context(), program.settings->price, mainWindow);
  });
  for (int standard : {1, 0}) {
    for (int group = 0; group < 3; ++group) {
      const QString item =
          (standard ? QStringLiteral("Total_sta_SUB(%1)") : QStringLiteral("Total_sta1_SUB(%1)")).arg(group);
      commands.add(item, [program, mainWindow, group, standard] {
        if (refuseOldStructure(program, mainWindow)) return;
        program.choose(1, group, standard);
        showModal<TKQSTA_NEW>(program.context(), program.settings->issue, mainWindow, group, standard == 1);
      });
    }
  }
  for (int item : {0, 2}) {
    commands.add(QStringLiteral("TJ_FZSUB(%1)").arg(item), [program, mainWindow, item] {
      const int group = item == 0 ? 1 : 2;
      program.choose(-1, group, -1);
      showModal<TKQSTA_KZ>(program.context(), program.settings->mineral, mainWindow, group);
    });
  }
}

}  // namespace statistics
