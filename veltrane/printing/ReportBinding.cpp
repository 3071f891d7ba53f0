/*
 * Turns the codes written in report cells and boxes into display text. CodeNumber parses the
 * number after a code letter, and ComposeTemplate relies on it for both the placeholder count and
 * each value index.
 */
#include "veltrane/printing/ReportBinding.h"

#include "common/core/runtime/VbNumbers.h"

namespace report {

qint64 CodeNumber(QStringView digits) {
  const double n = vb::roundHalfEven(vb::val(digits));
  // The negated test also catches NaN, and the bounds keep the cast to qint64 defined. Index
  // checks reject the -1, and as a placeholder count it binds nothing.
  if (!(n > -1e15 && n < 1e15)) return -1;  // no index at all
  return qint64(n);
}

ComposedText ComposeTemplate(const QString& code, const ValueList& values) {
  ComposedText result;
  const qint64 count = CodeNumber(QStringView(code).mid(1, 1));
  qsizetype s = 2;  // after "M" and the count digit
  for (qint64 k = 0; k < count; ++k) {
    const qsizetype p = code.indexOf(QStringLiteral("!V"), s);
    if (p < 0) break;
    const qsizetype q = code.indexOf(QLatin1Char('!'), p + 2);
    if (q < 0) break;
    result.text += code.mid(s, p - s);
    const qint64 index = CodeNumber(QStringView(code).mid(p + 2, q - p - 2));
    // On a bad index the text is left half composed, so callers must look at badCode first.
    if (index < 0 || index >= kValueCount) {
      result.badCode = code.mid(p, q - p + 1);
      return result;
    }
    result.text += values[size_t(index)];
    s = q + 1;
  }
  result.text += code.mid(s);
  return result;
}

QString PageNumberText(const QString& format, int page, int count) {
  const QString p = QString::number(page);
  const QString c = QString::number(count);
  if (format == QStringLiteral("D+G"))
    return QStringLiteral("第") + p + QStringLiteral(" 页  共") + c + QStringLiteral(" 页");
  if (format == QStringLiteral("G+D"))
    return QStringLiteral("共") + c + QStringLiteral(" 页  第") + p + QStringLiteral(" 页");
  return QStringLiteral("第") + p + QStringLiteral(" 页");
}

}  // namespace report
