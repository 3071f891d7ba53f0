#pragma once
// A message as the programs show it (text, title, icon, buttons, the answer taken by default), and the
// refusals that work below the widgets hands back instead of showing them: the caller shows them
// through the message service (common/core/ui/MessageService.h), in the same words.

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace ui {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct Message {
  QString text{};
  QString title{};
  MsgIcon icon = MsgIcon::Information;
  MsgButtons buttons = MsgButtons::Ok;
  MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

/// Nothing when the work went through; else the message that refuses it.
using Refusal = std::optional<Message>;

/// A result with, where it was refused, the message the caller shows (the value then is the refused
/// form the function documents, such as "").
template <class T>
struct Refusable {
  T value{};
  Refusal refusal{};
};

/// Asks a question (or shows a message) and gives the answer: work that must ask the clerk on its way
/// is handed one by its caller, who shows the question through the message service.
using Ask = std::function<MsgAnswer(const Message& message)>;

/// The answer of ask, or the message's default answer when ask is empty.
inline MsgAnswer answerOf(const Ask& ask, const Message& message) {
  return ask ? ask(message) : message.defaultAnswer;
}

}  // namespace ui
