#include "veridane/shell/ToolButtons.h"

#include <QAction>
#include <QToolBar>

QHash<QString, QAction*> addToolButtons(QToolBar* toolbar, std::initializer_list<ToolButtonDef> buttons,
                                        const std::function<void(const QString& key)>& click) {
  QHash<QString, QAction*> actions;
  for (const ToolButtonDef& def : buttons) {
    const QString key = QString::fromLatin1(def.key);
    QAction* action = toolbar->addAction(toolbar->style()->standardIcon(def.icon), QString::fromUtf8(def.caption));
    action->setToolTip(QString::fromUtf8(def.tooltip));
    QObject::connect(action, &QAction::triggered, toolbar, [click, key] { click(key); });
    actions.insert(key, action);
  }
  return actions;
}
