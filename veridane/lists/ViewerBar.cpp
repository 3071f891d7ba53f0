/*
 * Builds a row widget holding a toolbar and a hidden progress bar and returns plain pointers to
 * them; the parent passed in owns the row, and the row owns both.
 */
#include "veridane/lists/ViewerBar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolBar>
#include <QWidget>

namespace veridane::lists {

ViewerBar makeViewerBar(QWidget* parent, std::initializer_list<ToolButtonDef> buttons,
                        const std::function<void(const QString& key)>& click) {
  ViewerBar bar;
  bar.row = new QWidget(parent);
  auto* layout = new QHBoxLayout(bar.row);
  layout->setContentsMargins(0, 0, 0, 0);
  bar.toolbar = new QToolBar(bar.row);
  bar.toolbar->setObjectName(QStringLiteral("viewBAR"));
  bar.toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar.actions = addToolButtons(bar.toolbar, buttons, click);
  layout->addWidget(bar.toolbar);
  bar.progress = new QProgressBar(bar.row);
  bar.progress->setObjectName(QStringLiteral("PBar"));
  bar.progress->hide();
  // Stretch factor 1 lets the bar, once shown, take the width the toolbar does not need.
  layout->addWidget(bar.progress, 1);
  return bar;
}

}  // namespace veridane::lists
