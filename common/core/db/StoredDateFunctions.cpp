/*
 * Adds three SQL functions to a SQLite connection that normalise, test and read dates kept as
 * text. Each takes its argument through argumentText() and tries storedForm() first, a check of
 * fixed positions that builds no QString; storedDate() and dateYear() hand other texts to
 * vb::cDateTime through readDate(). registerStoredDateFunctions() has to run on a connection
 * before its SQL uses these names.
 */
#include "common/core/db/StoredDateFunctions.h"

#include "common/core/db/SqliteValues.h"
#include "common/core/runtime/VbDates.h"

#include <sqlite3.h>
#include <QDate>
#include <QString>
#include <optional>

namespace db {

namespace {

int digitsAt(const unsigned char* text, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

/// A text already in the stored form: "yyyy/mm/dd" or "yyyy/mm/dd hh:mm:ss", a valid date of a year
/// from 1001 on and a valid time. Such a text reads as the date it shows, so it needs no parsing.
struct StoredForm {
  int year = 0;
  bool midnight = true;  // no time, or 00:00:00
};

std::optional<StoredForm> storedForm(const unsigned char* text, int length) {
  // The length is checked before the fixed positions are read, so no index passes the text's end.
  if (!text || (length != 10 && length != 19) || text[4] != '/' || text[7] != '/') return std::nullopt;
  const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  // digitsAt() gives -1 for anything but digits, which fails here as a year, month or day.
  if (year < 1001 || !QDate::isValid(year, month, day)) return std::nullopt;
  if (length == 10) return StoredForm{year, true};
  if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
  const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return StoredForm{year, hour == 0 && minute == 0 && second == 0};
}

const unsigned char* argumentText(sqlite3_value* value, int* length) {
  if (sqlite3_value_type(value) != SQLITE_TEXT) return nullptr;
  const unsigned char* text = sqlite3_value_text(value);
  *length = sqlite3_value_bytes(value);
  return text;
}

std::optional<QDateTime> readDate(const unsigned char* text, int length) {
  return vb::cDateTime(QString::fromUtf8(reinterpret_cast<const char*>(text), length));
}

void storedDate(sqlite3_context* context, int, sqlite3_value** argv) {
  int length = 0;
  const unsigned char* text = argumentText(argv[0], &length);
  // Null, numbers and blobs pass through unchanged, as does a text that readDate() cannot read
  // below.
  if (!text) return sqlite3_result_value(context, argv[0]);
  if (const std::optional<StoredForm> form = storedForm(text, length)) {
    // A midnight time is cut off: 2024/03/05 00:00:00 returns its first 10 characters, 2024/03/05,
    // the form storedDateText() gives.
    return sqlite3_result_text(context, reinterpret_cast<const char*>(text), form->midnight ? 10 : length,
                               SQLITE_TRANSIENT);
  }
  const std::optional<QDateTime> date = readDate(text, length);
  if (!date) return sqlite3_result_value(context, argv[0]);
  SqliteValues::result(context, *date);
}

void isStoredDay(sqlite3_context* context, int, sqlite3_value** argv) {
  int length = 0;
  const unsigned char* text = argumentText(argv[0], &length);
  // Only the ten-character form counts: 2024/03/05 00:00:00 gives 0 although it is midnight, and
  // so does 2024/3/5.
  sqlite3_result_int(context, text && length == 10 && storedForm(text, length) ? 1 : 0);
}

void dateYear(sqlite3_context* context, int, sqlite3_value** argv) {
  int length = 0;
  const unsigned char* text = argumentText(argv[0], &length);
  // Unlike in storedDate(), an argument that is not text gives Null, so the number 2024 is not
  // taken for a year.
  if (!text) return sqlite3_result_null(context);
  if (const std::optional<StoredForm> form = storedForm(text, length)) return sqlite3_result_int(context, form->year);
  const std::optional<QDateTime> date = readDate(text, length);
  if (!date || !date->isValid()) return sqlite3_result_null(context);
  sqlite3_result_int(context, date->date().year());
}

}  // namespace

void registerStoredDateFunctions(sqlite3* handle) {
  // SQLITE_DETERMINISTIC promises SQLite the same result for the same argument, so it may reuse
  // one; a function that looked at the clock would break that.
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(handle, "mrr_stored_date", 1, flags, nullptr, storedDate, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(handle, "mrr_is_stored_day", 1, flags, nullptr, isStoredDay, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(handle, "mrr_date_year", 1, flags, nullptr, dateYear, nullptr, nullptr, nullptr);
}

}  // namespace db
