/*
 * Stores one table row per call, with the values filled in by the caller's callback. insert()
 * starts from a row of empty values built on the table's column list and stores it under a new
 * serial. update() reads the stored row first, so columns the callback leaves alone are written
 * back as read.
 */
#include "forms/frame/RecordStore.h"

#include "common/core/helpers/SerialNumbers.h"

#include <QStringList>

RecordStore::RecordStore(db::Connection& connection, QString table)
    : mConnection(connection), mTable(std::move(table)), mSerialColumn(serialColumn(mTable)) {}

StoreResult RecordStore::insert(const PutRec& putRec) {
  const QStringList columns = mConnection.columns(mTable);
  if (columns.isEmpty())
    return {StoreStatus::Failed, 0, db::DbResult::failure(QStringLiteral("表 %1 不存在").arg(mTable))};
  db::Record row(std::make_shared<db::Fields>(columns), std::vector<QVariant>(size_t(columns.size())));
  putRec(row);
  const int serialPosition = row.fields().indexOf(mSerialColumn);
  // Each call of the lambda puts its serial on a fresh copy, so row stays as putRec left it and
  // putRec itself runs only once.
  const SerialResult result = insertWithNewSerial(mConnection, mTable, [&](db::Connection& connection, qint32 serial) {
    db::Record stored = row;
    stored.setValue(serialPosition, serial);
    return connection.insertRow(mTable, stored);
  });
  if (!result.ok) return {StoreStatus::Failed, 0, result.error};
  return {StoreStatus::Saved, result.serial, {}};
}

StoreResult RecordStore::update(qint32 serial, const PutRec& putRec) {
  db::DbResult readResult;
  const db::Recordset rows = mConnection.query(QStringLiteral("select * from %1 where %2=?").arg(mTable, mSerialColumn),
                                               {serial}, &readResult);
  if (!readResult.ok) return {StoreStatus::Failed, serial, readResult};
  if (rows.isEmpty()) return {StoreStatus::NotFound, serial, {}};
  db::Record row = rows.at(0);
  putRec(row);
  QStringList assignments;
  QVariantList values;
  for (int i = 0; i < row.count(); ++i) {
    const QString& column = row.fields().name(i);
    // The serial is never rewritten, even if putRec changed it. With columns S, A, B and serial
    // column S, the set list is "A=?,B=?" and the bound values are A, B, serial.
    if (column.compare(mSerialColumn, Qt::CaseInsensitive) == 0) continue;
    assignments << column + QStringLiteral("=?");
    values << row.value(i);
  }
  values << serial;
  const db::DbResult written = mConnection.execute(
      QStringLiteral("update %1 set %2 where %3=?").arg(mTable, assignments.join(u','), mSerialColumn), values);
  if (!written.ok) return {StoreStatus::Failed, serial, written};
  return {StoreStatus::Saved, serial, {}};
}
