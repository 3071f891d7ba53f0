#pragma once
// The date a date column holds, whichever way the engine hands it over: a date or date-time value
// (ODBC), or the text "yyyy/mm/dd[ hh:mm:ss]" that database files store.

#include <QDateTime>
#include <QVariant>
#include <optional>

namespace exchange {

/// The stored date and time; nothing for Null or a value that is no date.
std::optional<QDateTime> storedDate(const QVariant& value);

}  // namespace exchange
