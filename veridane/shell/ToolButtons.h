#pragma once
// The toolbar buttons of the tool's windows: key, caption, tooltip and a standard picture each; a
// click hands the button's key to the window.

#include <QHash>
#include <QStyle>
#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;

namespace veridane {

struct ToolButtonDef {
  const char* key;
  const char* caption;
  const char* tooltip;
  QStyle::StandardPixmap icon;
};

/// Adds the buttons in order; returns their actions by key.
QHash<QString, QAction*> addToolButtons(QToolBar* toolbar, std::initializer_list<ToolButtonDef> buttons,
                                        const std::function<void(const QString& key)>& click);

struct ToolMenuItemDef {
  const char* key;  // null: a separator
  const char* caption;
};

/// Hangs a drop-down menu on the button of the key beside its own click; each item hands its key to
/// click and joins actions.
void addToolButtonMenu(QToolBar* toolbar, QHash<QString, QAction*>& actions, const char* button,
                       std::initializer_list<ToolMenuItemDef> items,
                       const std::function<void(const QString& key)>& click);

}  // namespace veridane
