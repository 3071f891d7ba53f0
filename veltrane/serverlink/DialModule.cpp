/*
 * Starts, reports and ends a dial on behalf of the screens, adding the questions and messages
 * around dialBackend(). The link's gRasConn carries the open handle between these functions, with
 * 0 for none. A caller starts with Dial_Connect, polls the backend and passes the progress to
 * Dial_Status.
 */
#include "veltrane/serverlink/DialModule.h"

#include "veltrane/serverlink/DialBackendInUse.h"
#include "veltrane/serverlink/DialTexts.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/session/RemoteLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace serverlink {

qint32 Dial_Connect(QWidget* parent, session::RemoteLink& link, const QString& entry, const QString& user,
                    const QString& password) {
  qint32 handle = 0;
  const quint32 result = dialBackend().dial(entry, user, password, &handle);
  if (result == 0) {
    link.gRasConn = handle;
    return handle;
  }
  if (result == kPortAlreadyOpen) {
    if (ui::askYesNo(parent, QStringLiteral("端口已打开。是否挂断当前连接？"), QStringLiteral("提示"),
                     ui::MsgAnswer::Yes, ui::MsgIcon::Critical)) {
      Dial_HangUp(link.gRasConn);
      link.gRasConn = 0;
    }
    // Returns 0 even after Yes: the old connection is hung up, but the new dial has to be started
    // again.
    return 0;
  }
  if (result == kNoDialTone)
    ui::notify(parent, QStringLiteral("没有拨号音，请检查 Modem 的连接。"), ui::MsgIcon::Critical);
  else
    ui::notify(parent, rasErrorText(result), ui::MsgIcon::Critical, QStringLiteral("拨号错误提示"));
  if (handle) Dial_HangUp(handle);
  link.gRasConn = 0;
  return 0;
}

bool Dial_HangUp(qint32 handle, int waitMs) {
  if (!dialBackend().requestHangUp(handle)) return false;
  const QDeadlineTimer deadline(waitMs);
  while (!dialBackend().isGone(handle)) {
    if (deadline.hasExpired()) return false;
    // Keeps the windows painting during the wait but holds back clicks and keys, so the user
    // cannot start another action in the middle of a hang-up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

DialStatusLine Dial_Status(const DialProgress& progress) {
  DialStatusLine line;
  // The error decides before the state. Error 691 gives a failed line whatever state was reached,
  // while 631 returns with no text and no flag set.
  if (progress.error == 0) {
    line.text = dialStateText(progress.state);
    line.connected = progress.state == kConnected;
    return line;
  }
  if (progress.error == kUserDisconnected) return line;
  line.text = QStringLiteral("连接失败，") + rasErrorText(progress.error);
  line.failed = true;
  return line;
}

void offerHangUp(QWidget* parent, session::RemoteLink& link) {
  if (link.gRasConn == 0) return;
  if (!ui::askYesNo(parent, QStringLiteral("拨号端口已被打开，是否关闭？（Yes/No）"))) return;
  Dial_HangUp(link.gRasConn);
  link.gRasConn = 0;
}

}  // namespace serverlink
