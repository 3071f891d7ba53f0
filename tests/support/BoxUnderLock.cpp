/*
 * Turns a box shown under a held lock into a failure of the running test. Messages reach the check
 * through the console service installed here, dialogs through an event filter on the application
 * object; both end in expectNoLockHeld, which reads the count from db::heldLocks.
 * OtherProgramsLock lowers that count when it is made and raises it again when it goes.
 */
#include "tests/support/BoxUnderLock.h"

#include "common/core/db/HeldLocks.h"
#include "common/core/ui/MessageService.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace {

class CheckingConsole : public ui::ConsoleMessageService {
 public:
  ui::MsgAnswer present(QWidget* parent, const ui::Message& message) override {
    expectNoLockHeld(message.text);
    return ui::ConsoleMessageService::present(parent, message);
  }
};

// A modal dialog waits for the person in front of it, whatever shows it.
class ModalWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      const auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isModal())
        expectNoLockHeld(QStringLiteral("%1 \"%2\"")
                             .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle()));
    }
    // False lets the event go on to the dialog, which opens even when the check has failed.
    return false;
  }
};

}  // namespace

void expectNoLockHeld(const QString& what) {
  const int held = db::heldLocks();
  EXPECT_EQ(held, 0) << "a box was shown while a transaction or the map library's write lock was held: "
                     << what.toStdString();
}

void checkBoxesUnderLocks(QApplication& app) {
  ui::MessageService::install(std::make_unique<CheckingConsole>());
  app.installEventFilter(new ModalWatch(&app));
}

OtherProgramsLock::OtherProgramsLock() {
  db::noteLockLetGo();
}

OtherProgramsLock::~OtherProgramsLock() {
  db::noteLockTaken();
}
