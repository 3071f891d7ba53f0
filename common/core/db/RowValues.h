#pragma once
// The values of one result row, kept compactly for a listing that shows them later: from a database
// file the values as SQLite hands them (numbers as they are, text as UTF-8) in one buffer, without a
// QVariant per value; from a data source the driver's values as read. value() gives each value typed
// as the data layer reads it (SqliteValues::column), so a text made from it when it is shown is the
// text a record of the same row would give.

#include <QByteArray>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace db {

class RowValues {
 public:
  RowValues() = default;
  /// The first `columns` values of the statement's current row (after a step that gave SQLITE_ROW).
  static RowValues fromStatement(sqlite3_stmt* statement, int columns);
  /// Values read from a data source, kept as they are.
  static RowValues fromVariants(std::vector<QVariant> values);

  int count() const { return mCount; }
  /// The value at a position, as SqliteValues::column types it (Null a null QString); an invalid
  /// QVariant for an unknown position.
  QVariant value(int position) const;

 private:
  QByteArray mPacked;               // per value: its SQLite type, then 8 bytes of number or a length and the bytes
  std::vector<QVariant> mVariants;  // a data source's values
  int mCount = 0;
};

}  // namespace db
