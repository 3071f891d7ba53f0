#pragma once
// The top row of a list viewer: the toolbar viewBAR with the window's buttons and, right of it,
// the progress bar PBar, hidden until a build or an export shows it.

#include "veridane/shell/ToolButtons.h"

#include <QHash>

class QAction;
class QProgressBar;
class QToolBar;
class QWidget;

namespace veridane::lists {

struct ViewerBar {
  QWidget* row = nullptr;
  QToolBar* toolbar = nullptr;
  QHash<QString, QAction*> actions;
  QProgressBar* progress = nullptr;
};

ViewerBar makeViewerBar(QWidget* parent, std::initializer_list<ToolButtonDef> buttons,
                        const std::function<void(const QString& key)>& click);

}  // namespace veridane::lists
