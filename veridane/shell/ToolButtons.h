#pragma once
// The toolbar buttons of the tool's windows: key, caption, tooltip and a standard picture each; a
// click hands the button's key to the window.

#include <QHash>
#include <QStyle>
#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;

struct ToolButtonDef {
  const char* key;
  const char* caption;
  const char* tooltip;
  QStyle::StandardPixmap icon;
};

/// Adds the buttons in order; returns their actions by key.
QHash<QString, QAction*> addToolButtons(QToolBar* toolbar, std::initializer_list<ToolButtonDef> buttons,
                                        const std::function<void(const QString& key)>& click);
