/*
 * Passes the program's messages and questions to one replaceable service. The free functions fill
 * a Message and call the installed service; the built-in one opens a modal QMessageBox, turning
 * icon, buttons and default answer into Qt's values and the pressed button back into an answer.
 * The program title and the service are shared by the whole process.
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {

QString& title() {
  static QString programTitle;
  return programTitle;
}

std::unique_ptr<MessageService>& current() {
  // Created on first use, so a message shown before any install call still gets a dialog.
  static std::unique_ptr<MessageService> service = std::make_unique<DialogMessageService>();
  return service;
}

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

// Ok is also the answer for a result that matches none of the named buttons.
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

}  // namespace

void setProgramTitle(const QString& programTitle) {
  title() = programTitle;
}

QString programTitle() {
  // Looked up at each call, so a title set later applies to the next untitled message.
  return title().isEmpty() ? QApplication::applicationName() : title();
}

// The reference stays valid after a replacement only while the caller of install keeps the
// returned service.
MessageService& MessageService::instance() {
  return *current();
}

std::unique_ptr<MessageService> MessageService::install(std::unique_ptr<MessageService> service) {
  // The old service is moved out first; assigning over it would destroy it before it could be
  // returned to the caller, who may install it again later.
  std::unique_ptr<MessageService> previous = std::move(current());
  // A null argument brings back the dialog service, so the pointer that instance() dereferences is
  // not left empty.
  current() = service ? std::move(service) : std::make_unique<DialogMessageService>();
  return previous;
}

MsgAnswer DialogMessageService::show(QWidget* parent, const Message& m) {
  QMessageBox box(qtIcon(m.icon), m.title.isEmpty() ? programTitle() : m.title, m.text, qtButtons(m.buttons), parent);
  box.setDefaultButton(qtButton(m.defaultAnswer));
  return fromQt(box.exec());
}

void information(QWidget* parent, const QString& text, const QString& title) {
  MessageService::instance().show(parent, {text, title, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok});
}

void warning(QWidget* parent, const QString& text, const QString& title) {
  MessageService::instance().show(parent, {text, title, MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok});
}

void critical(QWidget* parent, const QString& text, const QString& title) {
  MessageService::instance().show(parent, {text, title, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok});
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, MsgAnswer defaultAnswer, MsgIcon icon) {
  // Any answer other than Yes counts as false, including one from a replacement service.
  return MessageService::instance().show(parent, {text, title, icon, MsgButtons::YesNo, defaultAnswer}) ==
         MsgAnswer::Yes;
}

MsgAnswer askYesNoCancel(QWidget* parent, const QString& text, const QString& title, MsgAnswer defaultAnswer) {
  return MessageService::instance().show(parent,
                                         {text, title, MsgIcon::Question, MsgButtons::YesNoCancel, defaultAnswer});
}

}  // namespace ui
