/*
 * Turns a database value into a date-time: date types are taken directly, while text is tried
 * against fixed patterns, the ones with a time first.
 */
#include "veltrane/exchange/StoredDate.h"

namespace exchange {

std::optional<QDateTime> storedDate(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
  const QString text = value.toString().trimmed();
  for (const char* form : {"yyyy/MM/dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss"}) {
    const QDateTime at = QDateTime::fromString(text, QLatin1String(form));
    if (at.isValid()) return at;
  }
  for (const char* form : {"yyyy/MM/dd", "yyyy-MM-dd"}) {
    // Ten characters hold the date, so "2003/05/06 7:8" still gives the start of 6 May 2003.
    const QDate day = QDate::fromString(text.left(10), QLatin1String(form));
    if (day.isValid()) return day.startOfDay();
  }
  return std::nullopt;
}

}  // namespace exchange
