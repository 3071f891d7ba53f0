#pragma once
// The menu of the main window, in its order, with the captions, accelerators and shortcuts of the
// system. Each item is a QAction whose object name is the item's name ("MENU_RCITEM(3)",
// "Licence_Query", "Total_sta_SUB(1)" ...). Items are enabled by the commands registered for them;
// items whose screens are not part of the program yet are present and disabled.

#include <QHash>
#include <QString>

namespace ui {
class CommandRegistry;
}
class QAction;
class QMenuBar;

namespace veltrane {

class MainMenuBar {
 public:
  /// Builds the menus into the bar.
  explicit MainMenuBar(QMenuBar* bar);

  /// The item of that name; nullptr for an unknown name.
  QAction* item(const QString& name) const { return mItems.value(name); }
  const QHash<QString, QAction*>& items() const { return mItems; }

  /// Enables the items that have an enabled command (and the submenus holding one); disables the rest.
  void enableItems(const ui::CommandRegistry& commands);

 private:
  QHash<QString, QAction*> mItems;
  QHash<QString, QAction*> mSubmenuOf;  // item of a submenu -> the submenu's action
};

}  // namespace veltrane
