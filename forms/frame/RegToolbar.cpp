#include "forms/frame/RegToolbar.h"

#include <QAction>

namespace forms {

RegToolbar::RegToolbar(const std::vector<RegToolButtonSpec>& buttons,
                       const std::function<QIcon(const QString&)>& imageFor, QWidget* parent)
    : QToolBar(parent) {
  setObjectName(QStringLiteral("Tool1"));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setMovable(false);
  setFloatable(false);
  for (const RegToolButtonSpec& spec : buttons) {
    if (spec.key.isEmpty()) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(imageFor(spec.imageKey), spec.caption);
    action->setObjectName(spec.key);
    action->setToolTip(spec.toolTip);
    action->setStatusTip(spec.toolTip);
    action->setWhatsThis(spec.toolTip);
    const QString key = spec.key;
    connect(action, &QAction::triggered, this, [this, key] { emit buttonClicked(key); });
    mActions.insert(spec.key, action);
    mKeys << spec.key;
  }
}

void RegToolbar::refresh(const std::function<bool(const QString& key)>& rule) {
  for (auto it = mActions.cbegin(); it != mActions.cend(); ++it) it.value()->setEnabled(rule(it.key()));
}

}  // namespace forms
