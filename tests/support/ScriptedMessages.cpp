/*
 * Takes the place of the message boxes: present() logs each message and picks its answer, while
 * the Guard swaps the service in and later puts the former one back.
 */
#include "tests/support/ScriptedMessages.h"

#include "tests/support/BoxUnderLock.h"

namespace {
ScriptedMessages& installNew(std::unique_ptr<ui::MessageService>& previous) {
  auto service = std::make_unique<ScriptedMessages>();
  ScriptedMessages& ref = *service;
  previous = ui::MessageService::install(std::move(service));
  return ref;
}
}  // namespace

ui::MsgAnswer ScriptedMessages::present(QWidget*, const ui::Message& message) {
  expectNoLockHeld(message.text);
  shown << message;
  if (whileShown) whileShown(message);
  // A message with only an Ok button takes nothing from the queue, so tests queue answers for real
  // questions alone.
  if (message.buttons == ui::MsgButtons::Ok) return ui::MsgAnswer::Ok;
  if (answers.empty()) return fallback;
  const ui::MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

QStringList ScriptedMessages::texts() const {
  QStringList out;
  for (const ui::Message& m : shown) out << m.text;
  return out;
}

ScriptedMessages::Guard::Guard() : messages(installNew(previous)) {}
ScriptedMessages::Guard::~Guard() {
  ui::MessageService::install(std::move(previous));
}
