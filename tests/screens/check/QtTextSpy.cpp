/*
 * Answers every lookup with a null string, so Qt goes on as if nothing was found, and notes
 * qualifying texts in passing.
 */
#include "QtTextSpy.h"

#include <QRegularExpression>

namespace screencheck {

QString QtTextSpy::translate(const char* context, const char* sourceText, const char*, int) const {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  if (context && context[0] == 'Q' && sourceText) {
    const QString text = normalisedText(QString::fromUtf8(sourceText));
    // Two letters in a row are needed: "OK" is noted, "%1" is not.
    if (word.match(text).hasMatch()) mUntranslated.insert(text);
  }
  return QString();
}

}  // namespace screencheck
