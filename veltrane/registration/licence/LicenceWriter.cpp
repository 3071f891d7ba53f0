/*
 * Checks a licence number against the numbers in use and writes it into a case row, all in one
 * transaction. The constructor opens the transaction and holds off other writers, write() or
 * allocate() does the work, and commit() makes it last; a failed start or a refused lock is
 * reported by write(). allocate() is a loop round write() that goes to a higher serial whenever
 * the number turns out to be taken. storeLicenceNumber() runs the whole sequence and starts it
 * afresh on a conflict; Save_XKZ() and allocateLicenceNumber() call it for the register table.
 */
#include "veltrane/registration/licence/LicenceWriter.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/ConflictRetry.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceNo.h"

namespace registration {

namespace {

const QString& kRegister = schema::kRegisterTable;

// These two outcomes alone send allocate() on to another serial; NotFound and Failed end it,
// because a higher serial would not help.
bool taken(const LicenceWriteOutcome& outcome) {
  return outcome.status == LicenceWriteStatus::UsedInRegister || outcome.status == LicenceWriteStatus::UsedInArchive;
}

LicenceWriteStatus statusOf(licenceno::LicenceUse use) {
  switch (use) {
    case licenceno::LicenceUse::InRegister:
      return LicenceWriteStatus::UsedInRegister;
    case licenceno::LicenceUse::InArchive:
      return LicenceWriteStatus::UsedInArchive;
    case licenceno::LicenceUse::Free:
      break;
  }
  // Reached for Free only, which write() filters out before it calls this.
  return LicenceWriteStatus::Written;
}

}  // namespace

ui::Message LicenceWriteOutcome::message() const {
  switch (status) {
    case LicenceWriteStatus::Written:
      return {};
    case LicenceWriteStatus::NotFound:
      return {QStringLiteral("无法更新数据! "), QStringLiteral("提示"), ui::MsgIcon::Warning};
    case LicenceWriteStatus::UsedInRegister:
      return licenceno::licenceUsedMessage(licenceno::LicenceUse::InRegister);
    case LicenceWriteStatus::UsedInArchive:
      return licenceno::licenceUsedMessage(licenceno::LicenceUse::InArchive);
    case LicenceWriteStatus::Failed:
      break;
  }
  return casestore::driverErrorMessage(error);
}

namespace licenceno {

ui::Message movedOnMessage(const QString& proposed, const QString& stored) {
  return {QStringLiteral("许可证号") + proposed + QStringLiteral("已被其他用户使用，已改配为下一个空号") + stored +
              QStringLiteral("。"),
          QStringLiteral("提示"), ui::MsgIcon::Information};
}

}  // namespace licenceno

LicenceWriter::LicenceWriter(db::Connection& connection, QString table)
    : mConnection(connection), mTable(std::move(table)), mTransaction(connection) {
  if (!mTransaction.started()) return;
  // Two clerks must not both read a number free: every writer of licence numbers takes the
  // register's lock (the new registrations' numbers stand there), or, on a server without that lock,
  // serialisable transactions let only one of them commit.
  if (db::writersSerialised(connection)) {
    // Only the outermost transaction asks for the lock; in a nested one mLockResult keeps its
    // default.
    if (connection.transactionDepth() == 1) mLockResult = db::lockAgainstWriters(connection, kRegister);
  } else {
    connection.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"));
  }
}

LicenceWriteOutcome LicenceWriter::write(qint32 serial, const QString& number) {
  if (!mTransaction.started()) return {LicenceWriteStatus::Failed, mTransaction.startResult()};
  if (!mLockResult) return {LicenceWriteStatus::Failed, mLockResult};
  const bool inRegister = mTable == kRegister;
  // The row is read before any test: it shows whether the row exists and which number it already
  // holds.
  const auto own = mConnection.query(QStringLiteral("select 许可证号 from %1 where 申请序号=?").arg(mTable), {serial});
  if (!own) return {LicenceWriteStatus::Failed, own.error()};
  if (own.isEmpty()) return {LicenceWriteStatus::NotFound, {}};
  const QString stored = db::FieldText(own.at(0), schema::kLicenceNo);
  // The ninth character, the type digit, may differ: 1100000610012 and 1100000620012 share
  // 11000006 and 0012, so going from one to the other keeps the serial.
  const bool keepsSerial = stored.size() == licenceno::kLength && licenceno::sameSerialKey(stored, number);
  // In the register the test runs each time, leaving out the row itself, and takes in the archive
  // only when the serial changes. In another case table a kept serial skips the test; a new one is
  // tested against every register row (own serial 0) and the archive.
  if (inRegister || !keepsSerial) {
    const db::ReadResult<licenceno::LicenceUse> use =
        licenceno::licenceUse(mConnection, number, inRegister ? serial : 0, !keepsSerial);
    if (!use.ok()) return {LicenceWriteStatus::Failed, use.error()};
    if (*use != licenceno::LicenceUse::Free) return {statusOf(*use), {}};
  }
  // In the register both columns are set by one statement, so they cannot come to differ here.
  const db::DbResult r =
      inRegister
          ? mConnection.execute(QStringLiteral("update %1 set 许可证号=?, 项目档案号=? where 申请序号=?").arg(mTable),
                                {number, number, serial})
          : mConnection.execute(QStringLiteral("update %1 set 许可证号=? where 申请序号=?").arg(mTable),
                                {number, serial});
  if (!r) return {LicenceWriteStatus::Failed, r};
  if (r.rowsAffected == 0) return {LicenceWriteStatus::NotFound, {}};
  return {LicenceWriteStatus::Written, {}, number};
}

db::ReadResult<bool> LicenceWriter::heldByAnotherCase(qint32 serial, const QString& number) {
  for (const QString& table : licenceno::proposalTables()) {
    // The type digit is left out of the comparison, so the same serial under another type counts
    // as held.
    QString sql =
        QStringLiteral("select count(*) from %1 where left(许可证号,8) = ? and right(许可证号,4) = ?").arg(table);
    QVariantList values{number.left(8), number.right(4)};
    // The writer's own row is left out in its own table only; a row with the same 申请序号 in another
    // case table still counts.
    if (table == mTable) {
      sql += QStringLiteral(" and 申请序号 <> ?");
      values << serial;
    }
    const auto held = mConnection.scalar(sql, values);
    if (!held.ok()) return held.error();
    if (held->toLongLong() > 0) return true;
  }
  return false;
}

LicenceWriteOutcome LicenceWriter::allocate(qint32 serial, const QString& proposed) {
  const QString code = proposed.left(6);
  const QString year = proposed.mid(6, 2);
  QString number = proposed;
  for (bool first = true;; first = false) {
    const db::ReadResult<bool> held = heldByAnotherCase(serial, number);
    if (!held.ok()) return {LicenceWriteStatus::Failed, held.error()};
    // UsedInRegister stands here for any case table; it only keeps the loop going and is not
    // returned to the caller.
    LicenceWriteOutcome outcome =
        *held ? LicenceWriteOutcome{LicenceWriteStatus::UsedInRegister} : write(serial, number);
    if (!taken(outcome)) return outcome;
    // The number went to another clerk: the proposal is made again from what is stored now, and
    // from there the serials are tried upwards.
    int next = number.right(4).toInt() + 1;
    if (first) {
      const licenceno::SerialProposal again = licenceno::nextSerial(mConnection, code, year);
      if (!again.result) return {LicenceWriteStatus::Failed, again.result};
      // The larger value wins, so the loop never goes back to a refused serial: after 0012, a
      // fresh proposal of 0015 gives 0015, and one of 0010 gives 0013. Later rounds just add one.
      next = std::max(next, again.serial.toInt());
    }
    const QString nextSerial = vb::format(next, u"0000");
    // This check ends the loop when the serials run out: after 9999 the format yields the five
    // characters 10000.
    if (const QString fault = licenceno::partsFault(code, year, nextSerial); !fault.isEmpty())
      return {LicenceWriteStatus::Failed, db::DbResult::failure(fault)};
    // The first nine characters, authority, year and type digit, stay as proposed.
    number = number.left(9) + nextSerial;
  }
}

LicenceWriteOutcome LicenceWriter::commit() {
  const db::DbResult r = mTransaction.commit();
  if (!r) return {LicenceWriteStatus::Failed, r};
  return {LicenceWriteStatus::Written, {}};
}

LicenceWriteOutcome licenceno::storeLicenceNumber(db::Connection& connection, const QString& table, qint32 serial,
                                                  const QString& number, LicenceChoice choice) {
  // A clerk who loses a race on a server without the table lock is tried again: the next attempt
  // sees the winner's number (and refuses it in the clerk's own words, or moves on from it) instead
  // of the server's serialization failure.
  LicenceWriteOutcome outcome;
  // Each attempt builds its own writer, so it has a new transaction and a new lock; leaving the
  // lambda without commit() rolls the attempt back.
  db::retryOnConflict(connection, [&] {
    LicenceWriter writer(connection, table);
    outcome = choice == LicenceChoice::Proposed ? writer.allocate(serial, number) : writer.write(serial, number);
    if (outcome.ok()) {
      const LicenceWriteOutcome committed = writer.commit();
      // A successful commit leaves outcome alone, since the commit's own outcome carries no
      // number.
      if (!committed.ok()) outcome = committed;
    }
    // A refused number or a missing row is reported as success here, so that only database
    // failures can be tried again.
    return outcome.status == LicenceWriteStatus::Failed ? outcome.error : db::DbResult::success();
  });
  return outcome;
}

LicenceWriteOutcome Save_XKZ(db::Connection& connection, qint32 serial, const QString& number) {
  return licenceno::storeLicenceNumber(connection, kRegister, serial, number, licenceno::LicenceChoice::Typed);
}

LicenceWriteOutcome allocateLicenceNumber(db::Connection& connection, qint32 serial, const QString& proposed) {
  return licenceno::storeLicenceNumber(connection, kRegister, serial, proposed, licenceno::LicenceChoice::Proposed);
}

}  // namespace registration
