#pragma once
// What the dial-up dialog and the screens using the server link do with a dial: start it (with the
// answers to an immediate failure), read its status line, hang it up with a bounded wait, and the
// hang-up question a closing screen asks while a dial-up connection is open.

#include "veltrane/serverlink/DialBackend.h"

#include <QString>
#include <optional>

class QWidget;
namespace session {
struct RemoteLink;
}

namespace serverlink {

/// How long a hang-up waits for the connection to go before it gives up, in milliseconds.
constexpr int kHangUpWaitMs = 10000;

/// Dial_Connect: starts the dial and returns its handle (also left in the link's dial-up handle), or
/// 0 when the dial did not start. 602: asks whether to hang up the open connection (Yes hangs it up,
/// the handle 0); 680 and other codes show their message and leave the handle 0.
qint32 Dial_Connect(QWidget* parent, session::RemoteLink& link, const QString& entry, const QString& user,
                    const QString& password);

/// Dial_HangUp: asks the connection to end and waits until it is gone, at most waitMs. True when it
/// is gone; false when the request failed or the wait ran out.
bool Dial_HangUp(qint32 handle, int waitMs = kHangUpWaitMs);

/// The status line after a poll: nullopt leaves it unchanged (a state without a text, error 631).
/// An error gives "连接失败，" and the code's text; *failed and *connected tell the dialog to stop.
struct DialStatusLine {
  std::optional<QString> text;
  bool connected = false;
  bool failed = false;
};
DialStatusLine Dial_Status(const DialProgress& progress);

/// The closing screens' step: while the link's dial-up handle is set, asks "拨号端口已被打开，是否关闭？（Yes/No）"
/// and on Yes hangs up and clears it.
void offerHangUp(QWidget* parent, session::RemoteLink& link);

}  // namespace serverlink
