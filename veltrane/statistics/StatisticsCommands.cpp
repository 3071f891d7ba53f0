/*
 * Ties the statistics menu items to modal windows. A handler checks the database structure where
 * the report needs it, records the menu's choice, builds a fresh context with the report's
 * computation and settings dialog, and runs the window until it closes. The choice is recorded
 * before the inputs and settings are fetched, so those callbacks can already see it. The handlers
 * hold copies of the program's callbacks, so what these refer to must live as long as the
 * handlers.
 */
#include "veltrane/statistics/StatisticsCommands.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/statistics/TKQSTATS.h"
#include "veltrane/statistics/TKQSTA_KZ.h"
#include "veltrane/statistics/TKQSTA_NEW.h"
#include "veltrane/statistics/settings/ReportSettingsDialog.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <memory>

namespace statistics {

namespace {

bool refuseOldStructure(const StatisticsProgram& program, QWidget* parent) {
  // An unset hook counts as not upgraded, so the operation is refused.
  if (program.upgraded && program.upgraded()) return false;
  ui::information(parent, QStringLiteral("数据库未升级，不能进行此操作!"), QStringLiteral("信息提示"));
  return true;
}

// The context of one window: the program's, with its settings dialog and its computation.
StatisticsContext windowContext(const StatisticsProgram& program, stats::SettingsKind kind, int helpContext,
                                FigureSource compute) {
  StatisticsContext context = program.context();
  context.compute = std::move(compute);
  printing::ProgramPrinter* printer = context.printer;
  // The printer pointer is captured by itself, because the local context is gone when the dialog
  // opens. A null printer gives a count of 0 and a page setup that does nothing.
  context.editSettings = [kind, helpContext, printer](QWidget* parent, session::Report_Settings& settings) {
    stats::SettingsDialogContext dialog;
    dialog.printerCount = printer ? printer->printerCount() : 0;
    dialog.printerSetup = [printer](QWidget* owner) {
      if (!printer) return;
      QPageSetupDialog setup(&printer->device(), owner);
      setup.exec();
    };
    dialog.helpContext = helpContext;
    dialog.windowGeometry = parent ? parent->frameGeometry() : QRect();
    return int(stats::ReportSettingsDialog::edit(kind, settings, dialog, parent));
  };
  return context;
}

template <typename Window, typename... Args>
void showModal(StatisticsContext context, session::Report_Settings& settings, QWidget* parent, Args... args) {
  // The context stays on the heap for the whole exec(), and as it is declared before the window it
  // is destroyed after it.
  const auto holder = std::make_unique<StatisticsContext>(std::move(context));
  Window window(*holder, settings, args..., parent);
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  window.exec();
}

}  // namespace

void registerStatisticsCommands(ui::CommandRegistry& commands, StatisticsProgram program, QWidget* mainWindow) {
  commands.add(QStringLiteral("QY_STAT"), [program, mainWindow] {
    if (refuseOldStructure(program, mainWindow)) return;
    program.choose(0, 0, -1);
    showModal<TKQSTATS>(windowContext(program, stats::SettingsKind::Price, 4241, priceFigures(program.inputs())),
                        program.settings(StatisticsReport::Price), mainWindow);
  });
  // The two loops register six items: standard 0 with group 2, for example, is Total_sta1_SUB(2).
  for (int standard : {1, 0}) {
    for (int group = 0; group < 3; ++group) {
      const QString item =
          (standard ? QStringLiteral("Total_sta_SUB(%1)") : QStringLiteral("Total_sta1_SUB(%1)")).arg(group);
      commands.add(item, [program, mainWindow, group, standard] {
        if (refuseOldStructure(program, mainWindow)) return;
        program.choose(1, group, standard);
        const FigureInputs inputs = program.inputs();
        StatisticsContext context =
            windowContext(program, stats::SettingsKind::Issue, 4250, issueFigures(inputs, group, standard == 1));
        context.exportForm19 = form19Export(inputs);
        showModal<TKQSTA_NEW>(context, program.settings(StatisticsReport::Issue), mainWindow, group, standard == 1);
      });
    }
  }
  for (int item : {0, 2}) {
    commands.add(QStringLiteral("TJ_FZSUB(%1)").arg(item), [program, mainWindow, item] {
      // Item 0 maps to grouping 1 and item 2 to grouping 2; the -1 values leave report kind and
      // standard as they were.
      const int group = item == 0 ? 1 : 2;
      program.choose(-1, group, -1);
      showModal<TKQSTA_KZ>(
          windowContext(program, stats::SettingsKind::Mineral, 4260, mineralFigures(program.inputs(), group)),
          program.settings(StatisticsReport::Mineral), mainWindow, group);
    });
  }
}

}  // namespace statistics
