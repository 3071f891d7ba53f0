#pragma once
// A message service for tests: records every message and answers from a prepared queue (Yes when
// the queue is empty, unless told otherwise). Installed for the lifetime of the object.

#include "common/core/ui/MessageService.h"

#include <QList>
#include <deque>
#include <functional>

class ScriptedMessages : public ui::MessageService {
 public:
  struct Guard;

  ui::MsgAnswer present(QWidget* parent, const ui::Message& message) override;

  QList<ui::Message> shown;
  std::deque<ui::MsgAnswer> answers;
  ui::MsgAnswer fallback = ui::MsgAnswer::Yes;
  /// Runs as each message is shown, before it is answered: what happens while the clerk reads it.
  std::function<void(const ui::Message&)> whileShown;

  QStringList texts() const;
};

/// Installs a ScriptedMessages for a test's scope and restores the previous service afterwards.
struct ScriptedMessages::Guard {
  Guard();
  ~Guard();
  std::unique_ptr<ui::MessageService> previous;  // declared first: set while `messages` is made
  ScriptedMessages& messages;
};
