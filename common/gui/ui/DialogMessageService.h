#pragma once
// The message service of the programs: every message and question as a QMessageBox.

#include "common/core/ui/MessageService.h"

namespace ui {

class DialogMessageService : public MessageService {
 public:
  /// The window a message is centred on: the parent when it is shown, else its nearest shown
  /// ancestor (a dialog that reports while it is still being built), else the active window; null
  /// when there is none (the message then stands in the middle of the screen).
  static QWidget* owner(QWidget* parent);

 protected:
  MsgAnswer present(QWidget* parent, const Message& message) override;
};

}  // namespace ui
