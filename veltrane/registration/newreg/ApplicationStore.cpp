#include "veltrane/registration/newreg/ApplicationStore.h"

#include "common/core/db/ConflictRetry.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "forms/frame/RecordStore.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceNo.h"

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");

}  // namespace

ui::Message LicenceWriteOutcome::message() const {
  const QString again = QStringLiteral("\n\r请重新配置许可证号!");
  switch (status) {
    case LicenceWriteStatus::Written:
      return {};
    case LicenceWriteStatus::NotFound:
      return {QStringLiteral("无法更新数据! "), QStringLiteral("提示"), ui::MsgIcon::Warning};
    case LicenceWriteStatus::UsedInRegister:
      return {QStringLiteral("该许可证号在系统中已被使用!") + again, QStringLiteral("错误提示"), ui::MsgIcon::Critical};
    case LicenceWriteStatus::UsedInArchive:
      return {QStringLiteral("该许可证号在系统[项目档案]中已存在!") + again, QStringLiteral("错误提示"),
              ui::MsgIcon::Critical};
    case LicenceWriteStatus::Failed:
      break;
  }
  return driverErrorMessage(error);
}

LicenceWriter::LicenceWriter(db::Connection& connection) : mConnection(connection), mTransaction(connection) {
  if (!mTransaction.started()) return;
  // Two clerks must not both read a number free: the register's writers wait for each other, or,
  // on a server without that lock, serialisable transactions let only one of them commit.
  if (db::writersSerialised(connection)) {
    if (connection.transactionDepth() == 1) mLockResult = db::lockAgainstWriters(connection, kRegister);
  } else {
    connection.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"));
  }
}

LicenceWriteOutcome LicenceWriter::write(qint32 serial, const QString& number) {
  if (!mTransaction.started()) return {LicenceWriteStatus::Failed, mTransaction.startResult()};
  if (!mLockResult) return {LicenceWriteStatus::Failed, mLockResult};
  const auto own = mConnection.query(QStringLiteral("select 许可证号 from 采矿申请登记 where 申请序号=?"), {serial});
  if (!own) return {LicenceWriteStatus::Failed, own.error()};
  if (own.isEmpty()) return {LicenceWriteStatus::NotFound, {}};
  const auto others = mConnection.query(
      QStringLiteral("select 申请序号 from 采矿申请登记 where left(许可证号,8) = ? and right(许可证号,4) = ? "
                     "and 申请序号 <> ?"),
      {number.left(8), number.right(4), serial});
  if (!others) return {LicenceWriteStatus::Failed, others.error()};
  db::DbResult r;
  if (!others.isEmpty()) return {LicenceWriteStatus::UsedInRegister, {}};
  const QString stored = FieldText(own.at(0), QStringLiteral("许可证号"));
  if (!licenceno::sameSerialKey(stored, number) || stored.size() != licenceno::kLength) {
    if (licenceno::isUsed(mConnection, QStringLiteral("项目档案"), number, &r))
      return {LicenceWriteStatus::UsedInArchive, {}};
    if (!r) return {LicenceWriteStatus::Failed, r};
  }
  r = mConnection.execute(QStringLiteral("update 采矿申请登记 set 许可证号=?, 项目档案号=? where 申请序号=?"),
                          {number, number, serial});
  if (!r) return {LicenceWriteStatus::Failed, r};
  if (r.rowsAffected == 0) return {LicenceWriteStatus::NotFound, {}};
  return {LicenceWriteStatus::Written, {}, number};
}

LicenceWriteOutcome LicenceWriter::allocate(qint32 serial, const QString& proposed) {
  const QString code = proposed.left(6);
  const QString year = proposed.mid(6, 2);
  QString number = proposed;
  for (bool first = true;; first = false) {
    LicenceWriteOutcome outcome = write(serial, number);
    const bool taken =
        outcome.status == LicenceWriteStatus::UsedInRegister || outcome.status == LicenceWriteStatus::UsedInArchive;
    if (!taken) return outcome;
    // The number went to another clerk: the proposal is made again from what is stored now, and
    // from there the serials are tried upwards.
    int next = number.right(4).toInt() + 1;
    if (first) {
      const licenceno::SerialProposal again = licenceno::nextSerial(mConnection, code, year);
      if (!again.result) return {LicenceWriteStatus::Failed, again.result};
      next = std::max(next, again.serial.toInt());
    }
    const QString nextSerial = vb::format(next, u"0000");
    if (const QString fault = licenceno::partsFault(code, year, nextSerial); !fault.isEmpty())
      return {LicenceWriteStatus::Failed, db::DbResult::failure(fault)};
    number = number.left(9) + nextSerial;
  }
}

LicenceWriteOutcome LicenceWriter::commit() {
  const db::DbResult r = mTransaction.commit();
  if (!r) return {LicenceWriteStatus::Failed, r};
  return {LicenceWriteStatus::Written, {}};
}

namespace {

// Runs a licence write in a writer of its own and commits it. A clerk who loses a race on a server
// without the table lock is tried again: the next attempt sees the winner's number (and refuses it in
// the clerk's own words, or moves on from it) instead of the server's serialization failure.
LicenceWriteOutcome storeLicence(db::Connection& connection,
                                 const std::function<LicenceWriteOutcome(LicenceWriter&)>& store) {
  LicenceWriteOutcome outcome;
  db::retryOnConflict(connection, [&] {
    LicenceWriter writer(connection);
    outcome = store(writer);
    if (outcome.ok()) {
      const LicenceWriteOutcome committed = writer.commit();
      if (!committed.ok()) outcome = committed;
    }
    return outcome.status == LicenceWriteStatus::Failed ? outcome.error : db::DbResult::success();
  });
  return outcome;
}

}  // namespace

LicenceWriteOutcome Save_XKZ(db::Connection& connection, qint32 serial, const QString& number) {
  return storeLicence(connection, [&](LicenceWriter& writer) { return writer.write(serial, number); });
}

LicenceWriteOutcome allocateLicenceNumber(db::Connection& connection, qint32 serial, const QString& proposed) {
  return storeLicence(connection, [&](LicenceWriter& writer) { return writer.allocate(serial, proposed); });
}
