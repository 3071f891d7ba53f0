#pragma once
// The fee windows in the main menu and behind the case screens' 价款 button: 采矿权使用费
// (MENU_RCITEM(11)) opens the use-fee window on any structure; 采矿权价款 (MENU_RCITEM(12)) opens
// the price window empty, and is refused on a database that is not upgraded.

#include "veltrane/fees/FeeContext.h"

#include <functional>

namespace ui {
class CommandRegistry;
}
class QWidget;

namespace fees {

/// Shows the use-fee window modally; its 检 查 opens the arrears check.
void showUseFeeWindow(const FeeContext& context, QWidget* parent);

/// Shows the price window modally, opened at once on a licence handed over by a case screen with
/// that screen's table (both empty from the menu); its 检查 opens the instalment check. Refused with
/// "数据库未升级，不能进行此操作!" when the structure is not upgraded.
void showPriceWindow(const FeeContext& context, const QString& caseTable, const QString& licence, QWidget* parent);

/// Registers the fee commands; context is asked for the program's state each time a window opens.
void registerFeeCommands(ui::CommandRegistry& commands, std::function<FeeContext()> context, QWidget* mainWindow);

}  // namespace fees
