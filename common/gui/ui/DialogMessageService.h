#pragma once
// The message service of the programs: every message and question as a QMessageBox.

#include "common/core/ui/MessageService.h"

namespace ui {

class DialogMessageService : public MessageService {
 public:
  MsgAnswer show(QWidget* parent, const Message& message) override;
};

}  // namespace ui
