/*
 * An event filter on the application watches for Show events and hands a QFileDialog without the
 * fitted mark to fitFileDialog, which marks it, sets its column widths, enlarges it and centres
 * it. The mark is a property of the dialog itself, so later showings leave its size and place
 * alone.
 */
#include "common/gui/ui/FileDialogFit.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace ui {

namespace {

constexpr char kFitted[] = "mrrFileDialogFitted";

class FileDialogFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->property(kFitted).toBool())
        fitFileDialog(dialog);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void fitFileDialog(QFileDialog* dialog) {
  dialog->setProperty(kFitted, true);
  // The detail list: the name takes the room the other columns leave, which show their texts whole.
  if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  const QScreen* screen = dialog->screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // Two thirds of the free screen, at most 960 by 600: 1200 by 780 free gives 800 by 520. A dialog
  // already larger keeps its size, up to the free area.
  const QSize wanted(std::min(free.width() * 2 / 3, 960), std::min(free.height() * 2 / 3, 600));
  dialog->resize(dialog->size().expandedTo(wanted).boundedTo(free.size()));
  const QWidget* over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  const QRect around = over && over->isVisible() ? over->frameGeometry() : free;
  QRect placed(QPoint(), dialog->frameGeometry().size());
  placed.moveCenter(around.center());
  // Kept whole on the screen.
  placed.moveLeft(std::clamp(placed.left(), free.left(), std::max(free.left(), free.right() - placed.width() + 1)));
  // The max keeps clamp's upper bound from falling below its lower one when the dialog is taller
  // than the free area; its top edge then stays visible.
  placed.moveTop(std::clamp(placed.top(), free.top(), std::max(free.top(), free.bottom() - placed.height() + 1)));
  dialog->move(placed.topLeft());
}

void installFileDialogFit(QApplication& app) {
  app.installEventFilter(new FileDialogFitter(&app));
}

}  // namespace ui
