#pragma once
// Serial numbers of case rows. A new row of a case table takes the highest 申请序号 that table has
// ever given plus 1 (序号 in 项目处罚 and 发文记录: the highest stored plus 1); the first row of an
// empty table gets 1.
//
// A case is found by (table, 申请序号) long after it was given: documents in 发文记录, its figures in
// the map library, the archive. So a number once given is never given again, even after its row
// was archived (项目档案, which keeps the numbers of 采矿申请登记 and shares their numbering) or
// deleted (a withdrawn application): 序号分配 keeps the highest number each case table has given,
// written in the transaction that writes the row. A register made before 序号分配 existed starts
// from its rows: the table's highest, and for 采矿申请登记 the archive's too.
//
// Two clerks saving at once on one server must not get the same number: insertWithNewSerial() takes
// the number and writes the row in one transaction, in which other writers of the table wait (a
// database file's write lock, a table lock on PostgreSQL); the schema keeps the serial column unique,
// 序号分配 refuses to record a number below one recorded meanwhile, and where another clerk took the
// number first all the same (inside an outer transaction, another server) the write fails and is
// tried again with the next number.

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

/// The highest serial the table has given, 0 when none: for a case table the highest of its rows,
/// of 序号分配's record and, while 采矿申请登记 has no record yet, of 项目档案's rows (项目档案 is
/// numbered with 采矿申请登记); for 项目处罚 and 发文记录 the highest 序号 stored. A new row takes
/// it plus 1. When a query fails it reports !ok: the caller shows serialFailureText (OK button, no
/// icon, the program's title) and must not save. table is a table name of the program's own, never
/// user input.
SerialResult GetMaxSerial(db::Connection& connection, const QString& table);

/// Whether count new rows fit above highest in the table's numbering (申请序号 and 序号 are 32-bit
/// integers, never wrapped): the refusal names the table and the largest serial when not.
db::DbResult serialsLeft(const QString& table, qint64 highest, qint64 count = 1);

/// Records first..last (first <= last) as given by the table's numbering, inside the caller's
/// transaction that writes their rows, so that they are never given again. Fails, recording
/// nothing, when another writer recorded first or a higher number meanwhile (the numbers are taken:
/// the caller rolls back and numbers again). Nothing to record for 项目处罚 and 发文记录, nor on a
/// server register made without 序号分配; a database file made without it gets it here.
db::DbResult recordSerialsGiven(db::Connection& connection, const QString& table, qint32 first, qint32 last);

/// Writes a new row under a new serial: inside one transaction it takes the highest serial given
/// plus 1 (GetMaxSerial), calls writeRow with it, which inserts the row (and may write other rows of
/// the same action), records the serial as given and commits. When the write fails because another
/// clerk committed that serial first (or the database file was locked by another writer), the
/// transaction is rolled back and the whole step is tried again, up to `attempts` times. Any other
/// failure rolls back and is reported; nothing is left written, as when the numbering has reached the
/// largest serial (serialsLeft). Shows no message. Inside another
/// transaction of the connection it joins that one (each attempt in a savepoint of its own).
SerialResult insertWithNewSerial(db::Connection& connection, const QString& table,
                                 const std::function<db::DbResult(db::Connection&, qint32 serial)>& writeRow,
                                 int attempts = 8);

/// insertWithNewSerial() for the common case of one row: the serial column followed by the given
/// columns and values.
SerialResult insertRowWithNewSerial(db::Connection& connection, const QString& table, const QStringList& columns,
                                    const QVariantList& values, int attempts = 8);

}  // namespace db
