#include "common/core/db/DbErrorText.h"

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
  // A lost connection is told in the program's words first; the driver's number and text follow it.
  if (failure.connectionLost) return failure.message;
  return errorText(failure.nativeCode, failure.message, form);
}

}  // namespace db
