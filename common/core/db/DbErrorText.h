#pragma once
// The text that tells the user a database operation failed: "错误代码", the driver's error number and
// the driver's message. Every screen that reports a failed statement builds it here.

#include "common/core/db/DbError.h"

#include <QString>

namespace db {

/// How the number and the message are set out.
enum class ErrorTextForm {
  Standard,    // "错误代码: 3604" LF "message"
  Submission,  // the submission reader's form: "错误代码： 3604" LF CR "message"
  Usual        // the fee windows' usual box: "错误代码: ", the number with one leading blank, LF CR "message"
};

/// The message for a failure with the given driver number and text.
QString errorText(int nativeCode, const QString& message, ErrorTextForm form = ErrorTextForm::Standard);
/// The message for a failed result (its nativeCode and message); for a lost connection its message
/// alone, which begins with what the user should know.
QString errorText(const DbResult& failure, ErrorTextForm form = ErrorTextForm::Standard);

/// Why a database file did not open, in the user's words: "【path】" and the cause ("不是数据库文件",
/// "数据库文件已损坏", "数据库密码不正确", "正被其他用户独占使用", "无法读取", ...), then "，无法打开！".
/// A cause the driver gives no number for is its own text.
QString fileRefusal(const QString& path, const DbResult& failure);

}  // namespace db
