#include "common/core/helpers/StatFormats.h"

#include "common/core/runtime/VbDates.h"

#include <cmath>

QString Format_DMS(double degrees) {
  if (!std::isfinite(degrees)) return {};
  const double value = degrees + 0.00001;
  const double whole = std::trunc(value);
  const double minutesRest = (value - whole) * 60;
  const double minutes = std::trunc(minutesRest);
  const double seconds = std::trunc((minutesRest - minutes) * 60);
  return QString::number(qint64(whole)) + QStringLiteral("°") +
         QStringLiteral("%1").arg(qint64(minutes), 2, 10, QLatin1Char('0')) + QStringLiteral("′") +
         QStringLiteral("%1").arg(qint64(seconds), 2, 10, QLatin1Char('0')) + QStringLiteral("″");
}

bool Is_Sta_Date(QStringView text) {
  const std::optional<QDate> date = vb::cDate(text);
  return date && *date >= QDate(1900, 1, 1) && *date <= QDate(3000, 1, 1);
}
