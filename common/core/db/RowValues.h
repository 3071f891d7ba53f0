#pragma once
// The values of the current row of a query, read one at a time as the driver holds them, without a
// record made of the row: for scans that read a few values of every row of a long result. Each value
// reads as a record of the row gives it.

#include "common/core/db/Record.h"

#include <QDate>
#include <QString>

struct sqlite3_stmt;

namespace db {

class RowValues {
 public:
  /// The row a database file's statement stands on (after a step that gave SQLITE_ROW).
  explicit RowValues(sqlite3_stmt* statement) : mStatement(statement) {}
  /// A row a data source gave, as a record.
  explicit RowValues(const Record& record) : mRecord(&record) {}

  /// As Record::text, Record::date and Record::value(column).toLongLong() give them.
  QString text(int column) const;
  QDate date(int column) const;
  qint64 integer(int column) const;

 private:
  QVariant value(int column) const;

  sqlite3_stmt* mStatement = nullptr;
  const Record* mRecord = nullptr;
};

}  // namespace db
