/*
 * Reads single values of the current row from one of two sources: the Record the object was built
 * from, else the SQLite statement itself. Each reader turns to the record first. For a statement,
 * a value stored as the type asked for is taken straight from SQLite, and the rest pass through
 * value() and a conversion.
 */
#include "common/core/db/RowValues.h"

#include "common/core/db/SqliteValues.h"

#include <sqlite3.h>

namespace db {

namespace {

// sqlite3_data_count gives 0 when the statement stands on no row, so this is false before the
// first step and after the last.
bool inRow(sqlite3_stmt* statement, int column) {
  return column >= 0 && column < sqlite3_data_count(statement);
}

}  // namespace

QVariant RowValues::value(int column) const {
  if (mRecord) return mRecord->value(column);
  if (!inRow(mStatement, column)) return {};
  return SqliteValues::column(mStatement, column);
}

QString RowValues::text(int column) const {
  if (mRecord) return mRecord->text(column);
  if (inRow(mStatement, column) && sqlite3_column_type(mStatement, column) == SQLITE_TEXT) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
    // The byte count is asked after sqlite3_column_text, so it measures the UTF-8 form.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(mStatement, column));
  }
  return Record::textOf(value(column));
}

QDate RowValues::date(int column) const {
  if (mRecord) return mRecord->date(column);
  // A short text of ASCII (as dates are stored) is read straight from SQLite's bytes, each byte the
  // character it stands for; any other value as a record reads it.
  constexpr int kShortText = 32;
  if (inRow(mStatement, column) && sqlite3_column_type(mStatement, column) == SQLITE_TEXT) {
    const auto* bytes = sqlite3_column_text(mStatement, column);
    const int size = sqlite3_column_bytes(mStatement, column);
    if (size <= kShortText) {
      char16_t wide[kShortText];
      bool ascii = true;
      for (int i = 0; i < size && ascii; ++i) {
        ascii = bytes[i] < 0x80;
        wide[i] = char16_t(bytes[i]);
      }
      if (ascii) return Record::dateOfText(QStringView(wide, size));
    }
  }
  return Record::dateOf(value(column));
}

qint64 RowValues::integer(int column) const {
  if (!mRecord && inRow(mStatement, column) && sqlite3_column_type(mStatement, column) == SQLITE_INTEGER)
    return sqlite3_column_int64(mStatement, column);
  return value(column).toLongLong();
}

}  // namespace db
