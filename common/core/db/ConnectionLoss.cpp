/*
 * Sorts driver errors by their text and builds the failures shown to the user. The two tellsOf
 * functions search for SQLSTATE codes or typical wording; the two failure builders put the
 * program's message first, append the driver's text when there is any, and set the flag callers
 * can test instead of the message.
 */
#include "common/core/db/ConnectionLoss.h"

#include <QRegularExpression>

namespace db {

QString connectionLostText(LostAt at) {
  if (at == LostAt::Commit)
    return QStringLiteral(
        "与数据库服务器的连接在保存时中断，无法确认本次修改是否已经保存，请重新查看后再决定是否重做。\n"
        "服务器恢复后即可继续工作，无需重新启动程序。");
  return QStringLiteral(
      "与数据库服务器的连接已中断，本次操作未能完成，所做的修改均未保存。\n"
      "服务器恢复后重新操作即可，无需重新启动程序。");
}

DbResult connectionLostFailure(const DbResult& driverFailure, LostAt at) {
  QString text = connectionLostText(at);
  if (!driverFailure.message.isEmpty()) {
    text += QStringLiteral("\n详细信息");
    // Code 0 counts as none and is left out; 7 would give "（错误代码 7）" before the colon.
    if (driverFailure.nativeCode != 0) text += QStringLiteral("（错误代码 %1）").arg(driverFailure.nativeCode);
    text += QStringLiteral("：") + driverFailure.message;
  }
  DbResult lost = DbResult::failure(text, driverFailure.nativeCode);
  lost.connectionLost = true;
  return lost;
}

// The word boundaries make a code count only when it stands alone: "[08006]" matches, "108006"
// does not.
bool tellsOfLostConnection(const QString& driverText) {
  // SQLSTATE class 08 and a server that shut down (57P01 to 57P03), as drivers word them.
  static const QRegularExpression lost(
      QStringLiteral("\\b08[0-9A-Z]{3}\\b|\\b57P0[123]\\b|connection (has been |was )?lost|connection lost|"
                     "terminating connection|server closed the connection|no connection to the server|"
                     "could not connect to server|communication link failure|connection refused"),
      QRegularExpression::CaseInsensitiveOption);
  return driverText.contains(lost);
}

bool tellsOfLockTimeout(const QString& driverText) {
  static const QRegularExpression timedOut(QStringLiteral("\\b55P03\\b|lock timeout"),
                                           QRegularExpression::CaseInsensitiveOption);
  return driverText.contains(timedOut);
}

DbResult lockTimedOutFailure(const DbResult& driverFailure) {
  QString text = QStringLiteral("登记库正被其他办事员的办理占用，等待已超时，本次操作未作任何修改。\n请稍后再试。");
  if (!driverFailure.message.isEmpty()) text += QStringLiteral("\n详细信息：") + driverFailure.message;
  // The driver's code travels in nativeCode only; unlike in connectionLostFailure, the text does
  // not show it.
  DbResult failure = DbResult::failure(text, driverFailure.nativeCode);
  failure.lockTimedOut = true;
  return failure;
}

}  // namespace db
