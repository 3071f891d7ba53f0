/*
 * Routes messages from the shorthands through show(), which either queues them in the thread's
 * innermost span or passes them to the one installed service. The service is shared by the whole
 * process, while the chain of spans belongs to each thread. A queued message goes straight to the
 * service when its span ends, without passing the holding test again.
 */
#include "common/core/ui/MessageService.h"

#include "common/core/db/HeldLocks.h"
#include "common/core/helpers/Invariant.h"

#include <QCoreApplication>
#include <QTextStream>

namespace ui {

namespace {

QString& title() {
  static QString programTitle;
  return programTitle;
}

std::unique_ptr<MessageService>& current() {
  // Created on first use, so instance() has a service to return even before install() was called.
  static std::unique_ptr<MessageService> service = std::make_unique<ConsoleMessageService>();
  return service;
}

thread_local HeldMessages* tInnermost = nullptr;  // the innermost span open on the thread

}  // namespace

void setProgramTitle(const QString& programTitle) {
  title() = programTitle;
}

QString programTitle() {
  return title().isEmpty() ? QCoreApplication::applicationName() : title();
}

MessageService& MessageService::instance() {
  return *current();
}

std::unique_ptr<MessageService> MessageService::install(std::unique_ptr<MessageService> service) {
  std::unique_ptr<MessageService> previous = std::move(current());
  // The move above left the slot null; it is filled again on both branches, which keeps instance()
  // valid. The old service lives on only as long as the caller keeps the returned pointer.
  current() = service ? std::move(service) : std::make_unique<ConsoleMessageService>();
  return previous;
}

MsgAnswer MessageService::show(QWidget* parent, const Message& message) {
  MRR_INVARIANT(message.buttons == MsgButtons::Ok || db::heldLocks() == 0,
                "no question waits for the clerk while its thread holds a transaction or a write lock");
  return present(parent, message);
}

MsgAnswer ConsoleMessageService::present(QWidget*, const Message& m) {
  QTextStream(stderr) << (m.title.isEmpty() ? QString() : m.title + QStringLiteral(": ")) << m.text << Qt::endl;
  return m.defaultAnswer;
}

HeldMessages::HeldMessages() : mOuter(tInnermost) {
  tInnermost = this;
}

HeldMessages::~HeldMessages() {
  // A span must be destroyed in reverse order of opening and on its own thread, or the pointer
  // restored below would name the wrong span.
  MRR_INVARIANT(tInnermost == this, "spans of held messages end innermost first, on the thread that opened them");
  tInnermost = mOuter;
  if (mHeld.isEmpty()) return;
  if (mOuter && db::heldLocks() > 0) {
    mOuter->mHeld.append(mHeld);
    return;
  }
  showHeld();
}

void HeldMessages::showHeld() {
  // The list is taken out first, so a message that joins this span while the loop runs goes into a
  // fresh list and does not disturb the iteration.
  const QList<Held> held = std::move(mHeld);
  mHeld.clear();
  for (const Held& h : held) MessageService::instance().show(h.parent, h.message);
}

bool HeldMessages::holdIn(HeldMessages* span, QWidget* parent, const Message& message) {
  // The second test keeps the order: if A was held under a lock and B comes after the lock is
  // released, B still queues behind A.
  if (!span || (db::heldLocks() == 0 && span->mHeld.isEmpty())) return false;
  span->mHeld.append({parent, message});
  return true;
}

void HeldMessages::tell(QWidget* parent, const Message& message) {
  if (!holdIn(tInnermost, parent, message)) MessageService::instance().show(parent, message);
}

bool HeldMessages::hold(QWidget* parent, const Message& message) {
  // Only a message with the Ok button alone may wait, because show() must answer for it before
  // anybody has seen it.
  return message.buttons == MsgButtons::Ok && holdIn(tInnermost, parent, message);
}

void HeldMessages::showHeldBeforeQuestion() {
  if (tInnermost && db::heldLocks() == 0) tInnermost->showHeld();
}

MsgAnswer show(QWidget* parent, const Message& message) {
  if (HeldMessages::hold(parent, message)) return MsgAnswer::Ok;
  // The clerk may need the earlier messages to understand the question, so they come first.
  if (message.buttons != MsgButtons::Ok) HeldMessages::showHeldBeforeQuestion();
  return MessageService::instance().show(parent, message);
}

void notify(QWidget* parent, const QString& text, MsgIcon icon, const QString& title) {
  show(parent, {text, title, icon, MsgButtons::Ok, MsgAnswer::Ok});
}

void information(QWidget* parent, const QString& text, const QString& title) {
  notify(parent, text, MsgIcon::Information, title);
}

void warning(QWidget* parent, const QString& text, const QString& title) {
  notify(parent, text, MsgIcon::Warning, title);
}

void critical(QWidget* parent, const QString& text, const QString& title) {
  notify(parent, text, MsgIcon::Critical, title);
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, MsgAnswer defaultAnswer, MsgIcon icon) {
  return show(parent, {text, title, icon, MsgButtons::YesNo, defaultAnswer}) == MsgAnswer::Yes;
}

MsgAnswer askYesNoCancel(QWidget* parent, const QString& text, const QString& title, MsgAnswer defaultAnswer) {
  return show(parent, {text, title, MsgIcon::Question, MsgButtons::YesNoCancel, defaultAnswer});
}

bool passes(QWidget* parent, const Refusal& refusal) {
  if (refusal) show(parent, *refusal);
  return !refusal;
}

Ask askOver(QWidget* parent) {
  // The returned function keeps the bare parent pointer, so the widget must outlive its use.
  return [parent](const Message& message) { return show(parent, message); };
}

}  // namespace ui
