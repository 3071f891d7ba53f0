/*
 * Turns tables of keys and captions into Qt actions that pass their key to one callback.
 * addToolButtons comes first: addToolButtonMenu finds its owner button in the map returned there
 * and adds its items to the same map, so buttons and items need distinct keys.
 */
#include "veridane/shell/ToolButtons.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace veridane {

QHash<QString, QAction*> addToolButtons(QToolBar* toolbar, std::initializer_list<ToolButtonDef> buttons,
                                        const std::function<void(const QString& key)>& click) {
  QHash<QString, QAction*> actions;
  for (const ToolButtonDef& def : buttons) {
    const QString key = QString::fromLatin1(def.key);
    QAction* action = toolbar->addAction(toolbar->style()->standardIcon(def.icon), QString::fromUtf8(def.caption));
    action->setToolTip(QString::fromUtf8(def.tooltip));
    // Captured by value, as the connection outlives this call and the loop variable.
    QObject::connect(action, &QAction::triggered, toolbar, [click, key] { click(key); });
    actions.insert(key, action);
  }
  return actions;
}

void addToolButtonMenu(QToolBar* toolbar, QHash<QString, QAction*>& actions, const char* button,
                       std::initializer_list<ToolMenuItemDef> items,
                       const std::function<void(const QString& key)>& click) {
  auto* menu = new QMenu(toolbar->parentWidget());
  for (const ToolMenuItemDef& def : items) {
    if (!def.key) {
      menu->addSeparator();
      continue;
    }
    QAction* item = menu->addAction(QString::fromUtf8(def.caption));
    const QString key = QString::fromLatin1(def.key);
    QObject::connect(item, &QAction::triggered, menu, [click, key] { click(key); });
    actions.insert(key, item);
  }
  // The button must already be in the map: an unknown key gives null, which the next line would
  // dereference.
  QAction* owner = actions.value(QString::fromLatin1(button));
  owner->setMenu(menu);
  // This mode opens the menu from the arrow only, so a click on the button itself still triggers
  // its own action.
  if (auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(owner)))
    tool->setPopupMode(QToolButton::MenuButtonPopup);
}

}  // namespace veridane
