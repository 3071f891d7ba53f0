#pragma once
// Every message box and question of the programs goes through this service. The programs install the
// service that shows QMessageBox windows (common/gui/ui/DialogMessageService.h) when they start; tests
// install a scripted service that records the texts and gives prepared answers. Until one is installed
// the texts go to the standard error stream and the default answer is taken. Work below the windows
// shows nothing itself: it hands its refusals back (common/core/ui/Message.h) and asks its questions
// through the Ask its caller gives it (askOver), and the calling window shows them here.

#include "common/core/ui/Message.h"

#include <QString>
#include <memory>

class QWidget;

namespace ui {

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MsgAnswer show(QWidget* parent, const Message& message) = 0;

  /// The service in use. Never null.
  static MessageService& instance();
  /// Replaces the service; nullptr restores the standard-error service. Returns the previous one.
  static std::unique_ptr<MessageService> install(std::unique_ptr<MessageService> service);
};

/// Writes the title and text to the standard error stream and answers the message's default.
class ConsoleMessageService : public MessageService {
 public:
  MsgAnswer show(QWidget* parent, const Message& message) override;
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
