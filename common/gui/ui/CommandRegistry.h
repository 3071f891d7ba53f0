#pragma once
// The commands of a program's menu, by the name of the menu item that runs them ("MENU_RCITEM(3)",
// "Licence_Query" ...). Each area of a program registers the commands it implements; the shell owns
// the menu, binds each item to its command and leaves items without a command disabled, so a window
// that is not built yet never opens and the shell never includes an area's screens.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

class CommandRegistry {
 public:
  using Action = std::function<void()>;
  using EnabledRule = std::function<bool()>;

  /// Registers (or replaces) the command of a menu item. Without an enabled rule the item is enabled
  /// whenever the shell enables its menu.
  void add(const QString& itemName, Action action, EnabledRule enabled = {});

  bool contains(const QString& itemName) const { return mCommands.contains(itemName); }
  /// False for an unregistered item or one whose rule refuses it now.
  bool isEnabled(const QString& itemName) const;
  /// Runs the item's command; false (nothing run) for an unregistered or refused item.
  bool run(const QString& itemName) const;
  QStringList names() const { return mCommands.keys(); }

 private:
  struct Command {
    Action action;
    EnabledRule enabled;
  };
  QHash<QString, Command> mCommands;
};

}  // namespace ui
