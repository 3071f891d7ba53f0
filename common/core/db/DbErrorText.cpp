#include "common/core/db/DbErrorText.h"

#include <QFileInfo>

namespace db {

QString errorText(int nativeCode, const QString& message, ErrorTextForm form) {
  if (form == ErrorTextForm::Submission)
    return QStringLiteral("错误代码： ") + QString::number(nativeCode) + QStringLiteral("\n\r") + message;
  if (form == ErrorTextForm::Usual)
    return QStringLiteral("错误代码: ") + (nativeCode >= 0 ? QStringLiteral(" ") : QString()) +
           QString::number(nativeCode) + QStringLiteral("\n\r") + message;
  return QStringLiteral("错误代码: ") + QString::number(nativeCode) + u'\n' + message;
}

QString errorText(const DbResult& failure, ErrorTextForm form) {
  // A lost connection and a lock waited for in vain are told in the program's words first; the
  // driver's number and text follow.
  if (failure.connectionLost || failure.lockTimedOut) return failure.message;
  return errorText(failure.nativeCode, failure.message, form);
}

QString fileRefusal(const QString& path, const DbResult& failure) {
  QString cause;
  if (!QFileInfo(path).isFile()) {
    cause = QStringLiteral("文件不存在");
  } else if (failure.nativeCode == kWrongPasswordCode) {
    cause = QStringLiteral("数据库密码不正确");
  } else {
    // The file driver's numbers; the low byte is the kind, the rest only refines it.
    switch (failure.nativeCode & 0xff) {
      case 26:  // SQLITE_NOTADB
        cause = QStringLiteral("不是数据库文件");
        break;
      case 11:  // SQLITE_CORRUPT
        cause = QStringLiteral("数据库文件已损坏");
        break;
      case 5:  // SQLITE_BUSY
      case 6:  // SQLITE_LOCKED
        cause = QStringLiteral("正被其他用户独占使用");
        break;
      case 3:   // SQLITE_PERM
      case 8:   // SQLITE_READONLY
      case 23:  // SQLITE_AUTH
        cause = QStringLiteral("没有读写权限");
        break;
      case 10:  // SQLITE_IOERR
      case 14:  // SQLITE_CANTOPEN
        cause = QStringLiteral("无法读取");
        break;
      default:
        cause = failure.message.trimmed();
        break;
    }
  }
  if (cause.isEmpty()) cause = QStringLiteral("无法读取");
  return QStringLiteral("【") + path + QStringLiteral("】") + cause + QStringLiteral("，无法打开！");
}

}  // namespace db
