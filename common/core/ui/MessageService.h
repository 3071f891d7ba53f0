#pragma once
// Every message box and question of the programs goes through this service. The programs install the
// service that shows QMessageBox windows (common/gui/ui/DialogMessageService.h) when they start; tests
// install a scripted service that records the texts and gives prepared answers. Until one is installed
// the texts go to the standard error stream and the default answer is taken. Work below the windows
// shows nothing itself: it hands its refusals back (common/core/ui/Message.h) and asks its questions
// through the Ask its caller gives it (askOver), and the calling window shows them here.
//
// Messages come after the locks are let go. A message with only 确定 that work shows (through
// ui::show) while its thread holds the register's transaction or the map library's write lock
// (db::heldLocks) is held back by the innermost HeldMessages open on the thread, and shown when it
// ends: the clerk reads it while nobody waits. The messages that follow a held one are held behind
// it, so that they come in their order; a question shows what is held first when no lock is held.
//
// A question is never held back (its answer is needed at once): work asks its questions before it
// takes its locks. One asked under a lock stops the program where the invariants are checked (the
// developers' and CI's builds, common/core/helpers/Invariant.h); elsewhere it is shown at once.
//
// Open a HeldMessages around work that takes locks and may tell the clerk something on its way (a
// completion's unit of work, an import). Spans nest: one that ends while a lock is still held (it was
// opened inside the lock's span) hands its messages to the span around it.

#include "common/core/ui/Message.h"

#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace ui {

class MessageService {
 public:
  virtual ~MessageService() = default;
  /// Shows the message through the service and gives the answer. A question (anything but 确定
  /// alone) while the calling thread holds a lock (db::heldLocks) stops the program in a build with
  /// the invariants checked.
  MsgAnswer show(QWidget* parent, const Message& message);

  /// The service in use. Never null.
  static MessageService& instance();
  /// Replaces the service; nullptr restores the standard-error service. Returns the previous one.
  static std::unique_ptr<MessageService> install(std::unique_ptr<MessageService> service);

 protected:
  /// The service's own showing of a message (a box, a line of text, a scripted answer).
  virtual MsgAnswer present(QWidget* parent, const Message& message) = 0;
};

/// Writes the title and text to the standard error stream and answers the message's default.
class ConsoleMessageService : public MessageService {
 protected:
  MsgAnswer present(QWidget* parent, const Message& message) override;
};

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

/// The program's own title, which a message without a title of its own carries ("Quarvex-Tessary").
/// Window titles themselves stay as each window gives them.
void setProgramTitle(const QString& title);
QString programTitle();

// Shorthands. An empty title means the program's title.
/// Shows a prepared message through the service in use and returns the answer.
MsgAnswer show(QWidget* parent, const Message& message);
/// A message with only 确定, with any icon.
void notify(QWidget* parent, const QString& text, MsgIcon icon, const QString& title = QString());
void information(QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"));
void warning(QWidget* parent, const QString& text, const QString& title = QStringLiteral("警告"));
void critical(QWidget* parent, const QString& text, const QString& title = QStringLiteral("错误"));
/// True for 是.
bool askYesNo(QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"),
              MsgAnswer defaultAnswer = MsgAnswer::Yes, MsgIcon icon = MsgIcon::Question);
MsgAnswer askYesNoCancel(QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"),
                         MsgAnswer defaultAnswer = MsgAnswer::Yes);

// Refusals handed back from below the widgets.
/// Shows the refusal, if there is one; true when there is none.
bool passes(QWidget* parent, const Refusal& refusal);
/// Shows the result's refusal, if there is one, and gives its value.
template <class T>
T shownValue(QWidget* parent, Refusable<T> result) {
  passes(parent, result.refusal);
  return std::move(result.value);
}
/// Questions asked through the service over the parent.
Ask askOver(QWidget* parent);

}  // namespace ui
