#pragma once
// Messages come after the locks are let go. A message with only 确定 that work shows (through
// ui::show) while its thread holds the register's transaction or the map library's write lock
// (db::heldLocks) is held back by the innermost HeldMessages open on the thread, and shown when it
// ends: the clerk reads it while nobody waits. The messages that follow a held one are held behind
// it, so that they come in their order; a question shows what is held first when no lock is held.
//
// A question is never held back (its answer is needed at once): work asks its questions before it
// takes its locks. One asked under a lock goes through and is shown at once; the tests fail on it.
//
// Open one around work that takes locks and may tell the clerk something on its way (a completion's
// unit of work, an import). Spans nest: one that ends while a lock is still held (it was opened
// inside the lock's span) hands its messages to the span around it.

#include "common/core/ui/Message.h"

#include <QList>

class QWidget;

namespace ui {

/// Work that asks before it takes its locks checks inside them that what the clerk was asked about
/// still holds, and asks afresh when it does not. When that happens this often in a row (other clerks
/// keep changing it), the work gives up and says so.
constexpr int kAskAfreshRounds = 3;

class HeldMessages {
 public:
  HeldMessages();
  /// Shows what is held (or hands it to the span around this one while a lock is still held).
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  /// The messages held now, in order.
  int count() const { return int(mHeld.size()); }

  /// Shows a message whose answer the caller does not use, whatever its buttons: held as a plain
  /// message is (at once when no span holds it).
  static void tell(QWidget* parent, const Message& message);

  /// For ui::show: holds the message when the innermost span of the thread should (a plain message
  /// under a lock, or one behind a held one). True when held; the message's answer is then 确定.
  static bool hold(QWidget* parent, const Message& message);
  /// For ui::show, before it asks a question: shows what the innermost span holds, unless a lock is
  /// still held.
  static void showHeldBeforeQuestion();

 private:
  struct Held {
    QWidget* parent = nullptr;
    Message message;
  };
  void showHeld();
  /// Holds the message in span when it should be held (a lock held, or messages held before it).
  static bool holdIn(HeldMessages* span, QWidget* parent, const Message& message);

  HeldMessages* mOuter = nullptr;
  QList<Held> mHeld;
};

}  // namespace ui
