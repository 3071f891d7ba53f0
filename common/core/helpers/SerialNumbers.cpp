#include "common/core/helpers/SerialNumbers.h"

#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/WriterLock.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <QThread>
#include <algorithm>
#include <limits>
#include <optional>

namespace db {

namespace {

const QString& kGiven = schema::kSerialTable;

// The highest value of the table's serial column, 0 for an empty table; the failure when the query
// fails or gives no number.
db::ReadResult<qint32> highestStored(db::Connection& connection, const QString& table) {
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

// Case tables number their rows for good; 项目处罚 and 发文记录 by what they hold.
bool keepsGivenSerials(const QString& table) {
  return serialColumn(table) == schema::kCaseSerial;
}

// The table whose numbering a table's serials belong to: 项目档案 keeps the numbers of 采矿申请登记.
QString numberingOf(const QString& table) {
  return table == schema::kArchiveTable ? schema::kRegisterTable : table;
}

// Whether the register has 序号分配 (a register made before it has not). On PostgreSQL the table the
// search path finds.
db::ReadResult<bool> hasGivenRecord(db::Connection& connection) {
  const auto found = connection.scalar(
      connection.isFileDatabase() ? QStringLiteral("select count(*) from sqlite_master where type='table' and name=?")
      : db::isPostgres(connection)
          ? QStringLiteral("select case when to_regclass(?) is null then 0 else 1 end")
          : QStringLiteral("select count(*) from information_schema.tables where table_name=?"),
      {kGiven});
  if (!found.ok()) return found.error();
  return found->toLongLong() > 0;
}

// The highest serial recorded for the numbering; nullopt without a record.
db::ReadResult<std::optional<qint32>> recordedHighest(db::Connection& connection, const QString& numbering) {
  const db::ReadResult<bool> has = hasGivenRecord(connection);
  if (!has.ok()) return has.error();
  if (!*has) return std::optional<qint32>();
  const auto rows = connection.query(QStringLiteral("select 最大序号 from %1 where 表名=?").arg(kGiven), {numbering});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<qint32>();
  return std::optional<qint32>(qint32(rows.at(0).number(QStringLiteral("最大序号"))));
}

// The highest serial the table's numbering has given.
db::ReadResult<qint32> highestGiven(db::Connection& connection, const QString& table) {
  const db::ReadResult<qint32> stored = highestStored(connection, table);
  if (!stored.ok() || !keepsGivenSerials(table)) return stored;
  qint32 highest = *stored;
  const QString numbering = numberingOf(table);
  const db::ReadResult<std::optional<qint32>> recorded = recordedHighest(connection, numbering);
  if (!recorded.ok()) return recorded.error();
  QStringList others;
  if (numbering != table) others << numbering;
  // Without a record the archive's rows tell what the register gave before.
  if (!recorded->has_value() && numbering == schema::kRegisterTable && table != schema::kArchiveTable)
    others << schema::kArchiveTable;
  for (const QString& other : others) {
    const db::ReadResult<qint32> more = highestStored(connection, other);
    if (!more.ok()) return more.error();
    highest = std::max(highest, *more);
  }
  return std::max(highest, recorded->value_or(0));
}

// The failure of a record that another writer got ahead of.
db::DbResult takenMeanwhile(qint32 first) {
  return db::DbResult::failure(QStringLiteral("申请序号%1已被占用").arg(first));
}

// True when the write failed because another writer got there first: the serial is now given, or
// another writer held the lock too long (or the server could not serialise the two).
bool lostTheRace(db::Connection& connection, const QString& table, qint32 serial, const db::DbResult& failure) {
  if (connection.isConflict(failure)) return true;
  const db::ReadResult<qint32> given = highestGiven(connection, table);
  return given.ok() && *given >= serial;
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
  const db::ReadResult<qint32> serial = highestGiven(connection, table);
  if (!serial.ok()) return {false, 0, serial.error()};
  return {true, *serial, {}};
}

db::DbResult serialsLeft(const QString& table, qint64 highest, qint64 count) {
  constexpr qint64 kLargest = std::numeric_limits<qint32>::max();
  if (highest + count <= kLargest) return db::DbResult::success();
  return db::DbResult::failure(QStringLiteral("数据表【%1】的%2已用到最大值%3，不能再增加新的记录！")
                                   .arg(table, serialColumn(table))
                                   .arg(kLargest));
}

db::DbResult recordSerialsGiven(db::Connection& connection, const QString& table, qint32 first, qint32 last) {
  if (!keepsGivenSerials(table) || last < first) return db::DbResult::success();
  const QString numbering = numberingOf(table);
  const db::ReadResult<bool> has = hasGivenRecord(connection);
  if (!has.ok()) return has.error();
  db::DbResult r;
  if (!*has) {
    // A server register made without it records nothing (its owner adds it); a file gets it now.
    if (!connection.isFileDatabase()) return db::DbResult::success();
    r = connection.execute(db::createTableSql(*db::schemaTable(kGiven), db::Dialect::SQLite));
    if (!r) return r;
  }
  // Raised only from below first: a record at first or above was made by a writer of the same numbers.
  r = connection.execute(QStringLiteral("update %1 set 最大序号=? where 表名=? and 最大序号<?").arg(kGiven),
                         {last, numbering, first});
  if (!r || r.rowsAffected == 1) return r;
  const auto recorded =
      connection.scalar(QStringLiteral("select count(*) from %1 where 表名=?").arg(kGiven), {numbering});
  if (!recorded) return recorded.error();
  if (recorded->toLongLong() > 0) return takenMeanwhile(first);
  // The first record of the numbering; a writer recording it at the same moment meets the key.
  return connection.insertRow(kGiven, {QStringLiteral("表名"), QStringLiteral("最大序号")}, {numbering, last});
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
      const db::ReadResult<qint32> highest = highestGiven(connection, table);
      if (!highest.ok()) return {false, 0, highest.error()};
      if (const db::DbResult left = serialsLeft(table, *highest); !left) return {false, 0, left};
      serial = *highest + 1;
      failure = writeRow(connection, serial);
      // Recorded after the row: a writer holds the table before the record, as every writer does.
      if (failure) failure = recordSerialsGiven(connection, table, serial, serial);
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
