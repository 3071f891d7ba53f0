#pragma once
// Serial numbers of case rows. A new row of a case table takes the highest 申请序号 of that table
// plus 1 (序号 in 项目处罚 and 发文记录); the first row of an empty table gets 1.
//
// Two clerks saving at once on one server must not get the same number: insertWithNewSerial() takes
// the number and writes the row in one transaction, in which other writers of the table wait (a
// database file's write lock, a table lock on PostgreSQL); the schema keeps the serial column unique,
// and where another clerk took the number first all the same (inside an outer transaction, another
// server) the insert fails on that key and is tried again with the next number.

#include "common/core/db/Connection.h"

#include <QString>
#include <functional>

namespace db {

/// A serial number, or why none could be had.
struct SerialResult {
  bool ok = false;
  qint32 serial = 0;   // ok: the highest serial (GetMaxSerial) or the serial written (insertWithNewSerial)
  db::DbResult error;  // !ok: the driver's error
};

/// The serial column of a table: 序号 for 项目处罚 and 发文记录, else 申请序号.
QString serialColumn(const QString& table);

/// The text "存记录时发现有非法数据。代码: " with the error number and description, as the screens
/// report a failed numbering.
QString serialFailureText(const db::DbResult& error);

/// The highest serial of the table, 0 for an empty table. When the query fails it reports !ok: the
/// caller shows serialFailureText (OK button, no icon, the program's title) and must not save.
/// table is a table name of the program's own, never user input.
SerialResult GetMaxSerial(db::Connection& connection, const QString& table);

/// Writes a new row under a new serial: inside one transaction it takes the highest serial plus 1 and
/// calls writeRow with it, which inserts the row (and may write other rows of the same action); then
/// commits. When the write fails because another clerk committed that serial first (or the database
/// file was locked by another writer), the transaction is rolled back and the whole step is tried
/// again, up to `attempts` times. Any other failure rolls back and is reported; nothing is left
/// written. Shows no message. Inside another transaction of the connection it joins that one (each
/// attempt in a savepoint of its own).
SerialResult insertWithNewSerial(db::Connection& connection, const QString& table,
                                 const std::function<db::DbResult(db::Connection&, qint32 serial)>& writeRow,
                                 int attempts = 8);

/// insertWithNewSerial() for the common case of one row: the serial column followed by the given
/// columns and values.
SerialResult insertRowWithNewSerial(db::Connection& connection, const QString& table, const QStringList& columns,
                                    const QVariantList& values, int attempts = 8);

}  // namespace db
