#include "common/core/helpers/StatFormats.h"

#include "common/core/runtime/VbDates.h"

#include <cmath>

namespace strings {

QString Format_DMS(double degrees) {
  if (!std::isfinite(degrees)) return {};
  const double value = degrees + 0.00001;
  const double whole = std::floor(value);
  const double minutesRest = (value - whole) * 60;
  const double minutes = std::floor(minutesRest);
  const double seconds = std::floor((minutesRest - minutes) * 60);
  return QString::number(qint64(whole)) + QStringLiteral("°") +
         QStringLiteral("%1").arg(qint64(minutes), 2, 10, QLatin1Char('0')) + QStringLiteral("′") +
         QStringLiteral("%1").arg(qint64(seconds), 2, 10, QLatin1Char('0')) + QStringLiteral("″");
}

bool Is_Sta_Date(QStringView text) {
  const std::optional<QDate> date = vb::cDate(text);
  return date && *date >= QDate(1900, 1, 1) && *date <= QDate(3000, 1, 1);
}

QString Trim_Dot(const QString& text) {
  return text.endsWith(u'.') ? text.chopped(1) : text;
}

namespace {

// The column letters of a worksheet column, "" outside 1..702.
QString columnLetters(int column) {
  if (column < 1 || column > 26 * 27) return {};
  if (column <= 26) return QString(QChar(u'a' + column - 1));
  const int rest = column - 27;
  return QString(QChar(u'a' + rest / 26)) + QChar(u'a' + rest % 26);
}

}  // namespace

QString Excel_Range(qint16 row1, qint16 column1, qint16 row2, qint16 column2) {
  const QString first = columnLetters(column1);
  if (first.isEmpty()) return {};
  QString address = first + QString::number(row1);
  if (column2 == 0) return address;
  const QString last = columnLetters(column2);
  if (last.isEmpty()) return {};
  return address + u':' + last + QString::number(row2);
}

}  // namespace strings
