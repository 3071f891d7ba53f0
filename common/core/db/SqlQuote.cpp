/*
 * Doubles the quote character inside a text before wrapping it, so O'Neil becomes 'O''Neil' and
 * the inner quote does not end the literal; date literals go through quote() too.
 */
#include "common/core/db/SqlQuote.h"

namespace db {

QString quote(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString quoteName(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString dateLiteral(const QDate& date, bool fileDatabase) {
  const QString text = quote(date.toString("yyyy/MM/dd"));
  return fileDatabase ? QStringLiteral("DateValue(%1)").arg(text) : text;
}

}  // namespace db
