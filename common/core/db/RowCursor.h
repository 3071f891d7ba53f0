#pragma once
// The rows of a query read a batch at a time: the statement stays open between the reads, so that a
// window can show the first rows of a long result at once and read the rest while it stays usable.
// On a database file the file stays under a shared read lock until the cursor ends; destroy the
// cursor before its connection closes.

#include "common/core/db/DbError.h"
#include "common/core/db/Record.h"
#include "common/core/db/ValueRows.h"

#include <QVariantList>
#include <memory>

namespace db {

class Connection;

class RowCursor {
 public:
  /// Runs the query (values bound to its "?" placeholders); result() tells whether it ran.
  RowCursor(Connection& connection, const QString& sql, const QVariantList& params = {});
  ~RowCursor();
  RowCursor(const RowCursor&) = delete;
  RowCursor& operator=(const RowCursor&) = delete;

  /// Success while the query has run and every read went well; the driver's message otherwise.
  const DbResult& result() const { return mResult; }
  /// True when every row has been read (or a read failed).
  bool atEnd() const { return mAtEnd; }
  /// The result's column names (empty when the query failed).
  const Fields& fields() const;
  /// Appends up to count further rows, in order, to rows (a listing that makes its texts when they
  /// are shown); the number appended.
  int readValues(int count, ValueRows& rows);

 private:
  struct Engine;
  bool step();
  std::unique_ptr<Engine> mEngine;
  DbResult mResult;
  bool mAtEnd = false;
};

}  // namespace db
