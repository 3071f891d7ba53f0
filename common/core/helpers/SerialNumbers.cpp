#include "common/core/helpers/SerialNumbers.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <QThread>

namespace db {

namespace {

// The highest serial, 0 for an empty table; the failure when the query fails or gives no number.
db::ReadResult<qint32> maxSerial(db::Connection& connection, const QString& table) {
  const QString column = serialColumn(table);
  const auto highest = connection.scalar(QStringLiteral("select max(%1) from %2").arg(column, table));
  if (!highest.ok()) return highest.error();
  const QVariant& v = *highest;
  if (!v.isValid() || v.isNull()) return 0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (const std::optional<qint32> serial = ok ? vb::cLng(d) : std::nullopt) return *serial;
  return db::DbResult::failure(QStringLiteral("%1.%2 不是数值: %3").arg(table, column, v.toString()));
}

// True when the write failed because another writer got there first: the serial is now taken, or
// another writer held the lock too long (or the server could not serialise the two).
bool lostTheRace(db::Connection& connection, const QString& table, qint32 serial, const db::DbResult& failure) {
  if (connection.isConflict(failure)) return true;
  const auto taken = connection.scalar(
      QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, serialColumn(table)), {serial});
  return taken && taken->toLongLong() > 0;
}

}  // namespace

QString serialColumn(const QString& table) {
  if (table == schema::kPenaltyTable || table == schema::kDocumentTable) return QStringLiteral("序号");
  return schema::kCaseSerial;
}

QString serialFailureText(const db::DbResult& error) {
  return QStringLiteral("存记录时发现有非法数据。代码: ") + vb::str(error.nativeCode) + QStringLiteral("\n\r") +
         error.message;
}

SerialResult GetMaxSerial(db::Connection& connection, const QString& table) {
  const db::ReadResult<qint32> serial = maxSerial(connection, table);
  if (!serial.ok()) return {false, 0, serial.error()};
  return {true, *serial, {}};
}

SerialResult insertWithNewSerial(db::Connection& connection, const QString& table,
                                 const std::function<db::DbResult(db::Connection&, qint32)>& writeRow, int attempts) {
  db::DbResult failure = db::DbResult::failure(QStringLiteral("没有写入"));
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    qint32 serial = 0;
    {
      const bool outermost = !connection.inTransaction();
      db::Transaction transaction(connection);
      if (!transaction.started()) {
        // Another writer held the file's lock beyond the busy timeout: tried again.
        failure = transaction.startResult();
        if (!connection.isConflict(failure)) return {false, 0, failure};
        continue;
      }
      // Other clerks numbering rows of the table wait until this one commits (inside an outer
      // transaction a race is met by the table's key and tried again).
      if (outermost) {
        failure = db::lockAgainstWriters(connection, table);
        if (!failure) {
          if (!connection.isConflict(failure)) return {false, 0, failure};
          continue;
        }
      }
      const db::ReadResult<qint32> highest = maxSerial(connection, table);
      if (!highest.ok()) return {false, 0, highest.error()};
      serial = *highest + 1;
      failure = writeRow(connection, serial);
      if (failure) failure = transaction.commit();
      if (failure) return {true, serial, {}};
    }  // rolled back unless committed
    if (!lostTheRace(connection, table, serial, failure)) return {false, 0, failure};
    QThread::msleep(20UL * attempt);  // let the other writer finish
  }
  return {false, 0, failure};
}

SerialResult insertRowWithNewSerial(db::Connection& connection, const QString& table, const QStringList& columns,
                                    const QVariantList& values, int attempts) {
  return insertWithNewSerial(
      connection, table,
      [&](db::Connection& c, qint32 serial) {
        return c.insertRow(table, QStringList{serialColumn(table)} + columns, QVariantList{serial} + values);
      },
      attempts);
}

}  // namespace db
