#include "forms/frame/LeaveCheck.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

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
  for (auto& [box, check] : mChecks) {
    if (box != watched) continue;
    mRunning = true;
    const bool passed = check(box);
    mRunning = false;
    if (!passed) {
      // The focus has already moved; put it back once the move is complete. The box that had taken the focus runs no
      // check of its own on the way back.
      QPointer<QWidget> target = box;
      QTimer::singleShot(0, this, [this, target] {
        if (!target) return;
        mRunning = true;
        target->setFocus(Qt::OtherFocusReason);
        mRunning = false;
      });
    }
    break;
  }
  return false;
}
