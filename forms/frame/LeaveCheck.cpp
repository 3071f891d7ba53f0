#include "forms/frame/LeaveCheck.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace forms {

LeaveCheck::LeaveCheck(QObject* parent) : QObject(parent) {}

void LeaveCheck::watch(QWidget* box, Check check) {
  mChecks.emplace_back(box, std::move(check));
  box->installEventFilter(this);
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut || !mActive || mRunning) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return false;
  QPointer<QWidget> box = qobject_cast<QWidget*>(watched);
  if (QApplication::focusWidget()) {
    runCheck(box);
    return false;
  }
  // The focus was taken to no widget: the window is deactivated, or it is going away with its boxes. The
  // check waits until that is over, and runs only while the checks and the box are still there and the
  // box has not got the focus back.
  QTimer::singleShot(0, this, [this, box] {
    if (box && mActive && !box->hasFocus()) runCheck(box);
  });
  return false;
}

void LeaveCheck::runCheck(const QPointer<QWidget>& box) {
  const auto watched = std::find_if(mChecks.begin(), mChecks.end(), [&box](const auto& c) { return c.first == box; });
  if (watched == mChecks.end()) return;
  mRunning = true;
  const bool passed = watched->second(box);
  mRunning = false;
  if (passed) return;
  // The focus has already moved; put it back once the move is complete. The box that had taken the focus
  // runs no check of its own on the way back.
  QTimer::singleShot(0, this, [this, box] {
    if (!box) return;
    mRunning = true;
    box->setFocus(Qt::OtherFocusReason);
    mRunning = false;
  });
}

}  // namespace forms
