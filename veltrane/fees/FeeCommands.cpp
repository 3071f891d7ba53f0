/*
 * Builds the fee windows on the stack and runs them with exec(), so a call returns only once its
 * window is closed. Each window receives a callback that opens its check, and the check receives
 * another that issues the reminder for a chosen row. The callbacks hold their own copies of the
 * context.
 */
#include "veltrane/fees/FeeCommands.h"

#include "common/core/ui/MessageService.h"
#include "common/gui/ui/CommandRegistry.h"
#include "veltrane/fees/FeeReminder.h"
#include "veltrane/fees/JK_check.h"
#include "veltrane/fees/JK_manager.h"
#include "veltrane/fees/tax_check.h"
#include "veltrane/fees/tax_manager.h"

namespace fees {

void showUseFeeWindow(const FeeContext& context, QWidget* parent) {
  tax_manager window(
      context,
      [context](QWidget* owner) {
        tax_check check(
            context, [context](QWidget* at, const ArrearsRow& row) { issueUseFeeReminder(context, row, at); }, owner);
        check.exec();
      },
      parent);
  window.exec();
}

void showPriceWindow(const FeeContext& context, const QString& caseTable, const QString& licence, QWidget* parent) {
  // Tested before the window is built, so nothing of it touches a database with the older
  // structure.
  if (!context.dbUpgraded) {
    ui::information(parent, QStringLiteral("数据库未升级，不能进行此操作!"), QStringLiteral("信息提示"));
    return;
  }
  JK_manager window(
      context, caseTable, licence,
      [context](QWidget* owner) {
        JK_check check(
            context, [context](QWidget* at, const InstalmentNotice& n) { issuePriceReminder(context, n, at); }, owner);
        check.exec();
      },
      parent);
  window.exec();
}

void registerFeeCommands(ui::CommandRegistry& commands, std::function<FeeContext()> context, QWidget* mainWindow) {
  // The pointer to the main window is kept in the command, so that window must outlive the
  // registry's use of it.
  commands.add(QStringLiteral("MENU_RCITEM(11)"), [context, mainWindow] { showUseFeeWindow(context(), mainWindow); });
  commands.add(QStringLiteral("MENU_RCITEM(12)"),
               [context, mainWindow] { showPriceWindow(context(), QString(), QString(), mainWindow); });
}

}  // namespace fees
