#include "common/core/ui/MessageService.h"

#include "common/core/ui/HeldMessages.h"

#include <QCoreApplication>
#include <QTextStream>

namespace ui {

namespace {

QString& title() {
  static QString programTitle;
  return programTitle;
}

std::unique_ptr<MessageService>& current() {
  static std::unique_ptr<MessageService> service = std::make_unique<ConsoleMessageService>();
  return service;
}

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
  current() = service ? std::move(service) : std::make_unique<ConsoleMessageService>();
  return previous;
}

MsgAnswer ConsoleMessageService::show(QWidget*, const Message& m) {
  QTextStream(stderr) << (m.title.isEmpty() ? QString() : m.title + QStringLiteral(": ")) << m.text << Qt::endl;
  return m.defaultAnswer;
}

MsgAnswer show(QWidget* parent, const Message& message) {
  if (HeldMessages::hold(parent, message)) return MsgAnswer::Ok;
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
  return [parent](const Message& message) { return show(parent, message); };
}

}  // namespace ui
