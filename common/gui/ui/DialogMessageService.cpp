#include "common/gui/ui/DialogMessageService.h"

#include "common/gui/ui/OwnCaption.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return QMessageBox::Ok;
    case MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton qtButton(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::Ok:
      return QMessageBox::Ok;
    case MsgAnswer::Cancel:
      return QMessageBox::Cancel;
    case MsgAnswer::Yes:
      return QMessageBox::Yes;
    case MsgAnswer::No:
      return QMessageBox::No;
    case MsgAnswer::Retry:
      return QMessageBox::Retry;
  }
  return QMessageBox::Ok;
}

MsgAnswer fromQt(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    case QMessageBox::Retry:
      return MsgAnswer::Retry;
    default:
      return MsgAnswer::Ok;
  }
}

// Centres the box over its owner's window and keeps it on the screen. Left to the dialog's own
// placement, which maps the window's centre to the screen through the window system, a box over a
// window that draws its own caption (OwnCaption.h) opened in the screen's top left corner: there that
// mapping gives the window's own coordinates, while the window's geometry holds where it stands.
void placeOver(QMessageBox& box, const QWidget* owner) {
  if (!owner) return;
  const QWidget* window = owner->window();
  box.adjustSize();
  const QPoint centre = window->frameGeometry().center();
  QRect placed(QPoint(), box.size());
  placed.moveCenter(centre);
  if (const QScreen* screen = window->screen()) {
    const QRect free = screen->availableGeometry();
    placed.moveLeft(std::clamp(placed.left(), free.left(), std::max(free.left(), free.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), free.top(), std::max(free.top(), free.bottom() - placed.height() + 1)));
  }
  box.move(placed.topLeft());
}

}  // namespace

QWidget* DialogMessageService::owner(QWidget* parent) {
  for (QWidget* w = parent; w; w = w->parentWidget())
    if (w->isVisible()) return w;
  return QApplication::activeWindow();
}

MsgAnswer DialogMessageService::present(QWidget* parent, const Message& m) {
  // A box over a window not shown yet would open where that window stands before it is placed, in
  // the screen's corner.
  QMessageBox box(qtIcon(m.icon), m.title.isEmpty() ? programTitle() : m.title, m.text, qtButtons(m.buttons),
                  owner(parent));
  box.setDefaultButton(qtButton(m.defaultAnswer));
  // A message is answered, not kept: no minimise or maximise button, also on a box without an owner
  // and under a window manager that puts its buttons on every title bar it draws.
  drawOwnCaption(&box, true);
  placeOver(box, owner(parent));
  return fromQt(box.exec());
}

}  // namespace ui
