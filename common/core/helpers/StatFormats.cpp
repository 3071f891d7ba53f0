#include "common/core/helpers/StatFormats.h"

#include "common/core/runtime/VbDates.h"

#include <cmath>

namespace strings {

QString Format_DMS(double degrees) {
  if (!std::isfinite(degrees)) return {};
  // Whole degrees downwards, the rest to the nearest whole second: a value stored with a few
  // decimals (114.0833 for 114°05′) still shows the corner it stands for.
  double whole = std::floor(degrees);
  qint64 seconds = qint64(std::llround((degrees - whole) * 3600));
  if (seconds >= 3600) {
    whole += 1;
    seconds -= 3600;
  }
  return QString::number(qint64(whole)) + QStringLiteral("°") +
         QStringLiteral("%1").arg(seconds / 60, 2, 10, QLatin1Char('0')) + QStringLiteral("′") +
         QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) + QStringLiteral("″");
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
