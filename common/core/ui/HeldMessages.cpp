/*
 * Links the message spans open on a thread into a chain through a thread-local pointer to the
 * innermost one. Messages raised under a lock queue in that span and reach the message service
 * when it ends, or move to the outer span while a lock remains.
 */
#include "common/core/ui/HeldMessages.h"

#include "common/core/db/HeldLocks.h"
#include "common/core/ui/MessageService.h"

namespace ui {

namespace {
thread_local HeldMessages* tInnermost = nullptr;
}  // namespace

HeldMessages::HeldMessages() : mOuter(tInnermost) {
  tInnermost = this;
}

HeldMessages::~HeldMessages() {
  // Unlinked before anything is shown, so that a message raised during the showing goes to the
  // outer span, not to the one being destroyed.
  tInnermost = mOuter;
  if (mHeld.isEmpty()) return;
  if (mOuter && db::heldLocks() > 0) {
    mOuter->mHeld.append(mHeld);
    return;
  }
  showHeld();
}

void HeldMessages::showHeld() {
  const QList<Held> held = std::move(mHeld);
  mHeld.clear();
  for (const Held& h : held) MessageService::instance().show(h.parent, h.message);
}

bool HeldMessages::holdIn(HeldMessages* span, QWidget* parent, const Message& message) {
  if (!span || (db::heldLocks() == 0 && span->mHeld.isEmpty())) return false;
  span->mHeld.append({parent, message});
  return true;
}

void HeldMessages::tell(QWidget* parent, const Message& message) {
  if (!holdIn(tInnermost, parent, message)) MessageService::instance().show(parent, message);
}

bool HeldMessages::hold(QWidget* parent, const Message& message) {
  return message.buttons == MsgButtons::Ok && holdIn(tInnermost, parent, message);
}

void HeldMessages::showHeldBeforeQuestion() {
  if (tInnermost && db::heldLocks() == 0) tInnermost->showHeld();
}

}  // namespace ui
