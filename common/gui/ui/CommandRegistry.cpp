/*
 * Keeps each menu item's action and optional enabled rule in one hash keyed by item name; run asks
 * isEnabled first, so a refused item's action stays uncalled.
 */
#include "common/gui/ui/CommandRegistry.h"

namespace ui {

void CommandRegistry::add(const QString& itemName, Action action, EnabledRule enabled) {
  mCommands.insert(itemName, {std::move(action), std::move(enabled)});
}

bool CommandRegistry::isEnabled(const QString& itemName) const {
  const auto found = mCommands.constFind(itemName);
  if (found == mCommands.constEnd()) return false;
  return !found->enabled || found->enabled();
}

bool CommandRegistry::run(const QString& itemName) const {
  if (!isEnabled(itemName)) return false;
  mCommands.value(itemName).action();
  return true;
}

}  // namespace ui
